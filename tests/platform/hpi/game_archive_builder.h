// Builds archives of the game's layout by hand, independently of the library's packer, so the
// reader is checked against the format and corrupted copies can be made field by field.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hpitest {

struct HandEntry
{
    std::string name;
    bool folder = false;
    std::vector<HandEntry> children; // folders
    std::vector<uint8_t> data; // files
    uint8_t compression = 0; // files: 0 stored, 2 zlib
};

// The archive before the cipher, with where its parts landed (absolute offsets, by full path).
struct HandArchive
{
    std::vector<uint8_t> bytes;
    uint32_t directorySize = 0;
    std::map<std::string, uint32_t> nodeOffsets; // folders; "" is the root
    std::map<std::string, uint32_t> recordOffsets; // files
    std::map<std::string, std::vector<uint32_t>> chunkOffsets;
};

class GameArchiveBuilder
{
public:
    // Lays out a directory as the game's packer does and appends the member data after it.
    static HandArchive build(const std::vector<HandEntry>& root)
    {
        HandArchive a;
        a.bytes.resize(20);
        GameArchiveBuilder b(a);
        b.folder(root, "");
        a.directorySize = uint32_t(a.bytes.size());
        for (const auto& [path, record] : b.mRecords)
            b.data(path, record);
        put32(a.bytes, 0, 0x49504148);
        put32(a.bytes, 4, 0x00010000);
        put32(a.bytes, 8, a.directorySize);
        put32(a.bytes, 16, 20);
        return a;
    }

    // Sets the header key and enciphers every byte from 20 on; a trailer is appended plain.
    static std::vector<uint8_t> finish(const HandArchive& a, uint8_t headerKey)
    {
        std::vector<uint8_t> out = a.bytes;
        put32(out, 12, headerKey);
        uint8_t k = headerKey;
        uint8_t key = k == 0 ? 0 : uint8_t(~((k << 2) | (k >> 6)));
        for (size_t p = 20; key != 0 && p < out.size(); ++p)
            out[p] = uint8_t(uint8_t(p) ^ key ^ uint8_t(~out[p]));
        const std::string trailer = "Copyright 1997 Cavedog Entertainment";
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

    static void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }

    // A chunk as the game's packer writes it: data from `from` on, up to 64 KB, deflated and
    // obfuscated, after its header.
    static std::vector<uint8_t> zlibChunk(const std::vector<uint8_t>& data, size_t from)
    {
        size_t n = std::min<size_t>(65536, data.size() - from);
        uLongf room = compressBound(uLong(n));
        std::vector<uint8_t> payload(room);
        compress2(payload.data(), &room, data.data() + from, uLong(n), Z_DEFAULT_COMPRESSION);
        payload.resize(room);
        uint32_t sum = 0;
        for (size_t x = 0; x < payload.size(); ++x) {
            payload[x] = uint8_t((payload[x] ^ uint8_t(x)) + uint8_t(x));
            sum += payload[x];
        }
        std::vector<uint8_t> chunk = { 'S', 'Q', 'S', 'H', 2, 2, 1 };
        chunk.resize(19);
        put32(chunk, 7, uint32_t(payload.size()));
        put32(chunk, 11, uint32_t(n));
        put32(chunk, 15, sum);
        chunk.insert(chunk.end(), payload.begin(), payload.end());
        return chunk;
    }

private:
    explicit GameArchiveBuilder(HandArchive& a)
        : mA(a)
    { }

    void append32(uint32_t v)
    {
        mA.bytes.resize(mA.bytes.size() + 4);
        put32(mA.bytes, mA.bytes.size() - 4, v);
    }

    void folder(const std::vector<HandEntry>& entries, const std::string& path)
    {
        uint32_t node = uint32_t(mA.bytes.size());
        mA.nodeOffsets[path] = node;
        append32(uint32_t(entries.size()));
        append32(node + 8);
        size_t table = mA.bytes.size();
        mA.bytes.resize(table + 9 * entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const HandEntry& e = entries[i];
            std::string full = path.empty() ? e.name : path + "\\" + e.name;
            size_t slot = table + 9 * i;
            put32(mA.bytes, slot, uint32_t(mA.bytes.size()));
            mA.bytes.insert(mA.bytes.end(), e.name.begin(), e.name.end());
            mA.bytes.push_back(0);
            put32(mA.bytes, slot + 4, uint32_t(mA.bytes.size()));
            mA.bytes[slot + 8] = e.folder ? 1 : 0;
            if (e.folder) {
                folder(e.children, full);
                continue;
            }
            mA.recordOffsets[full] = uint32_t(mA.bytes.size());
            mRecords.push_back({ full, &e });
            mA.bytes.resize(mA.bytes.size() + 9);
        }
    }

    void data(const std::string& path, const HandEntry* e)
    {
        uint32_t record = mA.recordOffsets[path];
        put32(mA.bytes, record, uint32_t(mA.bytes.size()));
        put32(mA.bytes, record + 4, uint32_t(e->data.size()));
        mA.bytes[record + 8] = e->compression;
        if (e->compression == 0) {
            mA.bytes.insert(mA.bytes.end(), e->data.begin(), e->data.end());
            return;
        }
        size_t chunks = (e->data.size() + 65535) / 65536;
        size_t table = mA.bytes.size();
        mA.bytes.resize(table + 4 * chunks);
        for (size_t i = 0; i < chunks; ++i) {
            std::vector<uint8_t> chunk = zlibChunk(e->data, i * 65536);
            put32(mA.bytes, table + 4 * i, uint32_t(chunk.size()));
            mA.chunkOffsets[path].push_back(uint32_t(mA.bytes.size()));
            mA.bytes.insert(mA.bytes.end(), chunk.begin(), chunk.end());
        }
    }

    HandArchive& mA;
    std::vector<std::pair<std::string, const HandEntry*>> mRecords;
};

} // namespace hpitest
