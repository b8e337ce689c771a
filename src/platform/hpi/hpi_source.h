// Where an archive's bytes come from: a file on disk read on demand, or a buffer.
#pragma once

#include "platform/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hpi {

class ArchiveSource
{
public:
    virtual ~ArchiveSource() = default;
    virtual uint64_t size() const = 0;
    // Copies n bytes from off; false when they are not all there.
    virtual bool read(uint64_t off, void* dest, size_t n) const = 0;
    // The file as it was when it was opened; none for a buffer.
    virtual FileStamp stamp() const { return {}; }
};

// The file stays open while the source lives. Null when it cannot be opened as a regular file.
std::unique_ptr<ArchiveSource> openFileSource(const std::string& path);
std::unique_ptr<ArchiveSource> memorySource(std::vector<uint8_t> bytes);

} // namespace hpi
