// The types the archive library's facade and its parts share: the packing progress callback,
// the bytes of a member made while it is packed and what they hold, why a pack failed and the
// file it replaces.
#pragma once

#include "platform/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace hpi {

// Progress of packing: the seventh argument is the work done, the eighth the total. Return 0 to
// go on.
using ProgressCallback = int32_t (*)(
    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t done, int32_t total);

// What a run of a member's bytes holds; the packer compresses each kind as hard as it pays.
enum class MemberContent : uint8_t {
    Mixed, // anything, or not known
    Numbers, // a table of numbers that hardly repeat
    Records, // fixed-size records of a grid
    Pixels, // 8-bit pictures
    Several, // runs of different kinds, as where two blocks of a file meet
};

// A member's bytes made while it is packed, piece by piece, so that a large member never has
// to be in memory whole. copy runs for different pieces on several threads at once.
class MemberBytes
{
public:
    virtual ~MemberBytes() = default;
    virtual uint64_t size() const = 0;
    // Writes the count bytes that start at offset into destination.
    virtual void copy(uint64_t offset, uint8_t* destination, size_t count) const = 0;
    // What the count bytes that start at offset hold.
    virtual MemberContent contentOf(uint64_t offset, size_t count) const
    {
        static_cast<void>(offset);
        static_cast<void>(count);
        return MemberContent::Mixed;
    }
};

// Why a pack was not written: what the system said (a full disk, a read-only file), that
// memory ran out, or that the file it was to replace had changed since its writer read it.
struct PackError
{
    std::string reason;
    bool outOfMemory = false;
    bool changedMeanwhile = false;
};

// The file a pack replaces as its writer read it (none found when there was none), so that a
// save does not replace what another wrote since; and the file the pack put there.
struct ReplacedFile
{
    FileStamp expected;
    FileStamp written;
};

} // namespace hpi
