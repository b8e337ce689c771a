// Speed of the start-up scan: indexing folders of game archives, per member, against the
// smallest set measured in the same run.
#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "bench_reporters.h"
#include "platform/hpi/hpiutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int MembersPerArchive = 500;
constexpr int ArchivesPerFolder = 25;
constexpr int Folders = 8; // 200 archives in all

const char* const Tops[] = { "features\\world%d\\f%d.tdf", "anims\\a%d_%d.gaf",
    "objects3d\\o%d_%d.3do", "sections\\w\\c\\s%d_%d.sct", "maps\\m%d_%d.tnt" };

bool writeArchive(const std::string& path, int archive)
{
    int32_t pack = hpi::HPICreate(path, nullptr);
    if (pack == 0)
        return false;
    char name[96];
    const char data[] = "x";
    for (int m = 0; m < MembersPerArchive; ++m) {
        if (m % 100 == 99)
            std::snprintf(name, sizeof name, "ai\\profile%d.txt", m / 100);
        else
            std::snprintf(name, sizeof name, Tops[m % 5], archive, m);
        hpi::HPIAddFileFromMemory(pack, name, data, 1);
    }
    return hpi::HPIPackArchive(pack, 2) != 0;
}

// The folders of archives, made once for the whole run: the first folder's archives are
// written, the others are copies of them (the scan's cost does not depend on the names).
const std::vector<std::string>& archiveFolders()
{
    static QTemporaryDir dir;
    static std::vector<std::string> folders;
    if (!folders.empty())
        return folders;
    for (int f = 0; f < Folders; ++f) {
        std::string folder = dir.path().toStdString() + "/f" + std::to_string(f) + "/";
        QDir().mkpath(QString::fromStdString(folder));
        for (int a = 0; a < ArchivesPerFolder; ++a) {
            const std::string name = std::to_string(a) + ".hpi";
            const bool made = f == 0
                ? writeArchive(folder + name, a)
                : QFile::copy(QString::fromStdString(folders[0]) + QString::fromStdString(name),
                    QString::fromStdString(folder) + QString::fromStdString(name));
            if (!made)
                std::fprintf(stderr, "could not make archive %s%s\n", folder.c_str(), name.c_str());
        }
        folders.push_back(folder);
    }
    return folders;
}

void BM_IndexGameArchives(benchmark::State& state)
{
    const auto& all = archiveFolders();
    const size_t folderCount = size_t(state.range(0)) / ArchivesPerFolder;
    for (auto _ : state) {
        TADirectories.assign(all.begin(), all.begin() + long(folderCount));
        IndexGameArchives();
    }
    const double members = double(state.range(0)) * MembersPerArchive;
    state.SetItemsProcessed(int64_t(members) * int64_t(state.iterations()));
    state.counters["members"] = members;
    state.counters["per_member"] = benchmark::Counter(
        members, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_IndexGameArchives)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the scan's event pump runs as in the editor
    benchmark::Initialize(&argc, argv);
    archiveFolders();
    PerItemReporter reporter("members");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
