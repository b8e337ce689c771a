// The archive's LZ77 chunk coding: a decoder with a fast path and a hash-chain encoder.
#include "platform/hpi/lz77.h"

#include <cstring>
#include <memory>

namespace hpi {

namespace {

constexpr size_t WindowMask = 0xFFF;
constexpr size_t MinMatch = 2;
constexpr size_t MaxMatch = 17;
// How far back the encoder may reach: the window less the slot being written.
constexpr size_t MaxDistance = 4095;
// Candidates tried per position; enough for tile graphics, cheap on long runs.
constexpr int MaxChain = 48;

// Distance back from output index op to the byte the window slot pos holds (1..4096).
inline size_t matchDistance(size_t op, size_t pos) { return 1 + ((op - pos) & WindowMask); }

// A match whose source starts before the chunk: those window slots still hold zeros.
void copyFromStart(uint8_t* out, size_t op, size_t d, size_t len)
{
    for (size_t k = 0; k < len; ++k) {
        size_t target = op + k;
        out[target] = target >= d ? out[target - d] : 0;
    }
}

// A match inside the output; room for MaxMatch bytes at dst is guaranteed by the caller.
inline void copyMatchFast(uint8_t* dst, size_t d, size_t len)
{
    if (d >= MaxMatch) {
        std::memcpy(dst, dst - d, MaxMatch);
        return;
    }
    for (size_t k = 0; k < len; ++k)
        dst[k] = dst[k - d];
}

// Eight items with every bound known to hold: enough input and output room for the worst case.
// Returns 1 at the end marker, 0 otherwise.
inline int decodeGroupFast(unsigned tag, const uint8_t* in, size_t& ip, uint8_t* out, size_t& op)
{
    for (int bit = 0; bit < 8; ++bit, tag >>= 1) {
        if (!(tag & 1)) {
            out[op++] = in[ip++];
            continue;
        }
        size_t v = size_t(in[ip]) | (size_t(in[ip + 1]) << 8);
        ip += 2;
        size_t pos = v >> 4;
        if (pos == 0)
            return 1;
        size_t len = (v & 0x0F) + MinMatch;
        size_t d = matchDistance(op, pos);
        if (d > op)
            copyFromStart(out, op, d, len);
        else
            copyMatchFast(out + op, d, len);
        op += len;
    }
    return 0;
}

// The same with a check on every step. Returns 1 at the end marker, -1 on a fault, 0 otherwise.
int decodeGroupChecked(unsigned tag, const uint8_t* in, size_t inSize, size_t& ip, uint8_t* out,
                       size_t expected, size_t& op)
{
    for (int bit = 0; bit < 8; ++bit, tag >>= 1) {
        if (!(tag & 1)) {
            if (ip >= inSize || op >= expected)
                return -1;
            out[op++] = in[ip++];
            continue;
        }
        if (inSize - ip < 2)
            return -1;
        size_t v = size_t(in[ip]) | (size_t(in[ip + 1]) << 8);
        ip += 2;
        size_t pos = v >> 4;
        if (pos == 0)
            return 1;
        size_t len = (v & 0x0F) + MinMatch;
        if (len > expected - op)
            return -1;
        copyFromStart(out, op, matchDistance(op, pos), len);
        op += len;
    }
    return 0;
}

} // namespace

bool lz77Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected)
{
    size_t ip = 0;
    size_t op = 0;
    for (;;) {
        if (ip >= inSize)
            return false;
        unsigned tag = in[ip++];
        int state;
        if (inSize - ip >= 16 && expected - op >= 8 * MaxMatch + MaxMatch)
            state = decodeGroupFast(tag, in, ip, out, op);
        else
            state = decodeGroupChecked(tag, in, inSize, ip, out, expected, op);
        if (state < 0)
            return false;
        if (state > 0)
            return op == expected;
    }
}

namespace {

// Appends items, opening a new tag byte every eight.
class ItemWriter
{
public:
    explicit ItemWriter(std::vector<uint8_t>& out) : mOut(out) { }

    void literal(uint8_t b)
    {
        nextBit(false);
        mOut.push_back(b);
    }
    void reference(size_t pos, size_t len)
    {
        nextBit(true);
        size_t v = (pos << 4) | (len - MinMatch);
        mOut.push_back(uint8_t(v));
        mOut.push_back(uint8_t(v >> 8));
    }
    void end() { reference(0, MinMatch); }

private:
    void nextBit(bool set)
    {
        if (mBits == 8) {
            mTagPos = mOut.size();
            mOut.push_back(0);
            mBits = 0;
        }
        if (set)
            mOut[mTagPos] |= uint8_t(1u << mBits);
        ++mBits;
    }

    std::vector<uint8_t>& mOut;
    size_t mTagPos = 0;
    int mBits = 8;
};

struct Match
{
    size_t length = 0;
    size_t start = 0;
};

// Hash chains keyed on the next two bytes: exact, so every candidate already matches two.
class MatchFinder
{
public:
    MatchFinder(const uint8_t* in, size_t size) : mIn(in), mSize(size), mPrev(size, -1)
    {
        std::memset(mHead, 0xFF, sizeof mHead);
    }

    void insert(size_t i)
    {
        if (i + 1 >= mSize)
            return;
        unsigned key = mIn[i] | (unsigned(mIn[i + 1]) << 8);
        mPrev[i] = mHead[key];
        mHead[key] = int32_t(i);
    }

    Match longest(size_t i) const
    {
        Match best;
        if (i + MinMatch > mSize)
            return best;
        size_t limit = mSize - i < MaxMatch ? mSize - i : MaxMatch;
        unsigned key = mIn[i] | (unsigned(mIn[i + 1]) << 8);
        int chain = 0;
        for (int32_t j = mHead[key]; j >= 0 && chain < MaxChain; j = mPrev[j], ++chain) {
            size_t start = size_t(j);
            if (i - start > MaxDistance)
                break;
            // Slot 0x1000 does not exist: such a start would be written as the end marker.
            if ((start & WindowMask) == WindowMask)
                continue;
            size_t len = MinMatch;
            while (len < limit && mIn[start + len] == mIn[i + len])
                ++len;
            if (len > best.length) {
                best = {len, start};
                if (len == limit)
                    break;
            }
        }
        return best;
    }

private:
    const uint8_t* mIn;
    size_t mSize;
    int32_t mHead[65536];
    std::vector<int32_t> mPrev;
};

} // namespace

std::vector<uint8_t> lz77Encode(const uint8_t* in, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size + size / 8 + 4);
    ItemWriter items(out);
    auto finder = std::make_unique<MatchFinder>(in, size);
    size_t i = 0;
    while (i < size) {
        Match m = finder->longest(i);
        if (m.length < MinMatch) {
            items.literal(in[i]);
            finder->insert(i);
            ++i;
            continue;
        }
        items.reference((m.start & WindowMask) + 1, m.length);
        for (size_t k = 0; k < m.length; ++k)
            finder->insert(i + k);
        i += m.length;
    }
    items.end();
    return out;
}

} // namespace hpi
