// Writes small game archives in code for tests, and lists their members.
#include "support/game_archive_fixture.h"

#include "platform/hpi/hpiutil.h"

#include <cstdint>
#include <fstream>

namespace fixture {

bool writeGameArchive(
    const std::string& path, const std::vector<ArchiveMember>& members, int method)
{
    // A zero handle means the archive could not be started; no member is tried then.
    int32_t pack = hpi::HPICreate(path, nullptr);
    if (pack == 0)
        return false;
    bool ok = true;
    // The add is the left operand, so every member is still added after one fails, and the pack
    // runs either way.
    for (const auto& [name, bytes] : members)
        ok = hpi::HPIAddFileFromMemory(pack, name, bytes.data(), int32_t(bytes.size())) != 0 && ok;
    return hpi::HPIPackArchive(pack, method) != 0 && ok;
}

namespace {

// A folder or file of the archive being written; a folder's children in the order added.
struct Entry
{
    std::string name;
    bool folder = false;
    std::vector<Entry> children;
    // Points into the caller's member string, so the members must outlive the writing; only file
    // entries set it.
    const std::string* bytes = nullptr;
};

// Folders are reused only on an exact, case-sensitive name match, and files never are: "Maps" and
// "maps" become two folders, and a repeated file path becomes two file entries.
Entry& child(Entry& folder, const std::string& name, bool isFolder)
{
    for (Entry& e : folder.children)
        if (e.folder && isFolder && e.name == name)
            return e;
    folder.children.push_back({ name, isFolder, {}, nullptr });
    return folder.children.back();
}

// Little-endian over bytes already present: 0x00010000 becomes 00 00 01 00.
void put32(std::string& out, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = char(uint8_t(v >> (8 * i)));
}

void append32(std::string& out, uint32_t v)
{
    out.append(4, '\0');
    put32(out, out.size() - 4, v);
}

// A folder's node, its entries and, after each entry's name, its folder block or file record,
// in the packer's layout; records holds each file record's place and the file it names.
void writeFolder(const Entry& folder, std::string& out,
    std::vector<std::pair<size_t, const std::string*>>& records)
{
    append32(out, uint32_t(folder.children.size()));
    // Where the entries begin, just past this field: at the root the count fills bytes 20..23, so
    // 28 is written.
    append32(out, uint32_t(out.size() + 4));
    const size_t entries = out.size();
    // Nine bytes per entry, patched as each child is written: name offset, offset of what follows
    // the name, and folder flag.
    out.append(9 * folder.children.size(), '\0');
    for (size_t i = 0; i < folder.children.size(); ++i) {
        const Entry& e = folder.children[i];
        put32(out, entries + 9 * i, uint32_t(out.size()));
        out += e.name;
        out += '\0';
        put32(out, entries + 9 * i + 4, uint32_t(out.size()));
        out[entries + 9 * i + 8] = e.folder ? 1 : 0;
        if (e.folder) {
            writeFolder(e, out, records);
            continue;
        }
        // The record's offset and size are patched once the data follows the directory; its ninth
        // byte stays 0.
        records.push_back({ out.size(), e.bytes });
        out.append(9, '\0');
    }
}

} // namespace

bool writeGameArchiveKeepingCase(const std::string& path, const std::vector<ArchiveMember>& members)
{
    Entry root;
    root.folder = true;
    for (const auto& [name, bytes] : members) {
        Entry* folder = &root;
        size_t from = 0;
        // Each backslash ends a folder name: "a\b\c" makes folders a and b, then file c in b.
        for (size_t cut = name.find('\\'); cut != std::string::npos; cut = name.find('\\', from)) {
            folder = &child(*folder, name.substr(from, cut - from), true);
            from = cut + 1;
        }
        child(*folder, name.substr(from), false).bytes = &bytes;
    }
    std::string out("HAPI");
    append32(out, 0x00010000);
    append32(out, 0); // the end of the directory, set below
    append32(out, 0); // no cipher
    append32(out, 20);
    std::vector<std::pair<size_t, const std::string*>> records;
    writeFolder(root, out, records);
    put32(out, 8, uint32_t(out.size()));
    // File bytes follow the directory in the order their records were met.
    for (const auto& [record, bytes] : records) {
        put32(out, record, uint32_t(out.size()));
        put32(out, record + 4, uint32_t(bytes->size()));
        out += *bytes;
    }
    out += "\r\nCopyright 2026 Cavedog Entertainment";
    return writePlainFile(path, out);
}

std::vector<std::string> archiveMembers(const std::string& path)
{
    std::vector<std::string> members;
    const int32_t archive = hpi::HPIOpen(path);
    if (archive == 0)
        return members;
    std::string member;
    // HPIGetFiles returns the next cursor, or 0 after the last member; member is cleared before
    // each further call.
    for (int32_t cursor = hpi::HPIGetFiles(archive, 0, member); cursor != 0;
         cursor = hpi::HPIGetFiles(archive, cursor, member)) {
        members.push_back(member);
        member.clear();
    }
    hpi::HPIClose(archive);
    return members;
}

bool writePlainFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace fixture
