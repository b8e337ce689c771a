// The LZ77 chunk coding: decoder details that real archives rely on, damaged streams, and the
// encoder's round trip on the data shapes it meets.
#include "hpi_test_support.h"

#include "platform/hpi/lz77.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

using namespace hpitest;

namespace {

struct Stream
{
    const char* name;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out; // empty: decoding must fail for every expected size tried
};

// Items: tag byte (bits least significant first), literals, u16 references (pos << 4 | len - 2).
const std::vector<Stream>& streams()
{
    static const std::vector<Stream> table = {
        { "literalsThenEnd", { 0x08, 'a', 'b', 'c', 0x00, 0x00 }, { 'a', 'b', 'c' } },
        // "ab" lands in window slots 1 and 2; slot 1, five bytes, overlapping what it writes.
        { "overlappingReference", { 0x0C, 'a', 'b', 0x13, 0x00, 0x00, 0x00 },
            { 'a', 'b', 'a', 'b', 'a', 'b', 'a' } },
        // Slot 100, six bytes: slots never written still hold the zeros the window starts with.
        { "referenceIntoTheZeroWindow", { 0x03, 0x44, 0x06, 0x00, 0x00 }, { 0, 0, 0, 0, 0, 0 } },
        { "longestReference", { 0x06, 'z', 0x1F, 0x00, 0x00, 0x00 },
            std::vector<uint8_t>(18, 'z') },
        { "emptyChunk", { 0x01, 0x00, 0x00 }, {} },
        { "noEndMarker", { 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' }, {} },
        { "endsInsideAReference", { 0x02, 'a', 0x10 }, {} },
        { "endsBeforeATag", {}, {} },
    };
    return table;
}

void PrintTo(const Stream& s, std::ostream* os) { *os << s.name; }

class Lz77Stream : public ProgramTestWithParam<Stream>
{ };

using Lz77 = ProgramTest;

TEST_P(Lz77Stream, decodesExactlyOrFails)
{
    const Stream& s = GetParam();
    if (!s.out.empty() || std::string(s.name) == "emptyChunk") {
        std::vector<uint8_t> out(s.out.size());
        EXPECT_TRUE(hpi::lz77Decode(s.in.data(), s.in.size(), out.data(), out.size()));
        EXPECT_EQ(out, s.out);
    }
    // Room for one byte more or less than the stream yields is a fault, never an overrun.
    for (size_t room : { s.out.size() + 1, s.out.empty() ? size_t(8) : s.out.size() - 1 }) {
        std::vector<uint8_t> out(room);
        EXPECT_FALSE(hpi::lz77Decode(s.in.data(), s.in.size(), out.data(), room)) << room;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, Lz77Stream, ::testing::ValuesIn(streams()),
    [](const auto& info) { return std::string(info.param.name); });

// The decoder exactly as the format describes it: a 4096-byte window and a write cursor.
std::vector<uint8_t> windowDecode(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> win(4096, 0), out;
    size_t w = 1, ip = 0;
    for (;;) {
        unsigned tag = in.at(ip++);
        for (int bit = 0; bit < 8; ++bit, tag >>= 1) {
            if (!(tag & 1)) {
                out.push_back(win[w] = in.at(ip++));
                w = (w + 1) & 0xFFF;
                continue;
            }
            unsigned v = in.at(ip) | unsigned(in.at(ip + 1)) << 8;
            ip += 2;
            size_t pos = v >> 4;
            if (pos == 0)
                return out;
            for (unsigned k = 0; k < (v & 0x0F) + 2; ++k) {
                uint8_t b = win[pos];
                out.push_back(win[w] = b);
                w = (w + 1) & 0xFFF;
                pos = (pos + 1) & 0xFFF;
            }
        }
    }
}

// Random items, references to any slot (written or not): the fast and the checked paths of the
// decoder must agree with the window decoder.
TEST_F(Lz77, decoderAgreesWithTheWindowDecoder)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> in;
        size_t items = 8 + rng() % 3000, tagAt = 0;
        for (size_t i = 0; i <= items; ++i) {
            if (i % 8 == 0) {
                tagAt = in.size();
                in.push_back(0);
            }
            if (i == items) {
                in[tagAt] |= uint8_t(1u << (i % 8));
                in.insert(in.end(), { 0, 0 });
            } else if (rng() % 2) {
                in[tagAt] |= uint8_t(1u << (i % 8));
                unsigned v = (1 + rng() % 4095) << 4 | (rng() % 16);
                in.insert(in.end(), { uint8_t(v), uint8_t(v >> 8) });
            } else {
                in.push_back(uint8_t(rng()));
            }
        }
        std::vector<uint8_t> expected = windowDecode(in);
        std::vector<uint8_t> out(expected.size());
        ASSERT_TRUE(hpi::lz77Decode(in.data(), in.size(), out.data(), out.size())) << round;
        ASSERT_EQ(out, expected) << round;
    }
}

TEST_F(Lz77, encoderRoundTripsEveryShape)
{
    std::vector<std::pair<const char*, std::vector<uint8_t>>> inputs = {
        { "empty", {} },
        { "oneByte", { 42 } },
        { "zeros", std::vector<uint8_t>(65536, 0) },
        { "random", randomBytes(65536, 1) },
        { "tiles", tileLikeBytes(65536, 2) },
        { "shortTail", tileLikeBytes(4097, 3) },
    };
    std::vector<uint8_t> period(65536);
    for (size_t i = 0; i < period.size(); ++i)
        period[i] = uint8_t(i % 4095); // repeats at the distance the encoder may just reach
    inputs.push_back({ "period4095", period });
    for (size_t i = 0; i < period.size(); ++i)
        period[i] = uint8_t(i * 7 / 4096); // long runs crossing window slot 0xFFF
    inputs.push_back({ "runs", period });

    for (const auto& [name, in] : inputs) {
        std::vector<uint8_t> coded = hpi::lz77Encode(in.data(), in.size());
        std::vector<uint8_t> out(in.size());
        EXPECT_TRUE(hpi::lz77Decode(coded.data(), coded.size(), out.data(), out.size())) << name;
        EXPECT_EQ(out, in) << name;
        EXPECT_EQ(windowDecode(coded), in) << name;
        EXPECT_LE(coded.size(), in.size() + in.size() / 8 + 3) << name;
    }
}

TEST_F(Lz77, encoderCompressesRepeatsWell)
{
    std::vector<uint8_t> zeros(65536, 0);
    EXPECT_LT(hpi::lz77Encode(zeros.data(), zeros.size()).size(), 65536u / 7);
    std::vector<uint8_t> tiles = tileLikeBytes(65536, 4);
    EXPECT_LT(hpi::lz77Encode(tiles.data(), tiles.size()).size(), 65536u * 3 / 4);
}

} // namespace
