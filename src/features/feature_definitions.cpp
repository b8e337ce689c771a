// Filling the feature library from the game's TDF feature definitions in the archives.
#include "features/feature_definitions.h"

#include "archive_index/index_globals.h"
#include "features/feature_globals.h"
#include "features/tdf_format.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/parallel.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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
    if (unusedFrom > FeatureLoads.size() || (unusedFrom > 0 && !FeatureLoads[unusedFrom - 1].Used))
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

namespace {

// The complete sections of one definition member, in file order.
using MemberRecords = std::vector<classFeatureLoad>;

// Reads and parses one member of an open archive: pure work, safe on any thread. Nothing when
// the member cannot be read.
MemberRecords readMemberRecords(int32_t archive, const std::string& memberPath)
{
    MemberRecords records;
    std::optional<std::vector<uint8_t>> bytes = hpi::HPIReadFile(archive, memberPath);
    if (!bytes)
        return records;
    std::string rest = memberPath;
    if (text::startsWithIgnoreCase(rest, "features\\"))
        rest.erase(0, 9);
    const std::string world = SplitFirstFolder(rest);
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    tdf::readFeatureSections(
        text, world, [&records](classFeatureLoad&& r) { records.push_back(std::move(r)); });
    return records;
}

void fileRecords(MemberRecords& records)
{
    for (classFeatureLoad& record : records)
        storeSection(std::move(record));
    records.clear();
}

// FeatureLoads grows by at most count records: room is made once, still doubling, so that the
// list does not move its records again and again while they are filed.
void makeRoom(size_t count)
{
    const size_t needed = FeatureLoads.size() + count;
    if (needed > FeatureLoads.capacity())
        FeatureLoads.reserve(std::max(needed, 2 * FeatureLoads.capacity()));
}

// The archive handle of each member a load reads, opened on this thread in the index's order:
// one handle serves a run of members of one archive, and an archive that cannot be opened is
// tried again at its next member. A handle is let go of only when the members read so far are
// done with it.
class ArchiveRuns
{
public:
    explicit ArchiveRuns(const std::vector<std::string>& archives)
        : mArchives(archives)
    { }
    ~ArchiveRuns()
    {
        release(SIZE_MAX);
        if (mArchive > 0)
            hpi::HPIClose(mArchive);
    }
    ArchiveRuns(const ArchiveRuns&) = delete;
    ArchiveRuns& operator=(const ArchiveRuns&) = delete;

    // Paths on disk compare as the file system does, letter case included.
    int32_t handleFor(size_t slot)
    {
        if (mArchives[slot] != mCurrent) {
            if (mArchive != 0)
                mEnded.push_back({ mArchive, slot });
            mArchive = hpi::HPIOpen(mArchives[slot]);
            mCurrent = mArchive > 0 ? mArchives[slot] : std::string();
        }
        return mArchive;
    }
    // Closes the handles of the runs that ended at or before slot done: every member before it
    // has been read.
    void release(size_t done)
    {
        while (!mEnded.empty() && mEnded.front().end <= done) {
            hpi::HPIClose(mEnded.front().archive);
            mEnded.pop_front();
        }
    }

private:
    struct Ended
    {
        int32_t archive;
        size_t end; // the slot after the run's last
    };
    const std::vector<std::string>& mArchives;
    std::string mCurrent;
    int32_t mArchive = 0;
    std::deque<Ended> mEnded;
};

// Members read ahead of their filing at most: enough to keep every thread busy, few enough that
// the parsed records of a large game stay small and the progress goes on as they are read.
size_t readAhead(unsigned threads) { return std::max<size_t>(16, size_t(threads) * 4); }

} // namespace

void ReadFeatureTDF(int32_t archive, const std::string& memberPath)
{
    MemberRecords records = readMemberRecords(archive, memberPath);
    makeRoom(records.size());
    fileRecords(records);
}

namespace {

// Reads the definition files of the index's features group, of every archive or of one only.
// The files are read and parsed on the worker threads a little ahead of their filing here, in
// the index's order, with the progress reported per slot.
void readIndexedFeatures(const StartupUpdate& update, const std::string* onlyArchive)
{
    ui::OperationGuard loading(loadingFeatures);
    if (!loading.entered())
        return;
    recordPace = ui::EventPace();
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(classHPI::Features, archives, members);
    const size_t slotCount = members.size();
    const unsigned threads = parallel::threadCount();
    const size_t ahead = readAhead(threads);
    ArchiveRuns runs(archives);
    std::vector<int32_t> handles(slotCount, 0);
    std::vector<MemberRecords> read(slotCount);
    // The handles of the members a worker may read next, opened before it may.
    size_t opened = 0;
    const auto openBelow = [&](size_t end) {
        for (end = std::min(end, slotCount); opened < end; ++opened) {
            const bool wanted = !onlyArchive || archives[opened] == *onlyArchive;
            handles[opened] = wanted ? runs.handleFor(opened) : 0;
        }
    };
    openBelow(ahead);
    parallel::WorkerPool::InOrder reading(slotCount, threads, ahead, [&](size_t k) {
        if (handles[k] <= 0)
            return;
        read[k] = readMemberRecords(handles[k], members[k]);
    });
    // A failure on a worker (memory running out) is raised by the wait for its slot.
    for (size_t k = 0; k < slotCount; ++k) {
        openBelow(k + ahead);
        reading.wait(k);
        runs.release(k + 1);
        if (update)
            update(2, int32_t(k), int32_t(slotCount) - 1);
        makeRoom(read[k].size());
        fileRecords(read[k]);
    }
}

} // namespace

void LoadFeatureFiles(const StartupUpdate& update) { readIndexedFeatures(update, nullptr); }

void LoadArchiveFeatures(const std::string& archivePath) { readIndexedFeatures({}, &archivePath); }

void LoadFeatureLibrary(const StartupUpdate& update)
{
    if (loadingFeatures)
        return;
    resetFeatureLoads();
    ui::BusyPointer busy;
    FeatureLibrary.Initialize();
    LoadFeatureFiles(update);
}
