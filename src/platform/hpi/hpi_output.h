// The file a pack is written to: a temporary file beside the target, which replaces it only when
// everything was written, so a failed pack keeps the old archive. The temporary file has no name
// until then, so a save killed midway leaves nothing behind; where the file system cannot make
// such a file, a named one is used, and the next save of that archive removes what a killed save
// left.
#pragma once

#include "platform/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace hpi {

// The file a checked commit was to replace is no longer the one its writer read.
class TargetChanged : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class OutputFile
{
public:
    // Follows symbolic links to the file they lead to and refuses a target that may not be
    // replaced; throws std::runtime_error with the reason.
    explicit OutputFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws std::runtime_error on a device error.
    void writeAt(uint64_t pos, const uint8_t* data, size_t n);
    // Flushes to disk and renames over the target; throws std::runtime_error. With expected,
    // the target is replaced only while it is still that file, or while no file stands there
    // when expected found none; else TargetChanged is thrown and nothing is replaced. The
    // check and the rename are one step for all checked commits of the target. Returns the
    // stamp of the file put in place.
    FileStamp commit(const FileStamp* expected = nullptr);

    // Whether the temporary file may be an unnamed one (tests turn it off to try the other way).
    static void setUnnamedTemporaryFiles(bool allowed);

private:
    void openNamed();
    void giveName();
    void replaceChecked(const FileStamp& expected);
    void placeAnew();
    void startWriteback(uint64_t end);

    std::string mTarget; // where the links lead
    std::string mFolder; // the target's folder, ending in "/", or empty for the current one
    std::string mName; // the target's file name
    std::string mTempPath; // empty while the temporary file has no name
    int mFd = -1;
    uint64_t mWrittenBackTo = 0; // the disk has been asked to take the bytes before this
    bool mCommitted = false;
};

// Whether name is one this library gives the temporary file of a pack of target name:
// "." + targetName + "." and six letters or digits.
bool isTemporaryNameOf(const std::string& name, const std::string& targetName);

} // namespace hpi
