// The clipboard of the floating selection, shared by the open maps; copying a floating block to
// the section palette; and the three fills.
#include "document/classTAMap.h"

#include "canvas/view_changes.h"
#include "document/document_globals.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr int16_t ClipboardHolds = 32000;
const char* const ClipboardName = "Clip";

// Whether an open map floats the clipboard's object.
bool clipboardFloats()
{
    for (const auto& map : Maps)
        if (map && map->OverlayArea.Usable && map->OverlaySection == ClipboardSection)
            return true;
    return false;
}

void refusePartialCopy(const QString& prompt)
{
    ui::MsgBox(prompt, ui::vbInformation, QStringLiteral("Copy to Palette"));
}

} // namespace

bool classTAMap::ClipCopy()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !OverlayArea.Usable)
        return false;
    const classSection& floating = *OverlaySection;
    if (!floating.RegionTiles || !floating.RegionHeight) {
        refusePartialCopy(QStringLiteral("Sections must have both textures and height to be "
                                         "copied.  Change your selection filters."));
        return false;
    }
    // A clipboard pasted and not yet put down is its own content already.
    if (OverlaySection != ClipboardSection) {
        // A map still floating the clipboard keeps that block: the clipboard becomes a new one.
        if (clipboardFloats())
            ClipboardSection = std::make_shared<classSection>();
        floating.SetSection(*ClipboardSection, ClipboardName);
        ClipboardSection->Name = ClipboardName;
    }
    ClipboardSection->Holds = ClipboardHolds;
    return true;
}

void classTAMap::ClipCut()
{
    // A refused copy leaves the block floating: nothing is lost.
    if (ClipCopy())
        OverlayClear();
}

void classTAMap::ClipPaste()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || ClipboardSection->Name != ClipboardName || !putDown())
        return;
    deselectFeatures();
    // The clipboard itself floats: what is done to the block reaches the next paste.
    OverlaySection = ClipboardSection;
    OverlayOrigin.reset();
    placeOverlay(ViewX, ViewY);
    showDroppedBlock();
}

void classTAMap::CopySection()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !OverlayArea.Usable)
        return;
    if (OverlaySection->RegionTiles && OverlaySection->RegionHeight)
        SectionLibrary.NewSection(*OverlaySection);
    else
        refusePartialCopy(QStringLiteral("Sections must have both textures and height to be "
                                         "copied to the section palette.  Change your selection "
                                         "filters."));
}

void classTAMap::fillFrom(classSection& Section, bool WithTiles, bool WithHeights)
{
    const int32_t wide = Width() / 2, high = Height() / 2;
    if (wide <= 0 || high <= 0 || Section.Width <= 0 || Section.Height <= 0)
        return;
    // Built aside and swapped in whole: a fill that fails leaves the map as it was. A layer not
    // asked for gets no buffer, which the section leaves alone; one the section cannot give
    // (no tile images, heights not loaded) is not swapped in, so the map never names tiles it
    // lacks.
    const size_t positions = size_t(wide) * size_t(high);
    std::vector<int32_t> grid(WithTiles ? positions : 0);
    std::vector<uint8_t> cells(WithHeights ? 4 * positions : 0);
    std::vector<uint8_t> tiles;
    std::vector<int32_t> checksums;
    Section.FillMap(grid, cells, tiles, checksums, wide, high);
    const bool tilesFilled = !tiles.empty();
    if (tilesFilled) {
        TileMap.swap(grid);
        TileData.swap(tiles);
        TileChecksums.swap(checksums);
    }
    if (WithHeights && Section.heightsUsable())
        Heights.swap(cells);
    keepSelectedTile();
    if (tilesFilled)
        TileCreatePalette();
}

void classTAMap::OverlayFill()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !OverlayArea.Usable)
        return;
    ui::BusyPointer busy;
    // Only the layers the block carries: one lifted with a filter off has nothing in the other.
    try {
        fillFrom(
            *OverlaySection, OverlaySection->RegionTiles != 0, OverlaySection->RegionHeight != 0);
    } catch (const std::exception&) {
        // The map is as it was.
    }
    changes::recordWholeView();
    ui::window().refreshStatusBar();
}

void classTAMap::FillMap()
{
    ui::OperationGuard guard(mOverlayRunning);
    const std::shared_ptr<classSection> palette = SelectedSection;
    if (!guard.entered() || palette->Name.empty())
        return;
    {
        ui::BusyPointer busy;
        fillFrom(*palette, true, true);
        changes::recordWholeView();
        ui::window().refreshStatusBar();
    }
    palette->FreeSection();
    ClearSectionChoice(false);
}

void classTAMap::FillOverlay()
{
    ui::OperationGuard guard(mOverlayRunning);
    const std::shared_ptr<classSection> palette = SelectedSection;
    if (!guard.entered() || palette->Name.empty() || !OverlayArea.Usable)
        return;
    {
        ui::BusyPointer busy;
        // The palette section dropped and chosen again is the floating block itself: it is not
        // filled from itself.
        if (palette != OverlaySection && palette != OverlayOrigin) {
            classSection filled = *OverlaySection;
            filled.FillOverlay();
            *OverlaySection = std::move(filled);
        }
        changes::recordWholeView();
        ui::window().refreshStatusBar();
    }
    palette->FreeSection();
    ClearSectionChoice(false);
}
