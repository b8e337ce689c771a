// Writes a fuzz input to the scratch file the reader under test opens by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline bool writeScratchFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
