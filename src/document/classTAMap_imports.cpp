// The map document's bitmap imports and exports: height maps in and out, the whole map picture.
#include "document/classTAMap.h"

#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

// Copies the heights from an 8-bit bitmap into Heights, one byte per cell. A bitmap larger than
// the map is accepted, and only its top-left Width() x Height() pixels are used.
void classTAMap::HeightMapImport(const std::string& Filename)
{
    if (Filename.empty())
        return;
    const QString path = QString::fromStdString(Filename);
    try {
        const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path, false);
        if (!bitmap) {
            ui::MsgBox(
                QStringLiteral("There was an error loading the height map bitmap %1.").arg(path),
                ui::vbExclamation, QStringLiteral("Error"));
            return;
        }
        const int32_t w = Width();
        const int32_t h = Height();
        const int64_t bmpWidth = bitmap->Header.biWidth;
        // A negative biHeight marks a top-down bitmap, so its absolute value is the row count
        // either way.
        const int64_t bmpHeight = std::abs(int64_t(bitmap->Header.biHeight));
        if (bmpWidth < w || bmpHeight < h) {
            ui::MsgBox(QStringLiteral("The height map specified was too small, and could not be "
                                      "loaded."));
            return;
        }
        // Rows in Data are taken to lie bmpWidth bytes apart. For example, with a map 64 cells
        // wide and a bitmap 100 pixels wide, map row r gets 64 bytes from offset r*100 and writes
        // them at r*64.
        if (bitmap->Data.size() < uint64_t(bmpWidth) * uint64_t(h)
            || Heights.size() < size_t(w) * h)
            throw std::runtime_error("the height map holds fewer pixels than its size says");
        for (int32_t r = 0; r < h; ++r)
            std::memcpy(Heights.data() + size_t(r) * size_t(w),
                bitmap->Data.data() + size_t(r) * size_t(bmpWidth), size_t(w));
        changes::recordCells(this, QRect(0, 0, w, h));
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("There was an error loading the heightmap you selected."),
            ui::vbExclamation, QStringLiteral("Import Heightmap"));
    }
}

void classTAMap::HeightMapExport(const std::string& Filename)
{
    // The palette has 256 four-byte entries. Entry i has its first three bytes set to i and its
    // fourth left zero, so each height is shown as that same grey level.
    std::array<uint8_t, 1024> grey {};
    for (int i = 0; i < 256; ++i) {
        grey[size_t(i) * 4] = uint8_t(i);
        grey[size_t(i) * 4 + 1] = uint8_t(i);
        grey[size_t(i) * 4 + 2] = uint8_t(i);
    }
    // A map with fewer heights than cells writes nothing and reports a failure instead.
    const WriteResult written = size_t(Width()) * size_t(Height()) <= Heights.size()
        ? SaveBitmapFile(QString::fromStdString(Filename), Heights, grey, Width(), Height(), true)
        : WriteResult::failed(QStringLiteral("the map holds fewer heights than cells"));
    if (!written)
        ui::MsgBox(ui::WithFileReason(
                       QStringLiteral("There was an error exporting the heightmap for this map."),
                       QString::fromStdString(Filename), written.reason),
            ui::vbExclamation, QStringLiteral("Export Heightmap"));
}

namespace {

// Copies tile row j of the map into the picture, which holds its bottom pixel row first. A tile
// number naming no tile is drawn as the blank tile, as in the view.
void copyTileRow(const classTAMap& map, int32_t j, std::vector<uint8_t>& picture)
{
    // Each tile is 32 x 32 pixels and covers 2 x 2 cells, so a cell is 16 pixels wide. For
    // example, a map 64 cells wide gives a picture 1024 pixels wide with 32 tiles per row.
    const size_t pictureWidth = size_t(map.Width()) * 16;
    const size_t pictureHeight = size_t(map.Height()) * 16;
    const size_t tilesPerRow = size_t(map.Width() / 2);
    for (size_t k = 0; k < tilesPerRow; ++k) {
        const int32_t t = map.TileMap.at(size_t(j) * tilesPerRow + k);
        // A tile is drawn from TileData only if all TileBytes of it lie inside the array. A
        // negative number or one past the end uses BlankTile.
        const bool held = t >= 0 && (size_t(t) + 1) * classTAMap::TileBytes <= map.TileData.size();
        const uint8_t* tile
            = held ? map.TileData.data() + size_t(t) * classTAMap::TileBytes : BlankTile.data();
        for (size_t l = 0; l < 32; ++l) {
            const size_t row = pictureHeight - 1 - (size_t(j) * 32 + l);
            std::memcpy(picture.data() + row * pictureWidth + k * 32, tile + l * 32, 32);
        }
    }
}

} // namespace

void classTAMap::ExportMapAsBMP(const std::string& Filename)
{
    // Window events run meanwhile; commands started by them refuse until this ends.
    ui::OperationGuard guard;
    ui::BusyPointer busy;
    // The progress window is optional so the catch block can close it before showing the message.
    std::optional<ProgressSession> progress;
    try {
        progress.emplace(
            QStringLiteral("Creating BMP file..."), QStringLiteral("Exporting map"), true);
        ui::DoEvents();
        const int32_t tileRows = Height() / 2;
        std::vector<uint8_t> picture(size_t(Width()) * 16 * size_t(Height()) * 16, 0);
        for (int32_t j = 0; j < tileRows; ++j) {
            progress->window().Update(j, tileRows - 1);
            copyTileRow(*this, j, picture);
            ui::DoEvents();
            // Cancelling returns without writing the file or showing any message.
            if (progress->window().Canceled())
                return;
        }
        const WriteResult written = SaveBitmapFile(
            QString::fromStdString(Filename), picture, Palette, Width() * 16, Height() * 16, false);
        if (!written)
            throw std::runtime_error(Filename + ": " + written.reason.toStdString());
    } catch (const std::exception& error) {
        // The progress window is closed first, so it is gone before the error message appears.
        progress.reset();
        ui::MsgBox(QStringLiteral("There was an error exporting this map: ")
                + QString::fromStdString(error.what()),
            ui::vbExclamation, QStringLiteral("Export Map as BMP"));
    }
}
