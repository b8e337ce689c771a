// Finding the game's archives and indexing them at start-up.
#include "archive_index/hpi_index.h"

#include "archive_index/index_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The archive kind by the last three characters of the lower-cased name, in the order the game
// lets one override another; -1 for a file that is no archive.
int archiveKind(const std::string& lowerName)
{
    if (lowerName.size() < 3)
        return -1;
    const std::string tail = lowerName.substr(lowerName.size() - 3);
    if (tail == "gp3")
        return 0;
    if (tail == "ccx")
        return 1;
    if (tail == "ufo")
        return 2;
    if (tail == "hpi" || tail == "gpf")
        return 3;
    return -1;
}

struct ArchiveFile
{
    int kind;
    std::string name;
};

bool indexedBefore(const ArchiveFile& a, const ArchiveFile& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    int c = text::compareIgnoreCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

// Archives read ahead of their filing at most, per thread: enough to keep the threads busy
// whatever the sizes, few enough that what they list stays small.
constexpr size_t ReadAheadPerThread = 8;

// Indexes archivePaths[1..] in order, each reported before it is filed. Their directories are
// read and their members sorted on the worker threads a little ahead; the index itself is
// filled here alone, in the same order as one archive after another.
void indexListedAhead(const std::vector<std::string>& archivePaths, const StartupUpdate& update)
{
    const size_t n = archivePaths.size() - 1;
    const std::vector<std::string> excludeTexts = classHPI::featureExcludeTexts();
    const unsigned threads = parallel::threadCount();
    std::vector<classHPI::ListedArchive> listed(n);
    // A scan started from the event pump of a walk files nothing: nothing to read either.
    const bool reading = !HPIIndex.walking();
    parallel::WorkerPool::InOrder lists(reading ? n : 0, threads, threads * ReadAheadPerThread,
        [&](size_t k) { listed[k] = classHPI::ListArchive(archivePaths[k + 1], excludeTexts); });
    for (size_t k = 0; k < n; ++k) {
        if (reading)
            lists.wait(k);
        if (update)
            update(0, int32_t(k + 1), int32_t(n));
        HPIIndex.LoadListed(std::move(listed[k]));
    }
}

} // namespace

std::vector<std::string> listGameArchives(const std::string& folder)
{
    QDir dir(QFile::decodeName(folder.c_str()));
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<ArchiveFile> found;
    for (const QString& entry : entries) {
        std::string name = QFile::encodeName(entry).toStdString();
        int kind = archiveKind(text::toLowerAscii(name));
        if (kind >= 0)
            found.push_back({ kind, std::move(name) });
    }
    std::sort(found.begin(), found.end(), indexedBefore);
    std::vector<std::string> names;
    names.reserve(found.size());
    for (ArchiveFile& f : found)
        names.push_back(std::move(f.name));
    return names;
}

void IndexGameArchives(const StartupUpdate& update)
{
    ui::OperationGuard guard;
    HPIArchives.assign(1, std::string());
    // Walk copies: the folders and archives in hand stay as they were when the scan began.
    const std::vector<std::string> folders = TADirectories;
    std::vector<std::string> archivePaths(1);
    for (const std::string& entry : folders) {
        if (entry.empty())
            continue;
        const std::string folder = paths::withTrailingSlash(entry);
        for (const std::string& name : listGameArchives(folder)) {
            HPIArchives.push_back(folder + text::toLowerAscii(name));
            // Opened by its real name: file names on disk keep their case.
            archivePaths.push_back(folder + name);
        }
    }
    HPIIndex.Initialize();
    indexListedAhead(archivePaths, update);
}

std::string GetGameDirectory() { return paths::withTrailingSlash(hpi::GetTADirectory()); }

bool isSampleGameFolder(const std::string& folder)
{
    return !folder.empty()
        && QFileInfo(
            QFile::decodeName((paths::withTrailingSlash(folder) + SampleGameMarker).c_str()))
               .isFile();
}

std::string& TrimAtNull(std::string& text)
{
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.erase(nul);
    return text;
}

std::string BytesToString(std::span<const uint8_t> buffer)
{
    const size_t limit = std::min<size_t>(buffer.size(), 256);
    size_t end = 0;
    while (end < limit && buffer[end] != 0)
        ++end;
    return std::string(reinterpret_cast<const char*>(buffer.data()), end);
}
