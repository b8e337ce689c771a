// The game palette and the start marker read from the palette file.
#include "canvas/palette_file.h"

#include "platform/install_layout.h"

#include <filesystem>
#include <fstream>

std::array<uint8_t, 1024> Palette {};
std::array<uint8_t, 1024> StartMarker {};

std::string paletteFilePath(const std::string& programFolder)
{
    // The file beside the program wins. The installed one is used only when that file is missing
    // and the installed one exists; an error from exists counts as missing.
    const std::string beside = programFolder + "/quorvane.bin";
    const std::string installed
        = programFolder + "/" + DataFolderFromProgram + "/" + EditorDataFolder + "/quorvane.bin";
    std::error_code error;
    if (std::filesystem::exists(beside, error) || !std::filesystem::exists(installed, error))
        return beside;
    return installed;
}

size_t readPaletteFile(const std::string& path)
{
    // Both arrays are cleared first, so a short or missing file leaves zeros in place of what it
    // lacks.
    Palette.fill(0);
    StartMarker.fill(0);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    in.read(reinterpret_cast<char*>(Palette.data()), std::streamsize(Palette.size()));
    size_t got = size_t(in.gcount());
    // A short palette stops the read; StartMarker stays all zero.
    if (got < Palette.size())
        return got;
    in.read(reinterpret_cast<char*>(StartMarker.data()), std::streamsize(StartMarker.size()));
    return got + size_t(in.gcount());
}
