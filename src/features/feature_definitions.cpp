// Filling the feature library from the game's TDF feature definitions in the archives.
#include "features/feature_definitions.h"

#include "archive_index/index_globals.h"
#include "features/feature_globals.h"
#include "features/tdf_format.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <optional>
#include <utility>

namespace {

bool loadingFeatures = false;

// No record of FeatureLoads below this one is unused, while the list is not reset: records
// only ever become used, so the search for the next unused one goes on from here.
size_t unusedFrom = 0;

// The window events of a load of thousands of definitions run about 30 times a second.
ui::EventPace recordPace;

// Files a parsed section into the first unused FeatureLoads slot, or a new one, and the
// catalogue.
void storeSection(classFeatureLoad&& record)
{
    bool appended = false;
    // A list reset since (down to one unused record) is searched from its start.
    if (unusedFrom > FeatureLoads.size()
        || (unusedFrom > 0 && !FeatureLoads[unusedFrom - 1].Used))
        unusedFrom = 0;
    size_t slot = unusedFrom;
    while (slot < FeatureLoads.size() && FeatureLoads[slot].Used)
        ++slot;
    unusedFrom = slot;
    if (slot == FeatureLoads.size()) {
        FeatureLoads.emplace_back();
        appended = true;
    }
    FeatureLoads[slot] = std::move(record);
    FeatureLoads[slot].Used = true;
    FeatureLibrary.AddFeature(FeatureLoads[slot]);
    if (!appended || !recordPace.due())
        return;
    ui::OperationGuard pumping(FeatureLibrary);
    ui::DoEvents();
}

} // namespace

void ReadFeatureTDF(int32_t archive, const std::string& memberPath)
{
    std::optional<std::vector<uint8_t>> bytes = hpi::HPIReadFile(archive, memberPath);
    if (!bytes)
        return;
    std::string rest = memberPath;
    if (text::startsWithIgnoreCase(rest, "features\\"))
        rest.erase(0, 9);
    const std::string world = SplitFirstFolder(rest);
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    tdf::readFeatureSections(text, world, storeSection);
}

namespace {

// Reads the definition files of the index's features group, of every archive or of one only.
void readIndexedFeatures(const StartupUpdate& update, const std::string* onlyArchive)
{
    ui::OperationGuard loading(loadingFeatures);
    if (!loading.entered())
        return;
    recordPace = ui::EventPace();
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(classHPI::Features, archives, members);
    const int32_t n = int32_t(members.size()) - 1;
    std::string current;
    int32_t archive = 0;
    for (int32_t i = 0; i <= n; ++i) {
        if (update)
            update(2, i, n);
        if (onlyArchive && archives[size_t(i)] != *onlyArchive)
            continue;
        // Paths on disk compare as the file system does, letter case included.
        if (archives[size_t(i)] != current) {
            if (archive != 0)
                hpi::HPIClose(archive);
            archive = hpi::HPIOpen(archives[size_t(i)]);
            current = archive > 0 ? archives[size_t(i)] : std::string();
        }
        if (archive > 0)
            ReadFeatureTDF(archive, members[size_t(i)]);
    }
    if (archive > 0)
        hpi::HPIClose(archive);
}

} // namespace

void LoadFeatureFiles(const StartupUpdate& update) { readIndexedFeatures(update, nullptr); }

void LoadArchiveFeatures(const std::string& archivePath)
{
    readIndexedFeatures({}, &archivePath);
}

void LoadFeatureLibrary(const StartupUpdate& update)
{
    if (loadingFeatures)
        return;
    resetFeatureLoads();
    ui::BusyPointer busy;
    FeatureLibrary.Initialize();
    LoadFeatureFiles(update);
}
