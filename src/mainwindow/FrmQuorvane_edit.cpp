// The Edit and Map menus: the floating selection and the clipboard, the fills, the minimap,
// the height map and the map picture, each on the current map.
#include "mainwindow/FrmQuorvane.h"

#include "document/classTAMap.h"
#include "mainwindow/modInterface.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/ui.h"

#include <QAction>

namespace {

// One description and pattern pair, split by a bar, shared by every bitmap import and export
// below.
const char* const BitmapFilter = "Bitmap files (*.bmp)|*.bmp";

} // namespace

// Each name is an action's object name, paired with the member that runs when that action is
// triggered; every handler below does nothing when commandDocument gives no map.
void FrmQuorvane::connectEditMapCommands()
{
    connectCommands({
        { "mnuEditCut", &FrmQuorvane::mnuEditCut_Click },
        { "mnuEditCopy", &FrmQuorvane::mnuEditCopy_Click },
        { "mnuEditPaste", &FrmQuorvane::mnuEditPaste_Click },
        { "mnuEditClear", &FrmQuorvane::mnuEditClear_Click },
        { "mnuEditDeselect", &FrmQuorvane::mnuEditDeselect_Click },
        { "mnuEditSelectAll", &FrmQuorvane::mnuEditSelectAll_Click },
        { "mnuEditFillMap", &FrmQuorvane::mnuEditFillMap_Click },
        { "mnuEditCopyRegion", &FrmQuorvane::mnuEditCopyRegion_Click },
        { "mnuViewRedrawMiniMap", &FrmQuorvane::mnuViewRedrawMiniMap_Click },
        { "mnuSpecialCreateHighQualityMini", &FrmQuorvane::mnuSpecialCreateHighQualityMini_Click },
        { "mnuSpecialImportMinimap", &FrmQuorvane::mnuSpecialImportMinimap_Click },
        { "mnuSpecialExportMinimap", &FrmQuorvane::mnuSpecialExportMinimap_Click },
        { "mnuSpecialImportHeightMap", &FrmQuorvane::mnuSpecialImportHeightMap_Click },
        { "mnuMapExportHeightMap", &FrmQuorvane::mnuMapExportHeightMap_Click },
        { "mnuSpecialSaveMapBitmap", &FrmQuorvane::mnuSpecialSaveMapBitmap_Click },
    });
}

void FrmQuorvane::mnuEditCut_Click()
{
    // The selection goes only once the clipboard holds it.
    if (classTAMap* map = commandDocument())
        map->ClipCut();
}

void FrmQuorvane::mnuEditCopy_Click()
{
    if (classTAMap* map = commandDocument())
        map->ClipCopy();
}

void FrmQuorvane::mnuEditPaste_Click()
{
    if (classTAMap* map = commandDocument())
        map->ClipPaste();
}

void FrmQuorvane::mnuEditClear_Click()
{
    if (classTAMap* map = commandDocument())
        map->OverlayClear();
}

void FrmQuorvane::mnuEditDeselect_Click()
{
    if (classTAMap* map = commandDocument())
        map->OverlayPaste(false);
}

void FrmQuorvane::mnuEditSelectAll_Click()
{
    if (classTAMap* map = commandDocument())
        map->OverlaySelectAll();
}

void FrmQuorvane::mnuEditFillMap_Click()
{
    // Kept const because it is only used to ask whether a floating selection is usable; the map
    // that is filled is fetched again after the prompt.
    const classTAMap* asked = commandDocument();
    if (!asked)
        return;
    // The map is filled with the floating selection: without one there is nothing to ask.
    if (!ConfirmFillMap(asked->OverlayArea.Usable,
            QStringLiteral("There is nothing selected to fill the map with.  Select an area of "
                           "the map, or paste a section, first.")))
        return;
    // The answer may have come after the map was closed.
    if (classTAMap* map = commandDocument())
        map->OverlayFill();
}

void FrmQuorvane::mnuEditCopyRegion_Click()
{
    if (classTAMap* map = commandDocument())
        map->CopySection();
}

void FrmQuorvane::mnuViewRedrawMiniMap_Click()
{
    if (classTAMap* map = commandDocument())
        map->MiniMapCreateDraft();
}

void FrmQuorvane::mnuSpecialCreateHighQualityMini_Click()
{
    if (classTAMap* map = commandDocument())
        map->MiniMapCreateFinal();
}

void FrmQuorvane::mnuSpecialImportMinimap_Click()
{
    // The map is checked before the dialog, so no prompt shows without one. It is fetched again
    // after the dialog, since the dialog lets events run and the map may be gone by then. An empty
    // name means the dialog was cancelled.
    if (!commandDocument())
        return;
    const QString file = ui::AskOpenName(BitmapFilter);
    if (classTAMap* map = commandDocument(); map && !file.isEmpty())
        map->MinimapImport(file);
}

void FrmQuorvane::mnuSpecialExportMinimap_Click()
{
    if (!commandDocument())
        return;
    // Each export passes its own kind and title along with the shared filter, so one AskExportName
    // serves the minimap, the height map and the map picture.
    const QString file = ui::AskExportName(BitmapFilter, ui::MinimapExport, "Export Minimap");
    if (classTAMap* map = commandDocument(); map && !file.isEmpty())
        map->MinimapExport(file);
}

void FrmQuorvane::mnuSpecialImportHeightMap_Click()
{
    if (!commandDocument())
        return;
    const QString file = ui::AskOpenName(BitmapFilter);
    // HeightMapImport takes a std::string, so the name goes through toStdString, which encodes it
    // as UTF-8; the minimap calls take the QString as it is.
    if (classTAMap* map = commandDocument(); map && !file.isEmpty())
        map->HeightMapImport(file.toStdString());
}

void FrmQuorvane::mnuMapExportHeightMap_Click()
{
    if (!commandDocument())
        return;
    const QString file = ui::AskExportName(BitmapFilter, ui::HeightmapExport, "Export Heightmap");
    if (classTAMap* map = commandDocument(); map && !file.isEmpty())
        map->HeightMapExport(file.toStdString());
}

void FrmQuorvane::mnuSpecialSaveMapBitmap_Click()
{
    if (!commandDocument())
        return;
    const QString file = ui::AskExportName(BitmapFilter, ui::MapPictureExport, "Export Map as BMP");
    classTAMap* map = commandDocument();
    if (map && !file.isEmpty()) {
        // The pointer stays busy and the commands stay off only while ExportMapAsBMP writes;
        // busy's scope closes with this block, before the interface is switched back on below.
        ui::BusyPointer busy;
        EnableInterface(false);
        map->ExportMapAsBMP(file.toStdString());
    }
    // Also after a cancelled dialog the commands end switched on.
    EnableInterface(true);
}
