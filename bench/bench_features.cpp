// Speed of building the feature catalogue from definition files, per feature, as the catalogue
// and the sprite files it looks its features up in grow together: 1000 to 8000 features in four
// categories against 500 to 4000 sprite files, each size against the smallest in the same run.
#include "archive_index/index_globals.h"
#include "bench_reporters.h"
#include "features/feature_definitions.h"
#include "platform/hpi/hpiutil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int SectionsPerFile = 10;
constexpr int Categories = 4;

// Definitions numbered from first; definition n names sprite file n % sprites.
std::string definitionFile(int first, int sprites)
{
    std::string text;
    char line[200];
    for (int n = first; n < first + SectionsPerFile; ++n) {
        std::snprintf(line, sizeof line,
            "[feature%d]\r\n\t{\r\n\tworld=w;\r\n\tdescription=Rock;\r\n\tcategory=cat%d;\r\n"
            "\tfilename=anim%d;\r\n\tseqname=seq%d;\r\n",
            n, n % Categories, n % sprites, n);
        text += line;
        text += "\tfootprintx=2;\r\n\tfootprintz=2;\r\n\theight=20;\r\n\treclaimable=1;\r\n\t}"
                "\r\n\r\n";
    }
    return text;
}

// One archive per size: the definition files of features features and half as many sprite
// files for them.
std::string archiveOf(int features)
{
    static QTemporaryDir dir;
    const int sprites = features / 2;
    const std::string path
        = dir.path().toStdString() + "/features" + std::to_string(features) + ".hpi";
    int32_t pack = hpi::HPICreate(path, nullptr);
    for (int f = 0; f < features / SectionsPerFile; ++f) {
        const std::string text = definitionFile(f * SectionsPerFile, sprites);
        const std::string member
            = "features\\world" + std::to_string(f % 2) + "\\f" + std::to_string(f) + ".tdf";
        hpi::HPIAddFileFromMemory(pack, member, text.data(), int32_t(text.size()));
    }
    const char sprite[] = "GAF";
    for (int a = 0; a < sprites; ++a)
        hpi::HPIAddFileFromMemory(pack, "anims\\anim" + std::to_string(a) + ".gaf", sprite, 3);
    if (pack == 0 || hpi::HPIPackArchive(pack, 2) == 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

void BM_LoadFeatureLibrary(benchmark::State& state)
{
    const int features = int(state.range(0));
    const std::string archive = archiveOf(features);
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(archive);
    for (auto _ : state)
        LoadFeatureLibrary();
    state.counters["features"] = double(features);
}

} // namespace

BENCHMARK(BM_LoadFeatureLibrary)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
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
