// Building the section library from the archive index.
#include "sections/modSections.h"

#include "archive_index/index_globals.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

bool filingSections = false;

// When the archive at path was last written; the oldest time there is when that cannot be told.
std::filesystem::file_time_type writtenAt(const std::string& path)
{
    std::error_code failed;
    const std::filesystem::file_time_type when = std::filesystem::last_write_time(path, failed);
    return failed ? std::filesystem::file_time_type::min() : when;
}

// For each lower-cased member path of the group, the slot it is filed from: of the archives that
// hold it, the one written last (the first indexed when they were written at once), so that a
// world exported into the game's folder beside the archive it came from comes back at the next
// start as it was exported. The game itself reads no section, so its own order of archives,
// which the index keeps, has no say here.
std::unordered_map<std::string, size_t> newestSlots(const classHPIGroup& group)
{
    const std::vector<std::string>& members = group.filenames();
    const std::vector<std::string>& archives = group.hpiFiles();
    std::unordered_map<std::string, size_t> newest;
    std::unordered_map<std::string, std::filesystem::file_time_type> written;
    const auto timeOf = [&written](const std::string& archive) {
        auto [at, added] = written.try_emplace(archive);
        if (added)
            at->second = writtenAt(archive);
        return at->second;
    };
    for (size_t i = 0; i < members.size() && i < archives.size(); ++i) {
        const auto [at, added] = newest.try_emplace(text::toLowerAscii(members[i]), i);
        if (!added && archives[i] != archives[at->second]
            && timeOf(archives[i]) > timeOf(archives[at->second]))
            at->second = i;
    }
    return newest;
}

// Files the index's sections whose names their categories do not hold yet; with onlyArchive,
// only those of that archive, so that a tileset exported from a world and imported again adds
// nothing twice. The index's lists are walked where they are; should the index change under the
// walk (from the window's events), what is left of it is not filed.
void fileSections(const StartupUpdate& update, const std::string* onlyArchive)
{
    ui::OperationGuard filing(filingSections);
    if (!filing.entered())
        return;
    const classHPIGroup* group = HPIIndex.groupSlots(classHPI::Sections);
    if (!group)
        return;
    const uint64_t indexed = HPIIndex.changes();
    // A tileset imported alone files what the library lacks of it, whatever the other archives.
    std::unordered_map<std::string, size_t> newest
        = onlyArchive ? std::unordered_map<std::string, size_t>() : newestSlots(*group);
    const int32_t n = int32_t(group->filenames().size()) - 1;
    for (int32_t i = 0; i <= n; ++i) {
        if (update) {
            // The report repaints the start-up window and lets clicks through meanwhile.
            ui::OperationGuard reporting(SectionLibrary);
            update(1, i, n);
            if (HPIIndex.changes() != indexed)
                return;
        }
        if (size_t(i) >= group->hpiFiles().size())
            break;
        size_t slot = size_t(i);
        if (!onlyArchive) {
            // A path held by several archives is filed where it first stands, from the newest.
            const auto found = newest.find(text::toLowerAscii(group->filenames()[slot]));
            if (found == newest.end())
                continue;
            slot = found->second;
            newest.erase(found);
        }
        const std::string& archive = group->hpiFiles()[slot];
        const std::string& member = group->filenames()[slot];
        if (onlyArchive && archive != *onlyArchive)
            continue;
        if (!IsBlank(archive) && !IsBlank(member))
            SectionLibrary.AddSection(archive, member);
    }
}

} // namespace

void AddSectionsFromHPI(const StartupUpdate& update) { fileSections(update, nullptr); }

void AddSectionsFromArchive(const std::string& archive) { fileSections({}, &archive); }

void LoadSectionLibrary(const StartupUpdate& update)
{
    if (filingSections)
        return;
    SectionLibrary.Initialize();
    AddSectionsFromHPI(update);
}

void ImportSectionTileset()
{
    if (ui::OperationRunning())
        return;
    const QString chosen = ui::AskOpenName(
        QStringLiteral("HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; "
                       "*.ufo"));
    if (chosen.isEmpty())
        return;
    // The index walk and the palette's loading let events run: what is started meanwhile
    // waits, so the index is not rebuilt under the walk.
    ui::OperationGuard importing;
    ui::BusyPointer busy;
    const std::string archive = chosen.toStdString();
    // The archive joins the game's ones, searched first: the sections and features of the
    // game's archives keep loading.
    if (!HPIIndex.LoadHPIFirst(archive)) {
        ui::MsgBox(QStringLiteral("There was an error opening the HPI file %1.").arg(chosen),
            ui::vbExclamation, QStringLiteral("Import HPI Tileset"));
        return;
    }
    AddSectionsFromArchive(archive);
    SectionLibrary.CreateTabs();
}
