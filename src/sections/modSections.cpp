// Building the section library from the archive index.
#include "sections/modSections.h"

#include "document/document_globals.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

#include <string>
#include <vector>

namespace {

bool filingSections = false;

bool blankTrimmed(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

void AddSectionsFromHPI(const StartupUpdate& update)
{
    ui::OperationGuard filing(filingSections);
    if (!filing.entered())
        return;
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(classHPI::Sections, archives, members);
    const int32_t n = int32_t(members.size()) - 1;
    for (int32_t i = 0; i <= n; ++i) {
        if (!StartupFinished && update) {
            // The report repaints the start-up window and lets clicks through meanwhile.
            ui::OperationGuard reporting(SectionLibrary);
            update(1, i, n);
        }
        if (size_t(i) >= archives.size())
            break;
        const std::string& archive = archives[size_t(i)];
        const std::string& member = members[size_t(i)];
        if (!blankTrimmed(archive) && !blankTrimmed(member))
            SectionLibrary.AddSection(archive, member);
    }
}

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
    ui::FileDialogRequest request;
    request.Filter = QStringLiteral("HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; "
                                    "*.gpf; *.gp3; *.ufo");
    const ui::FileDialogResult chosen = ui::ShowOpen(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return;
    ui::BusyPointer busy;
    StartupFinished = true;
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(chosen.FileName.toStdString());
    AddSectionsFromHPI();
    SectionLibrary.CreateTabs();
}
