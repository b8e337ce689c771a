// The one error thrown by file-format code: what went wrong and where.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class FormatError : public std::runtime_error
{
public:
    FormatError(const std::string& what, uint64_t offset)
        : std::runtime_error(what + " (at byte " + std::to_string(offset) + ")")
        , mOffset(offset)
    { }
    explicit FormatError(const std::string& what)
        : std::runtime_error(what)
        , mOffset(0)
    { }

    uint64_t offset() const { return mOffset; }

private:
    uint64_t mOffset;
};
