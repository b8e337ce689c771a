// An archive that a world of the section library is exported into when it is there already: the
// world's own sections, which the export writes anew, and everything else, kept byte for byte.
#pragma once

#include "platform/file_stamp.h"
#include "platform/hpi/hpiutil.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the archive holds, as the export treats it.
struct TilesetTarget
{
    struct Member
    {
        std::string path;
        std::shared_ptr<const hpi::HeldBytes> bytes; // once read
    };
    // The file opens as no archive: the export replaces it whole.
    bool unreadable = false;
    // The world's members, in the archive's order: those a section written replaces (the same
    // path, letter case aside), and those no section of the world stands for any more.
    std::vector<std::string> replaced;
    std::vector<std::string> removed;
    // Every other member, in the archive's order, split where the world's first member stood, so
    // that the world is written back in its place.
    std::vector<Member> before;
    std::vector<Member> after;
    // Other members whose bytes cannot be read: the export cannot keep them.
    std::vector<std::string> lost;
    // The file as its members were read: the export replaces it only while it still stands so,
    // so that a map another editor saved into it meanwhile is not undone.
    FileStamp read;
};

// What the archive at Archive holds besides the sections Written (member paths of the world
// World), listed without reading a member; nothing when no file of that name is there.
std::optional<TilesetTarget> listTilesetTarget(
    const QString& Archive, const std::string& World, const std::vector<std::string>& Written);
// Reads the bytes of every member the export keeps, just before the archive is written over;
// those that cannot be read, or the whole archive, go to lost.
void readKeptMembers(TilesetTarget& Target, const QString& Archive);

// Asks, with No the default, before the world is exported into the existing archive: what it
// replaces and removes, and that everything else stays. Sections counts the sections written.
bool mayExportInto(
    const TilesetTarget& Target, const QString& Archive, const std::string& World, size_t Sections);
// Asks, with No the default, before the members that cannot be read are lost; true when there
// are none.
bool mayLoseUnreadable(const TilesetTarget& Target, const QString& Archive);

// Adds the members to the pack; the path of the first one refused, or nothing.
std::optional<std::string> addKeptMembers(
    int32_t Pack, const std::vector<TilesetTarget::Member>& Members);
