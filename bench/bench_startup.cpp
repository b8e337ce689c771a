// The editor's start-up over game folders of growing size, as the program runs it: the main
// window, the start-up window shown on the platform Qt is given (a real window under
// tools/bench-display.sh, else offscreen; its repaints are timed either way), the index of the
// archives, the section and feature libraries and their tabs, until the main window is shown.
// Each size against the start-up with an empty game folder in the same run; the goal stands at
// 50 map archives, 3000 features and 6000 sections.
#include "bench_reporters.h"
#include "editor_bench.h"

#include "archive_index/index_globals.h"
#include "features/classFeatures.h"
#include "features/feature_globals.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/sct_fixture.h"
#include "support/tdf_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a game folder holds at each size; scale 4 is the size of the goal.
struct FolderSize
{
    int mapArchives;
    int features;
    int sections;
};
FolderSize sizeAt(int scale) { return { 50 * scale / 4, 3000 * scale / 4, 6000 * scale / 4 }; }
const int Scales[] = { 0, 1, 2, 4, 8 };

constexpr int SectionsPerCategory = 50;
constexpr int CategoriesPerWorld = 10;
constexpr int SectionsPerArchive = 1500;
constexpr int FeaturesPerFile = 30;

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void write(const std::string& path, const std::vector<fixture::ArchiveMember>& members)
{
    if (!fixture::writeGameArchive(path, members))
        std::fprintf(stderr, "could not write %s\n", path.c_str());
}

// Map archives as the game's folder has them: a map and its settings each.
void writeMapArchives(const std::string& folder, int count)
{
    const std::string map(20000, '\x11');
    for (int a = 0; a < count; ++a) {
        const std::string name = "map" + std::to_string(a);
        write(folder + name + ".ufo",
            { { "maps\\" + name + ".ota", "[GlobalHeader]\r\n{\r\n}\r\n" },
                { "maps\\" + name + ".tnt", map } });
    }
}

// Sections of one tile each, in categories of 50 and worlds of ten categories, in archives of
// 1500 as tile sets come.
void writeSectionArchives(const std::string& folder, int count)
{
    const std::string section = text(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    for (int first = 0; first < count; first += SectionsPerArchive) {
        std::vector<fixture::ArchiveMember> members;
        for (int s = first; s < count && s < first + SectionsPerArchive; ++s) {
            const int category = s / SectionsPerCategory;
            members.push_back({ "sections\\world" + std::to_string(category / CategoriesPerWorld)
                    + "\\cat" + std::to_string(category) + "\\s" + std::to_string(s) + ".sct",
                section });
        }
        write(folder + "tiles" + std::to_string(first / SectionsPerArchive) + ".ccx", members);
    }
}

// Feature definitions 30 to a file, in ten worlds of twelve categories (25 features to a
// category at the size of the goal), each drawn from a sprite file of two features.
void writeFeatureArchive(const std::string& folder, int count)
{
    if (count == 0)
        return;
    std::vector<fixture::ArchiveMember> members;
    for (int first = 0; first < count; first += FeaturesPerFile) {
        std::vector<fixture::TdfFeature> features;
        for (int f = first; f < count && f < first + FeaturesPerFile; ++f)
            features.push_back({ "feature" + std::to_string(f), "cat" + std::to_string(f % 12), 2,
                2, "anim" + std::to_string(f / 2), "seq" + std::to_string(f), "" });
        const int file = first / FeaturesPerFile;
        members.push_back(
            { "features\\world" + std::to_string(file % 10) + "\\f" + std::to_string(file) + ".tdf",
                fixture::tdfText(features, fixture::TdfLayout::Packed) });
    }
    for (int a = 0; a < (count + 1) / 2; ++a) {
        std::vector<fixture::GafSequence> sprites;
        for (int f = 2 * a; f < 2 * a + 2; ++f)
            sprites.push_back({ "seq" + std::to_string(f),
                { fixture::gafRawFrame(
                    32, 48, std::vector<uint8_t>(32 * 48, uint8_t(f % 200 + 20))) } });
        members.push_back(
            { "anims\\anim" + std::to_string(a) + ".gaf", text(fixture::writeGaf(sprites)) });
    }
    write(folder + "features.hpi", members);
}

// The game folder of one scale, made once for the whole run.
const std::string& gameFolder(int scale)
{
    static QTemporaryDir dir;
    static std::map<int, std::string> made;
    auto [found, added] = made.try_emplace(scale);
    if (!added)
        return found->second;
    found->second = dir.path().toStdString() + "/game" + std::to_string(scale) + "/";
    QDir().mkpath(QString::fromStdString(found->second));
    const FolderSize size = sizeAt(scale);
    writeMapArchives(found->second, size.mapArchives);
    writeSectionArchives(found->second, size.sections);
    writeFeatureArchive(found->second, size.features);
    return found->second;
}

bench::PrintingUser* user = nullptr;

void StartUp(benchmark::State& state, int scale)
{
    const std::string& folder = gameFolder(scale);
    for (auto _ : state) {
        auto editor = std::make_unique<bench::StartedEditor>(*user, folder);
        state.PauseTiming();
        if (!editor->loaded)
            state.SkipWithError("the editor did not start");
        editor.reset();
        // A program starts with empty libraries: the last start-up's are let go untimed.
        FeatureLibrary.Initialize();
        SectionLibrary.Initialize();
        resetFeatureLoads();
        resetIndexGlobals();
        state.ResumeTiming();
    }
    const FolderSize size = sizeAt(scale);
    state.counters["archives"] = size.mapArchives;
    state.counters["features"] = size.features;
    state.counters["sections"] = size.sections;
}

// The whole program as a map maker starts it: a process of its own from its start until its
// main window is shown, then ended at once. The process is this program, run with
// ChildOption and the game folder.
constexpr char ChildOption[] = "--start-editor-in=";

int startEditorChild(const std::string& folder)
{
    qputenv("QUORVANE_GAME_DIR", QByteArray::fromStdString(folder));
    int argc = 1;
    char name[] = "quorvane";
    char* argv[] = { name, nullptr };
    bench::PrintingUser printing;
    // The program's own start, until its main window is on the screen and painted.
    const int result = runEditor(argc, argv, printing, EditorRun::UntilShown);
    std::fflush(nullptr);
    // Nothing of the shut-down is timed.
    std::_Exit(result == 0 && printing.messages == 0 ? 0 : 1);
}

void StartProgram(benchmark::State& state, int scale)
{
    std::string option = ChildOption + gameFolder(scale);
    char self[] = "/proc/self/exe";
    char* argv[] = { self, option.data(), nullptr };
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0
            || waitpid(child, &status, 0) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            state.SkipWithError("the editor did not start");
    }
}

std::string nameOf(int scale) { return "StartUp/" + std::to_string(scale); }
std::string programName(int scale) { return "StartProgram/" + std::to_string(scale); }

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]).starts_with(ChildOption))
        return startEditorChild(std::string(argv[1]).substr(sizeof ChildOption - 1));
    QTemporaryDir home;
    bench::privateEditorEnvironment(home);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::PrintingUser printing;
    user = &printing;
    for (int scale : Scales) {
        gameFolder(scale);
        benchmark::RegisterBenchmark(nameOf(scale).c_str(), StartUp, scale)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(programName(scale).c_str(), StartProgram, scale)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5)
            ->Repetitions(3);
    }
    // The first start-up of a run registers the file types; the ones timed find them in place.
    {
        bench::StartedEditor first(printing, gameFolder(0));
    }
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int scale : Scales) {
        const FolderSize size = sizeAt(scale);
        // The goal is the program's; inside a running one the empty folder costs next to
        // nothing, so that ratio only shows how the work grows.
        const char* goal = scale == 4 ? " (goal 1.5)" : "";
        std::printf("start-up with %3d map archives, %5d features, %5d sections / with an empty "
                    "game folder: the program %7.1f ms = %.2f%s; in a running one %7.1f ms = "
                    "%.2f\n",
            size.mapArchives, size.features, size.sections, reporter.time(programName(scale)),
            reporter.ratio(programName(scale), programName(0)), goal, reporter.time(nameOf(scale)),
            reporter.ratio(nameOf(scale), nameOf(0)));
    }
    benchmark::Shutdown();
    return printing.messages == 0 ? 0 : 1;
}
