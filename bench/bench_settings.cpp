// Speed of reading the settings at start-up: the main window's walk over the game-folder keys, per
// key, against the smallest store measured in the same run. Linear in the size of the store when
// the ratios stay near 1.
#include "bench_reporters.h"
#include "platform/ui/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int32_t Sizes[] = { 1000, 4000, 16000, 64000 };

std::string nameOf(int32_t keys) { return "start-up with " + std::to_string(keys) + " keys"; }

// A settings file of keys game folders, the way an exit writes them.
std::unique_ptr<QTemporaryDir> storeOf(int32_t keys)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QByteArray text = "[Startup]\nLeft=600\nTop=450\n\n[Locations]\n";
    for (int32_t n = 0; n < keys; ++n)
        text += "Startup" + QByteArray::number(n) + "=/home/user/maps/folder "
            + QByteArray::number(n) + "/\n";
    QFile file(dir->filePath("Quorvane.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return nullptr;
    return dir;
}

// What the main window does at start-up: the store opened afresh, then every folder key read
// until the first missing one.
void startUp(benchmark::State& state, int32_t keys)
{
    const std::unique_ptr<QTemporaryDir> dir = storeOf(keys);
    if (!dir) {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    const QString previous = ui::settingsFolder();
    for (auto _ : state) {
        ui::setSettingsFolder(dir->path());
        std::vector<QString> folders;
        for (int32_t n = 0; ui::HasSetting("Locations", "Startup" + QString::number(n)); ++n)
            folders.push_back(ui::GetSetting("Locations", "Startup" + QString::number(n)));
        if (folders.size() != size_t(keys))
            state.SkipWithError("not every folder was read");
        benchmark::DoNotOptimize(folders.data());
    }
    ui::setSettingsFolder(previous);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int32_t keys : Sizes) {
        benchmark::RegisterBenchmark(nameOf(keys).c_str(), startUp, keys)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3);
    }
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int32_t first = Sizes[0];
    const double firstPerKey = reporter.time(nameOf(first)) / first;
    for (int32_t keys : Sizes) {
        const double perKey = reporter.time(nameOf(keys)) / keys;
        std::printf("%-28s %8.2f us a key, per key against %d keys = %.2f (goal 2)\n",
            nameOf(keys).c_str(), perKey * 1e3, first,
            firstPerKey > 0 ? perKey / firstPerKey : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
