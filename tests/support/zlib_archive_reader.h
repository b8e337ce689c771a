// Reads the members of a zlib archive the way the game does, apart from the archive library's
// own decoder: every chunk's header and checksum checked, its payload inflated by zlib.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

struct InflatedMember
{
    std::string path;
    std::vector<uint8_t> bytes;
    std::vector<size_t> payloads; // the deflated size of each chunk, in order
};

// Every member of the archive at path in stored order, each chunk inflated with zlib. Empty,
// with the reason in error, when a member is not zlib-compressed or a chunk is unsound: a bad
// marker, method, size or checksum, a stream that does not end where the payload ends or that
// inflates to other than the chunk's size.
std::optional<std::vector<InflatedMember>> inflateWithZlib(
    const std::string& path, std::string& error);

} // namespace fixture
