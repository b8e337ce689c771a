// Speed of switching the category a palette shows, the way its tab does it: the images of the
// category left are released, those of the new one loaded from their archives, and the palette
// drawn. Per item against the smallest category measured in the same run.
#include "archive_index/index_globals.h"
#include "bench_reporters.h"
#include "canvas/fast_wins.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/ui/progress.h"
#include "platform/ui/window.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/sct_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SpritesPerFile = 20;
// The two categories a switch goes between, as their tabs name them.
const std::string CategoryA = "A", CategoryB = "B";

// The palette pictures as large as the toolbox shows them on a tall screen.
class BenchWindow : public ui::Window
{
public:
    QImage* picture(ui::Surface surface) override
    {
        return surface == ui::Surface::SectionPalette || surface == ui::Surface::FeaturePalette
            ? &mPicture
            : nullptr;
    }
    int32_t paletteTabHeight(ui::Surface) const override { return 22; }

private:
    QImage mPicture { 156, 900, QImage::Format_RGB32 };
};

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Two categories "a" and "b" of count features each, their pictures 40 x 60 sprites of GAF files
// holding SpritesPerFile sequences; and two section categories of count one-tile sections.
std::string writeArchive(const QTemporaryDir& dir, int count)
{
    std::vector<fixture::ArchiveMember> members;
    std::string tdf;
    for (const char* category : { "a", "b" }) {
        for (int file = 0; file * SpritesPerFile < count; ++file) {
            std::vector<fixture::GafSequence> sprites;
            for (int s = 0; s < SpritesPerFile; ++s)
                sprites.push_back({ "f" + std::to_string(s),
                    { fixture::gafRawFrame(
                        40, 60, std::vector<uint8_t>(2400, uint8_t(s + 20))) } });
            const std::string gaf = std::string(category) + std::to_string(file);
            members.push_back({ "anims\\" + gaf + ".gaf", text(fixture::writeGaf(sprites)) });
            for (int s = 0; s < SpritesPerFile && file * SpritesPerFile + s < count; ++s)
                tdf += "[" + gaf + "_" + std::to_string(s) + "]\r\n{\r\ncategory=" + category
                    + ";\r\nfootprintx=1;\r\nfootprintz=1;\r\nfilename=" + gaf + ";\r\nseqname=f"
                    + std::to_string(s) + ";\r\n}\r\n";
        }
        for (int s = 0; s < count; ++s)
            members.push_back(
                { "sections\\world\\" + std::string(category) + "\\s" + std::to_string(s) + ".sct",
                    text(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) });
    }
    members.push_back({ "features\\world\\all.tdf", tdf });
    const std::string path = dir.path().toStdString() + "/palette" + std::to_string(count) + ".hpi";
    if (!fixture::writeGameArchive(path, members))
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

void loadLibraries(int count)
{
    static QTemporaryDir dir;
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(writeArchive(dir, count));
    LoadSectionLibrary();
    LoadFeatureLibrary();
}

void BM_FeatureCategorySwitch(benchmark::State& state)
{
    const int count = int(state.range(0));
    loadLibraries(count);
    CurrentFeatureWorld = "World";
    CurrentFeatureCategory = CategoryA;
    bool onA = true;
    for (auto _ : state) {
        FeatureLibrary.ClearMemory();
        onA = !onA;
        CurrentFeatureCategory = onA ? CategoryA : CategoryB;
        FeatureLibrary.LoadMemory();
        FeatureLibrary.CreatePalette();
    }
    const auto& shown = *FeatureLibrary.worlds()[0]->categories()[onA ? 0 : 1]->features()[0];
    if (int(FeatureLibrary.worlds()[0]->categories()[0]->features().size()) != count
        || shown.Height != 60)
        state.SkipWithError("the features or their pictures are not there");
    state.counters["items"] = count;
}

void BM_SectionCategorySwitch(benchmark::State& state)
{
    const int count = int(state.range(0));
    loadLibraries(count);
    CurrentSectionWorld = "World";
    CurrentSectionCategory = CategoryA;
    bool onA = true;
    for (auto _ : state) {
        SectionLibrary.ClearMemory();
        onA = !onA;
        CurrentSectionCategory = onA ? CategoryA : CategoryB;
        SectionLibrary.LoadMemory();
        SectionLibrary.CreatePalette();
    }
    const auto& category = *SectionLibrary.worlds()[0]->categories()[onA ? 0 : 1];
    if (int(category.sections().size()) != count || category.sections()[0]->minimapData().empty())
        state.SkipWithError("the sections or their thumbnails are not there");
    state.counters["items"] = count;
}

} // namespace

BENCHMARK(BM_FeatureCategorySwitch)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SectionCategorySwitch)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the captions are printed with the application's font
    BenchWindow window;
    ui::setWindow(&window);
    QObject owner;
    FastWins.resize(FastWinSizes.size());
    for (size_t i : { size_t(2), size_t(3) })
        FastWins[i].Initialize(FastWinSizes[i].Width, FastWinSizes[i].Height, &owner);
    benchmark::Initialize(&argc, argv);
    PerItemReporter reporter("items");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ui::setWindow(nullptr);
    return 0;
}
