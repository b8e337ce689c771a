// Digests of archive members, to tell whether a member changed since a map read or wrote it.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// What an archive held under one member name, reduced to what tells one content from another:
// no such member, one that could not be read, or the member's size and a hash of each of its
// blocks. Equal digests mean the same bytes but for a chance of about 2^-32 per changed block.
struct MemberDigest
{
    enum class State : uint8_t { Absent, Unreadable, Read };
    State state = State::Absent;
    uint64_t size = 0;
    std::vector<uint64_t> blocks;

    bool operator==(const MemberDigest&) const = default;
};

// Builds the digest of a member of size bytes from the reads that go on anyway, in any order
// and of any length, so that the member is not read twice: a block is hashed once the reads hold
// it whole, and only the blocks they left gaps in are read at the end. Reads may be taken on
// several threads at once.
class DigestBuilder
{
public:
    // Blocks of the archive's chunk size, so that reads of whole chunks hold them whole.
    static constexpr size_t BlockSize = 65536;
    // Reads count bytes from offset into destination; false when they cannot be read.
    using Read = std::function<bool(uint64_t offset, uint8_t* destination, size_t count)>;

    explicit DigestBuilder(uint64_t size);
    // Takes count bytes read from offset.
    void take(uint64_t offset, const uint8_t* bytes, size_t count);
    // The digest, the blocks not taken yet read with read.
    MemberDigest finish(const Read& read);

private:
    // A block that reads hold in part: its bytes so far, and the ranges of them held.
    struct Part
    {
        std::vector<uint8_t> bytes;
        std::vector<std::pair<size_t, size_t>> held;
    };

    size_t blockLength(size_t block) const;
    // Takes count bytes from offset, all within one block.
    void gather(uint64_t offset, const uint8_t* bytes, size_t count);

    uint64_t mSize;
    std::vector<uint64_t> mBlocks;
    std::vector<uint8_t> mTaken;
    std::unordered_map<size_t, Part> mParts;
    std::mutex mLock;
};

// The digest of bytes held whole.
MemberDigest digestOf(std::string_view bytes);
// The digest of what the archive holds under member now.
MemberDigest memberDigest(int32_t archive, const std::string& member);

// Member bytes made while an archive is packed, whose digest is built from the pieces the
// packer makes; digest makes the pieces it did not make once more.
class DigestingBytes : public hpi::MemberBytes
{
public:
    explicit DigestingBytes(std::shared_ptr<const hpi::MemberBytes> bytes);
    uint64_t size() const override;
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override;
    hpi::MemberContent contentOf(uint64_t offset, size_t count) const override;
    MemberDigest digest() const;

private:
    std::shared_ptr<const hpi::MemberBytes> mBytes;
    mutable DigestBuilder mDigest;
};
