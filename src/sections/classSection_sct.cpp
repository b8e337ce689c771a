// Reading a section from its SCT member and writing it as an SCT file or archive member.
#include "sections/classSection.h"

#include "platform/atomic_file.h"
#include "platform/format_error.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/ui.h"
#include "sections/sct_format.h"
#include "sections/section_globals.h"

#include <limits>
#include <optional>

namespace {

// Exactly count bytes from offset of an open member, or nothing.
std::optional<std::vector<uint8_t>> readRange(int32_t member, uint64_t offset, size_t count)
{
    if (offset > uint64_t(std::numeric_limits<int32_t>::max()) || count > size_t(INT32_MAX))
        return std::nullopt;
    std::vector<uint8_t> bytes(count);
    if (count
        && hpi::HPIGet(bytes.data(), member, int32_t(offset), int32_t(count)) != int32_t(count))
        return std::nullopt;
    return bytes;
}

struct Mini
{
    int32_t Width, Height;
    std::vector<uint8_t> thumbnail;
};

// Header and thumbnail alone, so that showing a category never reads tiles; the sizes are
// still checked against the member by reading the last byte they claim.
std::optional<Mini> readMini(int32_t member)
{
    auto head = readRange(member, 0, sct::HeaderSize);
    if (!head)
        return std::nullopt;
    try {
        sct::Header h = sct::readHeader(*head);
        sct::checkHeader(h);
        uint64_t needed = sct::neededBytes(h);
        if (needed > 0 && !readRange(member, needed - 1, 1))
            return std::nullopt;
        Mini mini { h.Width, h.Height, std::vector<uint8_t>(sct::MiniBytes, 0) };
        if (h.PtrMini > 0) {
            auto bytes = readRange(member, uint64_t(h.PtrMini), sct::MiniBytes);
            if (!bytes)
                return std::nullopt;
            mini.thumbnail = std::move(*bytes);
        }
        return mini;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

} // namespace

bool classSection::LoadMini()
{
    if (Hold != 0)
        return true;
    if (HPIName.empty())
        return false;
    MinimapData.assign(sct::MiniBytes, 0);
    // The thumbnails of a library come many from one archive: its directory is read once.
    const int32_t member = hpi::openCachedMember(HPIName, Filename);
    if (member == 0)
        return false;
    std::optional<Mini> mini = readMini(member);
    hpi::HPICloseFile(member);
    if (!mini)
        return false;
    Width = mini->Width;
    Height = mini->Height;
    MinimapData = std::move(mini->thumbnail);
    return true;
}

bool classSection::LoadSection()
{
    RegionTiles = RegionTexturesFilter;
    RegionHeight = RegionHeightFilter;
    if (Hold != 0)
        return true;
    if (HPIName.empty())
        return false;
    FreeSection();
    std::optional<std::vector<uint8_t>> bytes = hpi::readArchiveMember(HPIName, Filename);
    if (!bytes)
        return false;
    sct::Contents contents;
    try {
        contents = sct::readContents(*bytes);
    } catch (const FormatError&) {
        return false; // a file that does not hold together is not used at all
    }
    // The size comes with the grid, so that the two always agree.
    Width = contents.header.Width;
    Height = contents.header.Height;
    TileData = std::move(contents.tiles);
    MapData = std::move(contents.grid);
    HeightData = std::move(contents.heights);
    UpdateTileList();
    Selected = -1;
    return true;
}

bool classSection::ExportSCT(const QString& Filename)
{
    WriteResult written;
    try {
        sct::Image image { Width, Height, TileData, MapData, HeightData, MinimapData };
        const std::vector<uint8_t> bytes = sct::writeImage(image, sct::LooseFileFiller);
        written = writeFileAtomically(Filename, std::span<const uint8_t>(bytes));
    } catch (const std::exception& e) {
        written = WriteResult::failed(QString::fromUtf8(e.what()));
    }
    if (written)
        return true;
    ui::ShowSaveError(Filename, written.reason);
    return false;
}

int32_t classSection::ExportHPI(int32_t FileHandle, const std::string& Path)
{
    try {
        sct::Image image { Width, Height, TileData, MapData, HeightData, MinimapData };
        ExportBuffer = sct::writeImage(image, sct::ArchiveFiller);
    } catch (const FormatError&) {
        ClearBuffer();
        return 0;
    }
    return hpi::HPIAddFileFromMemory(
        FileHandle, Path + Name, ExportBuffer.data(), int32_t(ExportBuffer.size()));
}
