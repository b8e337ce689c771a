// Speed of building the feature catalogue from definition files, per feature, against the
// smallest set measured in the same run.
#include "bench_reporters.h"
#include "document/document_globals.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/progress.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int SectionsPerFile = 10;
constexpr int MaxFiles = 500; // 5000 features in all

std::string definitionFile(int file)
{
    std::string text;
    char line[160];
    for (int s = 0; s < SectionsPerFile; ++s) {
        const int n = file * SectionsPerFile + s;
        std::snprintf(line, sizeof line,
                      "[feature%d]\r\n\t{\r\n\tworld=w;\r\n\tdescription=Rock;\r\n\tcategory=cat%d;\r\n"
                      "\tfilename=anim%d;\r\n\tseqname=seq%d;\r\n",
                      n, n % 50, n % 500, n);
        text += line;
        text += "\tfootprintx=2;\r\n\tfootprintz=2;\r\n\theight=20;\r\n\treclaimable=1;\r\n\t}\r\n\r\n";
    }
    return text;
}

// One archive per size: its first files definition files, plus the sprite files they name.
std::string archiveOf(int files)
{
    static QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/features" + std::to_string(files) + ".hpi";
    int32_t pack = hpi::HPICreate(path, nullptr);
    for (int f = 0; f < files; ++f) {
        const std::string text = definitionFile(f);
        const std::string member = "features\\world" + std::to_string(f % 5) + "\\f"
            + std::to_string(f) + ".tdf";
        hpi::HPIAddFileFromMemory(pack, member, text.data(), int32_t(text.size()));
    }
    const char sprite[] = "GAF";
    for (int a = 0; a < 500; ++a)
        hpi::HPIAddFileFromMemory(pack, "anims\\anim" + std::to_string(a) + ".gaf", sprite, 3);
    if (pack == 0 || hpi::HPIPackArchive(pack, 2) == 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

void BM_LoadFeatureLibrary(benchmark::State& state)
{
    const int files = int(state.range(0));
    const std::string archive = archiveOf(files);
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(archive);
    StartupFinished = true;
    for (auto _ : state)
        LoadFeatureLibrary();
    state.counters["features"] = double(files) * SectionsPerFile;
}

} // namespace

BENCHMARK(BM_LoadFeatureLibrary)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(MaxFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the loader's event pump runs as in the editor
    benchmark::Initialize(&argc, argv);
    PerItemReporter reporter("features");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
