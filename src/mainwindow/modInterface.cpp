// Keeps the main window in step with the open maps.
#include "mainwindow/modInterface.h"

#include "canvas/canvas_shapes.h"
#include "canvas/classMinimap.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/map_names.h"
#include "document/modTAMap.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/FrmQuorvane.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "widgets/controls.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

#include <limits>

// Written by EnableInterface and by resetInterfaceGlobals.
bool InterfaceEnabled = false;
int16_t SplitterMargin = 0;
int32_t SplitterDragX = 0;
int32_t SplitterDragColor = 0;

void resetInterfaceGlobals()
{
    InterfaceEnabled = false;
    SplitterMargin = 0;
    SplitterDragX = 0;
    SplitterDragColor = 0;
}

namespace {

// The menu items that EnableInterface switches, and of these the ones that make sense
// without a map.
const char* const SwitchedItems[] = { "mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs",
    "mnuFileExportMap", "mnuFileClose", "mnuFileCloseAll", "mnuEditCopy", "mnuEditCut",
    "mnuEditPaste", "mnuEditClear", "mnuEditDeselect", "mnuEditSelectAll", "mnuEditFillMap",
    "mnuEditCopyRegion", "mnuViewMinimap", "mnuViewRedrawMiniMap", "mnuSpecialImportMinimap",
    "mnuSpecialExportMinimap", "mnuSpecialImportHeightMap", "mnuMapExportHeightMap",
    "mnuSpecialSaveMapBitmap", "mnuSpecialCreateHighQualityMini", "mnuMapResize", "mnuMapCompress",
    "mnuMapSettings", "mnuSectionsImportBMP", "mnuSectionsExportBMP", "mnuSectionsEdit",
    "mnuSectionsExport", "mnuSectionsSetHeightOffset", "mnuSectionsExportGroup",
    "mnuSectionsImportTileset", "mnuFeaturesFill", "mnuFeaturesCustomFill", "mnuFeaturesRemove",
    "mnuFeaturesClearRegion", "mnuFeaturesLoad" };
// Every entry here is also in SwitchedItems: after EnableInterface(false), EnableBaseInterface
// switches just these back on.
const char* const BaseItems[] = { "mnuFileNew", "mnuFileOpen", "mnuSectionsImportBMP",
    "mnuSectionsExportBMP", "mnuSectionsEdit", "mnuSectionsExport", "mnuSectionsSetHeightOffset",
    "mnuSectionsExportGroup", "mnuSectionsImportTileset", "mnuFeaturesLoad",
    "mnuFeaturesCustomFill" };
// Positions out of the 1 to 26 that EnableInterface switches; these stay usable without a map.
constexpr int BaseToolbarPositions[] = { 2, 3, 5, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 };

// Panels 6, 7 and 8 are rewritten whenever asked for, without comparing.
void writeMapPanels(int16_t Which)
{
    const classTAMap* map = currentDocument();
    if (!map)
        return;
    // The texts come in panel order, so panel p takes texts[p - 6]: Which -1 writes all three,
    // Which 7 writes only panel 7, and any other value writes none.
    const std::array<QString, 3> texts = MapStatusTexts(*map);
    for (int panel = 6; panel <= 8; ++panel) {
        if (Which == -1 || Which == panel)
            MainWindow->StatusPanels[size_t(panel)]->setText(texts[size_t(panel - 6)]);
    }
}

void setPanel(QLabel* panel, const QString& text)
{
    // The text is set only when it differs, so an update with the same values leaves the label
    // untouched.
    if (panel->text() != text)
        panel->setText(text);
}

} // namespace

// A null from here makes a command do nothing both without a map and while an operation runs.
classTAMap* commandDocument() { return ui::OperationRunning() ? nullptr : currentDocument(); }

void SwitchCommand(QAction* item, bool on)
{
    if (!item)
        return;
    // The state is kept in a property beside the enabled flag, so CommandSwitchedOn reads what the
    // interface gave the command, apart from isEnabled.
    item->setProperty("switchedOn", on);
    item->setEnabled(on);
}

bool CommandSwitchedOn(const QAction* item)
{
    // A null item, or one never switched, counts as off.
    return item && item->property("switchedOn").toBool();
}

bool ConfirmFillMap(bool Ready, const QString& Missing)
{
    const QString title = QStringLiteral("Fill");
    // Without Ready the user only sees Missing and the fill is refused without a question.
    if (!Ready) {
        ui::MsgBox(Missing, ui::vbInformation, title);
        return false;
    }
    // No is the default: one Enter keeps the map.
    return ui::MsgBox(QStringLiteral(
                          "This action with overwrite the entire map.  Do you want to continue?"),
               ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, title)
        == ui::vbYes;
}

void EnableInterface(bool Enabled)
{
    // The flag is recorded before the window check, so it holds even when there is no main window
    // yet.
    InterfaceEnabled = Enabled;
    if (!MainWindow)
        return;
    // The toolbox and canvas follow Enabled, then every switched menu item and toolbar positions 1
    // to 26.
    MainWindow->PicToolbox->setEnabled(Enabled);
    MainWindow->Canvas->setEnabled(Enabled);
    for (const char* name : SwitchedItems)
        SwitchCommand(MainWindow->action(name), Enabled);
    for (int position = 1; position <= 26; ++position)
        SwitchCommand(MainWindow->ToolbarButton(position), Enabled);
}

void EnableBaseInterface()
{
    if (!MainWindow)
        return;
    for (const char* name : BaseItems)
        SwitchCommand(MainWindow->action(name), true);
    // The toolbox comes back here, but the canvas stays as EnableInterface left it.
    MainWindow->PicToolbox->setEnabled(true);
    for (int position : BaseToolbarPositions)
        SwitchCommand(MainWindow->ToolbarButton(position), true);
}

void ShowToolbox(bool Visible)
{
    MainWindow->PicToolbox->setVisible(Visible);
    MainWindow->PicToolSize->setVisible(Visible);
    // The window is laid out again after the toolbox and tool-size pictures change visibility.
    MainWindow->Form_Resize();
}

void ShowToolPalette()
{
    FrmQuorvane& w = *MainWindow;
    // Only the palette that matches ToolType is shown; a tool matching none of the five hides all
    // of them.
    w.PicSectionPalette->setVisible(ToolType == Tool::Sections);
    w.PicFeaturePalette->setVisible(ToolType == Tool::Features);
    w.PicHeightPalette->setVisible(ToolType == Tool::Height);
    w.PicSpecial->setVisible(ToolType == Tool::Special);
    w.PicTilePalette->setVisible(ToolType == Tool::Tiles);
}

void InitializeInterface()
{
    // A 5 twip margin, no drag running and grey 0x808080 as the drag colour.
    SplitterMargin = 5;
    SplitterDragX = NotDragging;
    SplitterDragColor = 0x808080;
    // The toolbars' tool buttons are flat already.
    EnableInterface(false);
    EnableBaseInterface();
    UpdateStatusBar(-1, 0, 0, 0, 0, 0, QString());
    UpdateCaption();
}

// Slot 3 gives the key "t3".
QString TabKey(int32_t Index) { return "t" + QString::number(Index); }

int32_t TabKeyIndex(const QString& Key)
{
    // An empty key reads as slot 0.
    if (Key.isEmpty())
        return 0;
    // The first character is dropped and the rest read as a number rounded half to even, so "t3"
    // gives 3.
    const int64_t value = text::roundHalfEven(text::leadingNumber(text::toCp1252(Key.mid(1))));
    // A value outside the int32 range also reads as slot 0.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(value);
}

QString MapTabCaption(int32_t Index, const QString& MapFilename, const QString& OfArchive)
{
    // The false flag, where MapTitle passes true, asks shownMapName for the tab's short form
    // instead of the whole path.
    return shownMapName(Index, MapFilename, OfArchive, false);
}

QString MapTitle(int32_t Current, const QString& MapFilename, const QString& OfArchive)
{
    // Below 0 there is no map, so the title is the program name alone.
    if (Current < 0)
        return "Quorvane";
    return "Quorvane - " + shownMapName(Current, MapFilename, OfArchive, true);
}

void RefreshInterface()
{
    if (!MainWindow)
        return;
    FrmQuorvane& w = *MainWindow;
    if (AnyMapLoaded()) {
        EnableInterface(true);
        // The map's view is drawn again with its scroll bars and sea level; the minimap
        // window follows.
        RefreshCurrentMapView();
        // The minimap window is sized again whenever it is wanted, but shown, with its view shape,
        // only when it is not visible yet.
        if (ShowMinimap) {
            ResizeMinimapWindow();
            if (!w.MiniMapWindow->isVisible()) {
                w.MiniMapWindow->show();
                showMinimapViewShape(true);
            }
        }
        // The main window keeps the focus after the minimap window appeared.
        if (w.isVisible()) {
            w.raise();
            w.activateWindow();
        }
    } else {
        // Without a map every picture is cleared and the scroll bars and the minimap are hidden;
        // then only the base set comes back and the window is laid out again.
        w.PicTilePalette->Cls();
        w.ScrollTiles->hide();
        w.Canvas->Cls();
        HideCanvasShapes();
        w.MiniMapWindow->PicMiniMap->Cls();
        showMinimapViewShape(false);
        w.MiniMapWindow->hide();
        w.CanvasHScroll->hide();
        w.CanvasVScroll->hide();
        w.PicScroll->hide();
        EnableInterface(false);
        EnableBaseInterface();
        w.Form_Resize();
        w.PicSeaLevel->Cls();
        // Signals are blocked so that resetting the slider to 0 does not act as a move by the
        // user.
        const QSignalBlocker quiet(w.SliderSeaLevel);
        w.SliderSeaLevel->setValue(0);
    }
    // The caption and the status bar are refreshed in both cases; Which -1 rewrites all the map
    // panels.
    UpdateCaption();
    UpdateStatusBar(-1, 0, 0, 0, 0, 0, QString());
}

void RefreshMapTabs()
{
    if (!MainWindow)
        return;
    TabStrip* tabs = MainWindow->TabMaps;
    // The strip is rebuilt from scratch with one tab per loaded slot, keyed by slot number, so an
    // empty slot leaves no tab and the other keys still name their own slots.
    tabs->Clear();
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (Maps[i] && Maps[i]->MapLoaded)
            tabs->Add(TabKey(int32_t(i)), shownMapName(int32_t(i), *Maps[i], false));
    }
    // With CurrentMap below 0 no tab is selected.
    if (CurrentMap >= 0)
        tabs->SelectKey(TabKey(CurrentMap));
    MainWindow->Form_Resize();
}

void UpdateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight, int32_t SelWidth,
    int32_t SelHeight, const QString& ItemName)
{
    if (!MainWindow)
        return;
    const auto& panels = MainWindow->StatusPanels;
    // Panel 1 goes back to "Ready" on every update.
    setPanel(panels[1], "Ready");
    if (!AnyMapLoaded()) {
        // Without a map panels 2 to 8 are hidden, all but panel 5.
        for (int i = 2; i <= 8; ++i)
            panels[size_t(i)]->setVisible(i == 5);
        return;
    }
    for (int i = 2; i <= 8; ++i) {
        // Hidden panels come back once a map is loaded, except panel 4 while there is no item
        // name.
        if (panels[size_t(i)]->isHidden() && !(i == 4 && ItemName.isEmpty()))
            panels[size_t(i)]->show();
    }
    setPanel(panels[2], QString("x: %1, y: %2, h: %3 ").arg(PosX).arg(PosY).arg(PosHeight));
    setPanel(panels[3], QString("(%1, %2) ").arg(SelWidth).arg(SelHeight));
    const QString item = ItemName + " ";
    if (panels[4]->text() != item) {
        panels[4]->setText(item);
        // Panel 4 is checked only when its text changes, and is hidden again when the item name
        // becomes empty.
        if (ItemName.isEmpty())
            panels[4]->hide();
    }
    writeMapPanels(Which);
    // The zeros of a refresh give way to the cell under the pointer as the map now stands.
    if (Which == -1)
        MainWindow->refreshReadOutLater();
}

std::array<QString, 3> MapStatusTexts(const classTAMap& map)
{
    // The default QLocale formats each size with one decimal and the user's decimal separator: 2.5
    // shows as "2.5mb" or "2,5mb".
    const QLocale locale;
    return { QString("%1 x %2 ").arg(map.WidthUnit()).arg(map.HeightUnit()),
        "Textures: " + locale.toString(double(map.MapTextureSize()), 'f', 1) + "mb ",
        "Map: " + locale.toString(double(map.MapFileSize()), 'f', 1) + "mb " };
}

void UpdateCaption()
{
    if (!MainWindow)
        return;
    const classTAMap* map = currentDocument();
    // Without a current map the title is built from CurrentMap and an empty file name.
    MainWindow->setWindowTitle(map
            ? MapTitle(CurrentMap, QString::fromStdString(map->MapFilename), mapOfArchive(*map))
            : MapTitle(CurrentMap, QString()));
}

void ResizeMinimapWindow()
{
    // Nothing happens while the minimap is off or there is no main window.
    if (!ShowMinimap || !MainWindow)
        return;
    FrmMiniMap& minimap = *MainWindow->MiniMapWindow;
    // Loading the window sizes it again from within.
    if (!minimap.isLoaded()) {
        minimap.Form_Load();
        return;
    }
    // The picture takes MiniSize x MiniSize; the window system adds its own title bar.
    minimap.setPictureSize(MiniSize);
    // The current map redraws its minimap at the new size.
    if (classTAMap* map = currentDocument())
        map->MiniMapRefresh();
}

void CheckMinimapSizeMenu()
{
    if (!MainWindow)
        return;
    const struct
    {
        const char* name;
        int16_t size;
    } items[] = { { "mnuViewMiniMapSizeLarge", 256 }, { "mnuViewMiniMapSizeMedium", 128 },
        { "mnuViewMiniMapSizeSmall", 64 }, { "mnuViewMinimapSizeHuge", 512 } };
    // All four size items are unchecked first and then the one that matches MiniSize is checked; a
    // MiniSize other than 64, 128, 256 or 512 leaves none checked.
    for (const auto& item : items)
        MainWindow->action(item.name)->setChecked(false);
    for (const auto& item : items) {
        if (item.size == MiniSize)
            MainWindow->action(item.name)->setChecked(true);
    }
}

void TabMaps_Click()
{
    if (!MainWindow)
        return;
    // No selected tab (the strip being emptied) selects no map.
    const QString key = MainWindow->TabMaps->selectedKey();
    if (key.isEmpty())
        return;
    // The key names the slot, so "t2" makes map 2 current, and the whole interface is then
    // refreshed for it.
    CurrentMap = TabKeyIndex(key);
    RefreshInterface();
}
