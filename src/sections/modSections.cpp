// Building the section library from the archive index.
#include "sections/modSections.h"

#include "archive_index/index_globals.h"
#include "platform/modMisc.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

#include <string>
#include <vector>

namespace {

bool filingSections = false;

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
        const std::string& archive = group->hpiFiles()[size_t(i)];
        const std::string& member = group->filenames()[size_t(i)];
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
