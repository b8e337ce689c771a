// Writes the sample game folder that stands in for the game's folder when none is found, or
// says where the editor finds the game's folder.
//   make_sample_game FOLDER         writes the sample into FOLDER, unless it holds one already
//   make_sample_game --game-folder  prints the game's folder as the editor looks it up; exits 1
//                                   when there is none
#include "archive_index/hpi_index.h"
#include "sample_game/sample_game.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <string>

namespace {

int printGameFolder()
{
    const std::string folder = GetGameDirectory();
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir())
        return 1;
    std::printf("%s\n", folder.c_str());
    return 0;
}

int writeSample(const std::string& folder)
{
    // Maps the user saved into the sample are not written over.
    if (isSampleGameFolder(folder))
        return 0;
    try {
        sample::writeSampleGame(folder);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample_game: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_game FOLDER | --game-folder\n");
        return 2;
    }
    const std::string argument = argv[1];
    return argument == "--game-folder" ? printGameFolder() : writeSample(argument);
}
