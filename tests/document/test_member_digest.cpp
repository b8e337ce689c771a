// A member's digest built from the reads a map's reader makes, in any order and size: the same
// as the digest of its bytes whole, reading at the end only the blocks the reads left gaps in.
#include "document/member_digest.h"

#include "support/program_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using MemberDigests = ProgramTest;

// Feeds a DigestBuilder the member's bytes as (offset, count) reads, then finishes it with a
// callback that copies any range still needed straight from the member, and expects the same
// MemberDigest that digestOf gives for the whole buffer. Each case also fixes how many times that
// callback must be called. A last loop flips one bit at a few offsets and expects every such
// digest to differ from the original.
TEST_F(MemberDigests, ReadsOfAnySizeAndOrderGiveTheDigestOfTheWholeMember)
{
    constexpr size_t Block = DigestBuilder::BlockSize;
    // Three whole blocks plus 1234 more bytes, so the member ends partway into a fourth block and
    // the builder must handle a short last block.
    std::vector<uint8_t> member(3 * Block + 1234);
    uint32_t seed = 7;
    for (uint8_t& b : member) {
        // A fixed linear congruential step fills the bytes, taking bits 16 to 23 of each state, so
        // every run digests the same data.
        seed = seed * 1103515245 + 12345;
        b = uint8_t(seed >> 16);
    }
    const MemberDigest whole
        = digestOf(std::string_view(reinterpret_cast<const char*>(member.data()), member.size()));
    using Reads = std::vector<std::pair<size_t, size_t>>;
    // Splits the member into back-to-back reads of size bytes, with the last one cut to what
    // remains, optionally listed last read first.
    auto pieces = [&](size_t size, bool reversed) {
        Reads reads;
        for (size_t at = 0; at < member.size(); at += size)
            reads.push_back({ at, std::min(size, member.size() - at) });
        if (reversed)
            std::reverse(reads.begin(), reads.end());
        return reads;
    };
    // The reread counts follow from the gaps: a hole from Block + 100 to Block + 200 leaves only
    // the second block incomplete, so one call; no reads at all leaves all four blocks, the short
    // last one included, to be fetched.
    const struct
    {
        const char* name;
        Reads reads;
        // Blocks read again at the end.
        size_t reread;
    } cases[] = {
        { "one read", { { 0, member.size() } }, 0 },
        { "a header, then the rest", { { 0, 50 }, { 50, member.size() - 50 } }, 0 },
        { "pieces of 1000 bytes", pieces(1000, false), 0 },
        { "the same, last first", pieces(1000, true), 0 },
        { "reads that overlap",
            { { 0, Block + 10 }, { Block - 5, 2 * Block }, { 3 * Block - 10, 1244 } }, 0 },
        { "a gap in the second block",
            { { 0, Block + 100 }, { Block + 200, member.size() - Block - 200 } }, 1 },
        { "nothing read", {}, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh builder for each case, given the full member size.
        DigestBuilder builder(member.size());
        std::vector<uint8_t> read;
        for (const auto& [at, count] : c.reads) {
            // Each read goes through a buffer that the next read overwrites, so the builder only
            // ever sees a pointer that is good for the one call.
            read.assign(member.begin() + ptrdiff_t(at), member.begin() + ptrdiff_t(at + count));
            builder.take(at, read.data(), read.size());
        }
        size_t reread = 0;
        const MemberDigest digest
            = builder.finish([&](uint64_t offset, uint8_t* destination, size_t count) {
                  ++reread;
                  std::memcpy(destination, member.data() + offset, count);
                  return true;
              });
        EXPECT_EQ(digest, whole);
        // Zero for every case that covers all bytes, including reads that overlap or arrive in
        // reverse order.
        EXPECT_EQ(reread, c.reread);
    }

    // A byte changed anywhere changes the digest.
    for (size_t at : { size_t(0), Block - 1, 2 * Block + 17, member.size() - 1 }) {
        // Bit 6 of the first byte, the last byte of block 0, a byte inside block 2 and the
        // member's last byte, each in its own copy.
        std::vector<uint8_t> changed = member;
        changed[at] ^= 0x40;
        EXPECT_NE(digestOf(std::string_view(
                      reinterpret_cast<const char*>(changed.data()), changed.size())),
            whole)
            << at;
    }
}
