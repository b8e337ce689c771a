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
constexpr int MaxChain = 16;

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
    const uint8_t* src = dst - d;
    for (size_t k = 0; k < len; ++k)
        dst[k] = src[k];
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
    explicit ItemWriter(std::vector<uint8_t>& out)
        : mOut(out)
    { }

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

// Hash chains keyed on the next three bytes find matches of three and more; a table of the last
// place of every two-byte pair finds the short matches the chains cannot. One finder serves every
// chunk a thread encodes: positions are counted on from chunk to chunk with a gap wider than the
// window, so entries of earlier chunks are out of reach and the tables need no clearing.
class MatchFinder
{
public:
    MatchFinder() { clear(); }

    void start(const uint8_t* in, size_t size)
    {
        mIn = in;
        mSize = size;
        if (mPrev.size() < size)
            mPrev.resize(size);
        uint64_t span = uint64_t(size) + MaxDistance + 1;
        if (uint64_t(mBase) + mSpan + span > UINT32_MAX)
            clear();
        mBase += mSpan;
        mSpan = uint32_t(span);
    }

    void insert(size_t i)
    {
        if (i + 1 >= mSize)
            return;
        uint32_t at = mBase + uint32_t(i);
        mLastPair[pair(i)] = at;
        if (i + 2 >= mSize)
            return;
        unsigned h = hash3(i);
        mPrev[i] = mHead[h];
        mHead[h] = at;
    }

    Match longest(size_t i) const
    {
        Match best;
        if (i + MinMatch > mSize)
            return best;
        size_t limit = mSize - i < MaxMatch ? mSize - i : MaxMatch;
        if (limit >= 3) {
            uint32_t j = mHead[hash3(i)];
            for (int chain = 0; chain < MaxChain; ++chain, j = mPrev[j - mBase]) {
                if (!consider(j, i, limit, best))
                    break;
                if (best.length == limit)
                    return best;
            }
        }
        if (best.length < 3)
            consider(mLastPair[pair(i)], i, limit, best);
        return best;
    }

private:
    void clear()
    {
        std::memset(mHead, 0, sizeof mHead);
        std::memset(mLastPair, 0, sizeof mLastPair);
        mBase = 0;
        mSpan = MaxDistance + 1;
    }

    unsigned pair(size_t i) const { return mIn[i] | (unsigned(mIn[i + 1]) << 8); }
    unsigned hash3(size_t i) const
    {
        uint32_t v = mIn[i] | (uint32_t(mIn[i + 1]) << 8) | (uint32_t(mIn[i + 2]) << 16);
        return (v * 2654435761u) >> (32 - HashBits);
    }

    // Measures the candidate at position at; false once it is out of reach (older ones too).
    bool consider(uint32_t at, size_t i, size_t limit, Match& best) const
    {
        uint32_t here = mBase + uint32_t(i);
        if (at < mBase || here - at > MaxDistance)
            return false;
        size_t start = at - mBase;
        // Slot 0x1000 does not exist: such a start would be written as the end marker.
        if ((start & WindowMask) == WindowMask)
            return true;
        size_t len = 0;
        while (len < limit && mIn[start + len] == mIn[i + len])
            ++len;
        if (len >= MinMatch && len > best.length)
            best = { len, start };
        return true;
    }

    static constexpr int HashBits = 15;
    const uint8_t* mIn = nullptr;
    size_t mSize = 0;
    uint32_t mBase = 0;
    uint32_t mSpan = 0;
    uint32_t mHead[1 << HashBits];
    uint32_t mLastPair[65536];
    std::vector<uint32_t> mPrev;
};

} // namespace

std::vector<uint8_t> lz77Encode(const uint8_t* in, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size + size / 8 + 4);
    ItemWriter items(out);
    thread_local std::unique_ptr<MatchFinder> threadFinder;
    if (!threadFinder)
        threadFinder = std::make_unique<MatchFinder>();
    MatchFinder* finder = threadFinder.get();
    finder->start(in, size);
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
