// Writing one world of the section library as a new game archive of SCT members.
#include "sections/classSections.h"

#include "platform/hpi/hpiutil.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_names.h"
#include "sections/tileset_target.h"

#include <QFile>
#include <QFileInfo>

#include <set>

namespace {

const char* const ExportFailedText = "  There was an error exporting the section archive.";

bool exportRunning = false;

struct ExportResult
{
    enum Kind { Written, Ended, Failed } kind = Ended;
    QString description; // of a failure; empty when the packer reported it
};

ExportResult failed(const QString& description) { return { ExportResult::Failed, description }; }

QString shown(const std::string& name) { return text::fromCp1252(name); }

// A section that holds its data is written as it is in memory, so that edits made while it
// floated on a map are kept; one never loaded is read from its archive.
bool holdsData(const classSection& section)
{
    return section.Hold != 0
        || (!section.mapData().empty() && section.tilesUsable() && section.heightsUsable());
}

bool prepareSection(classSection& section)
{
    if (!holdsData(section) && !section.LoadSection())
        return false;
    if (section.minimapData().empty())
        section.LoadMini();
    return section.tilesUsable() && section.heightsUsable();
}

// Loads every section to be written, reporting each category slot to the progress window. The
// lists are walked from copies of their references.
ExportResult loadWorld(const classSectionWorld& world, ProgressSink& progress)
{
    const std::vector<std::shared_ptr<classSectionCategory>> categories = world.categories();
    const int32_t last = int32_t(categories.size()) - 1;
    for (int32_t c = 0; c <= last; ++c) {
        progress.Update(c, last);
        const classSectionCategory& category = *categories[size_t(c)];
        if (category.Name.empty())
            continue;
        const std::vector<std::shared_ptr<classSection>> sections = category.sections();
        for (const std::shared_ptr<classSection>& section : sections) {
            if (section->Name.empty() || prepareSection(*section))
                continue;
            return failed(QStringLiteral("The section %1 in %2, %3 could not be read.")
                              .arg(shown(section->Name), shown(world.Name), shown(category.Name)));
        }
    }
    return { ExportResult::Written, {} };
}

// Lets go of a pack that will not be written: packing with no valid method writes nothing.
void discardPack(int32_t pack) { hpi::HPIPackArchive(pack, 0); }

// The file at path as the file system names it whatever the path's form; empty when none is
// there.
std::string sameFileAs(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString();
}

// The sections read from the archive that the export wrote over are read from the members it
// wrote them as from now on: the members they were filed from may be gone, renamed.
void followRewrittenArchive(classSectionWorld& world, const std::string& rewritten)
{
    if (rewritten.empty())
        return;
    for (const std::shared_ptr<classSectionCategory>& category : world.categories()) {
        if (category->Name.empty())
            continue;
        for (const std::shared_ptr<classSection>& section : category->sections()) {
            if (section->Name.empty() || section->HPIName.empty()
                || sameFileAs(QFile::decodeName(section->HPIName.c_str())) != rewritten)
                continue;
            section->Filename
                = "sections\\" + world.Name + "\\" + category->Name + "\\" + section->Name;
        }
    }
}

// An archive of that name is written into, not over: what it holds besides the world stays,
// once the user agrees to what the export replaces. Asks, and reads what the export keeps of
// the file into into (nothing when no file is there); false when the user keeps the file.
bool mayWriteInto(const QString& Filename, const classSectionWorld& world,
    const std::vector<std::string>& written, std::optional<TilesetTarget>& into)
{
    {
        ui::BusyPointer busy;
        into = listTilesetTarget(Filename, world.Name, written);
    }
    if (!into)
        return true;
    if (!mayExportInto(*into, Filename, world.Name, written.size()))
        return false;
    {
        ui::BusyPointer busy;
        readKeptMembers(*into, Filename);
    }
    return mayLoseUnreadable(*into, Filename);
}

} // namespace

std::vector<std::string> sectionMemberPaths(const classSectionWorld& world, QString& problem)
{
    problem.clear();
    std::vector<std::string> paths;
    std::set<std::string> taken;
    std::vector<std::string> lowerPaths;
    for (const auto& category : world.categories()) {
        if (category->Name.empty())
            continue;
        for (const auto& section : category->sections()) {
            if (section->Name.empty())
                continue;
            if (std::optional<QString> why
                = sectionPathProblem(world.Name, category->Name, shown(section->Name))) {
                problem = std::move(*why);
                return paths;
            }
            std::string path
                = "sections\\" + world.Name + "\\" + category->Name + "\\" + section->Name;
            // Archive member paths compare ignoring case.
            std::string lower = text::toLowerAscii(path);
            if (!taken.insert(lower).second) {
                size_t first = 0;
                while (lowerPaths[first] != lower)
                    ++first;
                problem = QStringLiteral(
                    "Two sections would be written as the same archive member: %1 and %2.")
                              .arg(shown(paths[first]), shown(path));
                return paths;
            }
            lowerPaths.push_back(std::move(lower));
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

int32_t classSectionCategory::ExportHPI(int32_t FileHandle, const std::string& Path)
{
    const std::string folder = Path + Name + "\\";
    for (const std::shared_ptr<classSection>& section : Sections) {
        if (!section->Name.empty() && section->ExportHPI(FileHandle, folder) == 0)
            return 0;
    }
    return 1;
}

void classSectionCategory::ClearBuffer()
{
    for (const std::shared_ptr<classSection>& section : Sections) {
        if (section->Name.empty())
            continue;
        section->FreeSection();
        section->ClearBuffer();
    }
}

int32_t classSectionWorld::ExportHPI(int32_t FileHandle)
{
    const std::string path = "sections\\" + Name + "\\";
    for (const std::shared_ptr<classSectionCategory>& category : Categories) {
        if (!category->Name.empty() && category->ExportHPI(FileHandle, path) == 0)
            return 0;
    }
    return 1;
}

void classSectionWorld::ClearBuffer()
{
    for (const std::shared_ptr<classSectionCategory>& category : Categories) {
        if (!category->Name.empty())
            category->ClearBuffer();
    }
}

std::optional<QString> classSections::exportWorld(
    classSectionWorld& world, const QString& Filename, const TilesetTarget* into)
{
    ProgressSink& progress = progressWindow();
    // Everything is loaded and checked before the archive is begun, so a section that cannot
    // be read stops the export before anything is written.
    ExportResult loaded = loadWorld(world, progress);
    if (loaded.kind == ExportResult::Failed)
        return loaded.description;
    const int32_t pack
        = hpi::HPICreate(QFile::encodeName(Filename).toStdString(), PackProgressCallback);
    if (pack == 0)
        return QStringLiteral("The archive %1 could not be created.").arg(Filename);
    // The members of the archive written over keep their order, the world's in its place.
    static const std::vector<TilesetTarget::Member> none;
    std::optional<std::string> refused = addKeptMembers(pack, into ? into->before : none);
    if (!refused && world.ExportHPI(pack) == 0) {
        discardPack(pack);
        return QStringLiteral("A section could not be added to the archive.");
    }
    if (!refused)
        refused = addKeptMembers(pack, into ? into->after : none);
    if (refused) {
        discardPack(pack);
        return QStringLiteral("%1 of %2 could not be kept in the archive.")
            .arg(shown(*refused), Filename);
    }
    progress.Update(0, 1);
    progress.Show();
    progress.Captions(QStringLiteral("Writing file..."), QStringLiteral("Export Sections"));
    hpi::PackError why;
    // Put in place only while the file there is the one the kept members came from, or, where
    // none was, while none is.
    hpi::ReplacedFile replaced { into ? into->read : FileStamp {}, {} };
    if (hpi::HPIPackArchive(pack, 2, &why, &replaced) == 0) {
        if (why.changedMeanwhile)
            return QStringLiteral("%1 was changed by another program while the world was "
                                  "exported, and was left as that program wrote it. Export "
                                  "the world again.")
                .arg(Filename);
        return ui::WithReason(QStringLiteral("The archive %1 could not be written.").arg(Filename),
            QString::fromStdString(why.reason));
    }
    world.ClearBuffer();
    return std::nullopt;
}

bool classSections::ExportHPI(const QString& Filename)
{
    if (exportRunning)
        return false;
    ExportResult result;
    {
        // The tree stays still for the whole export.
        ui::OperationGuard run(exportRunning, this);
        const std::optional<int32_t> slot
            = ui::window().selectedWorldSlot(ui::Surface::SectionPalette);
        // The world stays alive for the whole export whatever happens to its slot.
        std::shared_ptr<classSectionWorld> chosen;
        if (slot && world(*slot) && !Worlds[size_t(*slot)]->Name.empty())
            chosen = Worlds[size_t(*slot)];
        QString problem;
        const std::vector<std::string> written
            = chosen ? sectionMemberPaths(*chosen, problem) : std::vector<std::string>();
        std::optional<TilesetTarget> into;
        if (chosen && problem.isEmpty() && !mayWriteInto(Filename, *chosen, written, into))
            return false;
        ui::BusyPointer busy;
        ProgressSession session(
            QStringLiteral("Initializing..."), QStringLiteral("Export Sections"));
        if (!slot)
            result = failed(QStringLiteral("No section world is selected."));
        else if (!problem.isEmpty())
            result = failed(problem);
        else if (chosen) {
            const std::string rewritten = sameFileAs(Filename);
            std::optional<QString> failure
                = exportWorld(*chosen, Filename, into ? &*into : nullptr);
            result = failure ? failed(*failure) : ExportResult { ExportResult::Written, {} };
            // What was written is in the archive now.
            if (!failure) {
                chosen->keepExported();
                followRewrittenArchive(*chosen, rewritten);
            }
        }
    }
    if (result.kind == ExportResult::Failed)
        ui::MsgBox(result.description + ExportFailedText, ui::vbOKOnly);
    if (result.kind == ExportResult::Written)
        ui::window().redrawPalette(ui::Surface::SectionPalette);
    return result.kind == ExportResult::Written;
}
