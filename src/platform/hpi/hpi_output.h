// The file a pack is written to: a temporary file beside the target, renamed into place only
// when everything was written, so a failed pack keeps the old archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hpi {

class OutputFile
{
public:
    // Throws std::runtime_error when the temporary file cannot be made.
    explicit OutputFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws std::runtime_error on a device error.
    void writeAt(uint64_t pos, const uint8_t* data, size_t n);
    // Flushes to disk and renames over the target; throws std::runtime_error.
    void commit();

private:
    std::string mTarget;
    std::string mTempPath;
    int mFd = -1;
    bool mCommitted = false;
};

} // namespace hpi
