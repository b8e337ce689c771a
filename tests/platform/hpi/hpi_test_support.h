// Helpers shared by the archive library's tests: temporary folders, files, sample data, packing.
#pragma once

#include "platform/hpi/hpiutil.h"

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace hpitest {

// The returned path lives inside the temporary folder, which QTemporaryDir removes when it is
// destroyed, so the folder object must outlive every use of the path.
inline std::string pathIn(const QTemporaryDir& dir, const std::string& name)
{
    return dir.path().toStdString() + "/" + name;
}

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    // A missing or unreadable file leaves the stream failed, so the iterator pair is empty and an
    // empty vector comes back.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Opening truncates any existing file, so writing the same path twice replaces its bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Bytes that look like tile graphics: runs of a few colours, with repeated blocks.
inline std::vector<uint8_t> tileLikeBytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    std::vector<std::vector<uint8_t>> tiles;
    // The same size and seed always give the same bytes, because mt19937 is deterministic; tests
    // rebuild expected data by calling again.
    while (out.size() < size) {
        // Once a tile exists, about one pass in three repeats a whole earlier 1024-byte tile,
        // giving long matches; otherwise a new tile is drawn within six values of a random base,
        // wrapping at 256.
        if (!tiles.empty() && rng() % 3 == 0) {
            const auto& t = tiles[rng() % tiles.size()];
            out.insert(out.end(), t.begin(), t.end());
            continue;
        }
        std::vector<uint8_t> tile(1024);
        uint8_t base = uint8_t(rng());
        for (auto& b : tile)
            b = uint8_t(base + rng() % 6);
        tiles.push_back(tile);
        out.insert(out.end(), tile.begin(), tile.end());
    }
    // The last tile usually overshoots; size 100, for example, keeps 100 bytes of the first
    // 1024-byte tile.
    out.resize(size);
    return out;
}

inline std::vector<uint8_t> randomBytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

using Members = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Packs members from memory; true when every call succeeded.
inline bool packMembers(const std::string& path, const Members& members, int32_t method,
    hpi::ProgressCallback callback = nullptr)
{
    int32_t pack = hpi::HPICreate(path, callback);
    if (pack <= 0)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : members)
        ok = hpi::HPIAddFileFromMemory(pack, name, bytes.data(), int32_t(bytes.size())) > 0 && ok;
    return hpi::HPIPackArchive(pack, method) > 0 && ok;
}

// Every member path of an open archive, in listing order.
inline std::vector<std::string> listMembers(int32_t archive)
{
    std::vector<std::string> names;
    std::string name;
    // Cursor 0 starts the listing; each call fills `name` and returns the next cursor, and 0 ends
    // it.
    for (int32_t cursor = hpi::HPIGetFiles(archive, 0, name); cursor != 0;
         cursor = hpi::HPIGetFiles(archive, cursor, name))
        names.push_back(name);
    return names;
}

} // namespace hpitest
