// Writes small game archives in code for tests, and lists their members.
#include "support/game_archive_fixture.h"

#include "platform/hpi/hpiutil.h"

#include <fstream>

namespace fixture {

bool writeGameArchive(const std::string& path, const std::vector<ArchiveMember>& members,
                      int method)
{
    int32_t pack = hpi::HPICreate(path, nullptr);
    if (pack == 0)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : members)
        ok = hpi::HPIAddFileFromMemory(pack, name, bytes.data(), int32_t(bytes.size())) != 0 && ok;
    return hpi::HPIPackArchive(pack, method) != 0 && ok;
}

std::vector<std::string> archiveMembers(const std::string& path)
{
    std::vector<std::string> members;
    const int32_t archive = hpi::HPIOpen(path);
    if (archive == 0)
        return members;
    std::string member;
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
