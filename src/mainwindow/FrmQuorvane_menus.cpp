// The main window's menus, toolbar and toolbox, and the handlers of their commands.
#include "mainwindow/FrmQuorvane.h"

#include "canvas/classMinimap.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmImportBMP.h"
#include "dialogs/FrmLoadFeatures.h"
#include "dialogs/FrmSectionGroups.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/FrmPopup.h"
#include "mainwindow/modInterface.h"
#include "platform/ui/operation_guard.h"
#include "sections/section_archive_export.h"
#include "view/current_map_view.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QActionGroup>
#include <QCursor>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Does nothing while no map is open.
void refreshCurrentMinimap()
{
    if (classTAMap* map = currentDocument())
        map->MiniMapRefresh();
}

} // namespace

// Menu items and menus are found by object name among the window's children; findChild gives null
// if no name matches, and the handlers use the result unchecked, so each name they ask for must
// exist.
QAction* FrmQuorvane::action(const QString& name) const { return findChild<QAction*>(name); }
QMenu* FrmQuorvane::menu(const QString& name) const { return findChild<QMenu*>(name); }

// A null parent puts the menu on the menu bar; otherwise it becomes a submenu.
QMenu* FrmQuorvane::addMenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* added = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    added->setObjectName(name);
    return added;
}

// A null shortcut leaves the item without one.
QAction* FrmQuorvane::addItem(
    QMenu* menu, const char* name, const char* caption, const char* shortcut)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    if (shortcut)
        item->setShortcut(QKeySequence(shortcut));
    return item;
}

// Separators are named too, so they can be found like any other item.
QAction* FrmQuorvane::addBreak(QMenu* menu, const char* name)
{
    QAction* line = menu->addSeparator();
    line->setObjectName(name);
    return line;
}

// Connects each named item to a member function through a lambda; since items are looked up by
// name, they must already exist when this runs.
void FrmQuorvane::connectCommands(
    std::initializer_list<std::pair<const char*, void (FrmQuorvane::*)()>> commands)
{
    for (const auto& command : commands) {
        const auto handler = command.second;
        connect(action(command.first), &QAction::triggered, this,
            [this, handler] { (this->*handler)(); });
    }
}

// The menus are built first and connected afterwards, because the connect steps look up items by
// name.
void FrmQuorvane::createMenus()
{
    createFileEditViewMenus();
    createMapSectionFeatureHelpMenus();
    connectFileCommands();
    connectDialogCommands();
    connectEditMapCommands();
    connectSectionFeatureCommands();
}

void FrmQuorvane::createFileEditViewMenus()
{
    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    addItem(file, "mnuFileNew", "&New Map...", "Ctrl+N");
    addItem(file, "mnuFileOpen", "&Open Map...", "Ctrl+O");
    addBreak(file, "mnuFileBreak1");
    addItem(file, "mnuFileSave", "&Save Map", "Ctrl+S");
    addItem(file, "mnuFileSaveAs", "Save Map &As...");
    addItem(file, "mnuFileExportMap", "&Export Map...");
    addBreak(file, "mnuFileBreak2");
    addItem(file, "mnuFileClose", "&Close", "F5");
    addItem(file, "mnuFileCloseAll", "Clos&e All", "Ctrl+F5");
    addBreak(file, "mnuFileBreak3");
    connect(addItem(file, "mnuFileExit", "E&xit"), &QAction::triggered, this,
        [this] { mnuFileExit_Click(); });

    QMenu* edit = addMenu(nullptr, "mnuEdit", "&Edit");
    addItem(edit, "mnuEditCut", "C&ut", "Ctrl+X");
    addItem(edit, "mnuEditCopy", "&Copy", "Ctrl+C");
    addItem(edit, "mnuEditPaste", "&Paste", "Ctrl+V");
    addItem(edit, "mnuEditClear", "C&lear", "Del");
    addItem(edit, "mnuEditDeselect", "&Deselect", "Ctrl+D");
    addItem(edit, "mnuEditSelectAll", "Select &All", "Ctrl+A");
    addBreak(edit, "mnuEditBreak1");
    addItem(edit, "mnuEditFillMap", "&Fill Map", "Ctrl+F");
    addItem(edit, "mnuEditCopyRegion", "Copy &to Palette", "Ctrl+P");

    QMenu* view = addMenu(nullptr, "mnuView", "&View");
    // The status bar, toolbox and minimap items start checked; their handlers read or set the
    // check.
    QAction* status = addItem(view, "mnuViewStatusBar", "&Status Bar");
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
    QAction* toolbox = addItem(view, "mnuViewToolbox", "Tool&box", "Ctrl+T");
    toolbox->setCheckable(true);
    toolbox->setChecked(true);
    connect(toolbox, &QAction::triggered, this, [this] { mnuViewToolbox_Click(); });
    QAction* minimap = addItem(view, "mnuViewMinimap", "&Minimap", "Ctrl+M");
    minimap->setCheckable(true);
    minimap->setChecked(true);
    connect(minimap, &QAction::triggered, this, [this] { mnuViewMinimap_Click(); });
    addBreak(view, "mnuViewBreak2");

    QMenu* sizes = addMenu(view, "mnuViewMinimapSize", "M&inimap Size");
    // Minimap sizes run from 64 to 512, with Medium (128) ticked at start; each item hands its own
    // size to the handler.
    const struct
    {
        const char* name;
        const char* caption;
        int16_t size;
    } minimapSizes[] = { { "mnuViewMiniMapSizeSmall", "&Small", 64 },
        { "mnuViewMiniMapSizeMedium", "&Medium", 128 },
        { "mnuViewMiniMapSizeLarge", "&Large", 256 }, { "mnuViewMinimapSizeHuge", "&Huge", 512 } };
    for (const auto& entry : minimapSizes) {
        QAction* item = addItem(sizes, entry.name, entry.caption);
        item->setCheckable(true);
        item->setChecked(entry.size == 128);
        const int16_t size = entry.size;
        connect(item, &QAction::triggered, this, [this, size] { mnuViewMiniMapSize_Click(size); });
    }
    // The filter submenu and its unnamed items stay hidden.
    QMenu* filters = addMenu(view, "mnuViewMinimapFilters", "Minimap &Filters");
    filters->addAction("&Starting Positions");
    filters->addAction("Selected &Features");
    filters->menuAction()->setVisible(false);

    QMenu* grid = addMenu(view, "mnuViewGridSize", "&Grid Size");
    const char* gridCaptions[] = { "32 x 32", "64 x 64", "128 x 128", "256 x 256", "512 x 512" };
    // Item k sets a grid of 32 << k, so 0 gives 32 and 4 gives 512, matching the captions; the 32
    // x 32 item starts ticked.
    for (int k = 0; k < 5; ++k) {
        QAction* item = grid->addAction(gridCaptions[k]);
        item->setObjectName(QString("mnuViewGrid_%1").arg(k));
        item->setCheckable(true);
        item->setChecked(k == 0);
        connect(item, &QAction::triggered, this, [this, k] { mnuViewGrid_Click(k); });
    }
    addBreak(grid, "mnuViewGridBreak1");
    // Custom can be ticked but is not connected here; choosing a fixed grid clears its tick along
    // with the others.
    addItem(grid, "mnuViewGridCustom", "Custom...")->setCheckable(true);
    addBreak(view, "mnuViewBreak1");
    addItem(view, "mnuViewOptions", "Quorvane &Options...");
}

void FrmQuorvane::createMapSectionFeatureHelpMenus()
{
    QMenu* map = addMenu(nullptr, "mnuMap", "&Map");
    addItem(map, "mnuViewRedrawMiniMap", "Refresh &Draft Minimap", "F2");
    addItem(map, "mnuSpecialCreateHighQualityMini", "Refresh &Final Minimap", "Ctrl+F2");
    addItem(map, "mnuSpecialImportMinimap", "&Import Minimap...");
    addItem(map, "mnuSpecialExportMinimap", "&Export Minimap...");
    addBreak(map, "mnuSpecialBreak1");
    addItem(map, "mnuSpecialImportHeightMap", "Im&port Heightmap...");
    addItem(map, "mnuMapExportHeightMap", "E&xport Heightmap...");
    addBreak(map, "mnuMapBreak2");
    addItem(map, "mnuSpecialSaveMapBitmap", "Export Map as &BMP...");
    addBreak(map, "mnuMapBreak10");
    addItem(map, "mnuMapResize", "&Resize Map...");
    connect(addItem(map, "mnuMapCompress", "&Compress Map"), &QAction::triggered, this,
        [this] { mnuMapCompress_Click(); });
    addBreak(map, "mnuMapBreak1");
    QMenu* schemas = addMenu(map, "mnuMapSchemas", "Schemas");
    // The schema items are unnamed, Multiplayer (the last) is ticked, and the whole submenu is
    // hidden.
    for (const char* caption : { "&Easy", "&Medium", "&Hard", "Multi&player" })
        schemas->addAction(caption)->setCheckable(true);
    schemas->actions().back()->setChecked(true);
    schemas->menuAction()->setVisible(false);
    addItem(map, "mnuMapSettings", "Map &Settings...");

    QMenu* sections = addMenu(nullptr, "mnuSections", "&Sections");
    connect(addItem(sections, "mnuSectionsImportBMP", "&Import BMP..."), &QAction::triggered, this,
        [this] { FrmImportBMP::Show(this); });
    addItem(sections, "mnuSectionsExportBMP", "&Export BMP...");
    // Save Section is connected but hidden.
    QAction* saveSection = addItem(sections, "mnuSectionsExport", "&Save Section...");
    connect(saveSection, &QAction::triggered, this, [] { SaveSelectedSection(); });
    saveSection->setVisible(false);
    addBreak(sections, "mnuSectionsBreak1");
    addItem(sections, "mnuSectionsSetHeightOffset", "Set &Height Offset...");
    addBreak(sections, "mnuSectionsBreak2");
    connect(addItem(sections, "mnuSectionsEdit", "E&dit Section Groups..."), &QAction::triggered,
        this, [this] { FrmSectionGroups::Show(this); });
    addBreak(sections, "mnuSectionsBreak3");
    addItem(sections, "mnuSectionsImportTileset", "I&mport HPI Tileset...");
    connect(addItem(sections, "mnuSectionsExportGroup", "E&xport HPI Tileset..."),
        &QAction::triggered, this, [] { ExportSectionTileset(); });

    QMenu* features = addMenu(nullptr, "mnuFeatures", "Fea&tures");
    QMenu* density = addMenu(features, "mnuFeaturesDensity", "Feature Density");
    // Densities 1 to 10 show as 10% to 100%, with 5 (50%) ticked at start.
    for (int k = 1; k <= 10; ++k) {
        QAction* item = density->addAction(QString("%1%").arg(k * 10));
        item->setObjectName(QString("mnuFeatureDensity_%1").arg(k));
        item->setCheckable(true);
        item->setChecked(k == 5);
        connect(item, &QAction::triggered, this, [this, k] { mnuFeatureDensity_Click(k); });
    }
    addItem(features, "mnuFeaturesCustomFill", "Fill &Options...");
    addItem(features, "mnuFeaturesFill", "&Fill Selection");
    addBreak(features, "mnuFeaturesBreak1");
    addItem(features, "mnuFeaturesClearRegion", "&Clear Selection");
    addItem(features, "mnuFeaturesRemove", "Clear &All");
    addBreak(features, "mnuFeaturesBreak2");
    connect(addItem(features, "mnuFeaturesLoad", "&Load Features..."), &QAction::triggered, this,
        [this] { FrmLoadFeatures::ChooseArchive(this); });

    QMenu* help = addMenu(nullptr, "mnuHelp", "&Help");
    // The web links go at the top of Help, above the break and the About item.
    createHelpLinks(help);
    addBreak(help, "mnuOnlineBreak2");
    addItem(help, "mnuFileReportBug", "Report Quorvane &Bug...")->setVisible(false);
    addItem(help, "mnuHelpAbout", "&About Quorvane Map Editor...");
}

// Builds 26 toolbar slots in order: slot 1 is a 4-pixel gap, a null key gives a separator named
// Toolbar_n, and every other entry becomes an action named by its key with its tip as caption and
// tooltip; mToolbarButtons keeps them at indices 1 to 26.
void FrmQuorvane::createToolbar()
{
    const struct
    {
        const char* key;
        const char* tip;
    } buttons[] = { { nullptr, nullptr }, { "new", "New Map" }, { "open", "Open" },
        { "save", "Save" }, { "options", "Quorvane Options" }, { nullptr, nullptr },
        { "cut", "Cut" }, { "copy", "Copy" }, { "paste", "Paste" }, { nullptr, nullptr },
        { "compress", "Compress Map" }, { "fill", "Fill Features" }, { "map", "Map Settings" },
        { nullptr, nullptr }, { "overgrid", "View Grid" }, { "overheight", "View Heightfield" },
        { "overcontour", "View Contour Map" }, { "gridsettings", "Grid Options" },
        { "heightsettings", "Height Options" }, { nullptr, nullptr },
        { "overfeatures", "View Map Features" }, { "overstarting", "View Starting Positions" },
        { nullptr, nullptr }, { "default", "Default" }, { "region", "Selection" },
        { "regionsettings", "Selection Filters" } };
    for (int position = 1; position <= 26; ++position) {
        const auto& entry = buttons[position - 1];
        QAction* button;
        if (position == 1) {
            // A gap before the first button.
            auto* gap = new QWidget(Toolbar);
            gap->setFixedWidth(4);
            button = Toolbar->addWidget(gap);
            button->setObjectName("Toolbar_1");
        } else if (!entry.key) {
            button = Toolbar->addSeparator();
            button->setObjectName(QString("Toolbar_%1").arg(position));
        } else {
            button = Toolbar->addAction(entry.tip);
            button->setObjectName(entry.key);
            button->setToolTip(entry.tip);
        }
        mToolbarButtons[size_t(position)] = button;
    }
    // These buttons toggle; features and starting positions start on, and default and region form
    // an exclusive pair with default chosen.
    for (const char* key : { "overgrid", "overheight", "overcontour", "overfeatures",
             "overstarting", "default", "region" })
        action(key)->setCheckable(true);
    action("overfeatures")->setChecked(true);
    action("overstarting")->setChecked(true);
    auto* modes = new QActionGroup(this);
    modes->addAction(action("default"));
    modes->addAction(action("region"));
    action("default")->setChecked(true);
    // All toolbar clicks come through one signal and are told apart by the button's object name.
    connect(Toolbar, &QToolBar::actionTriggered, this,
        [this](QAction* button) { Toolbar_ButtonClick(button); });
}

// Puts a separator at index 1, then five tool buttons at 2 to 6 in an exclusive group, with
// Sections ticked at start.
void FrmQuorvane::createToolbox()
{
    const struct
    {
        const char* key;
        const char* tip;
    } buttons[] = { { "Sections", "Sections" }, { "Features", "Features" },
        { "Height", "Height Editing" }, { "Special", "Starting Positions" }, { "Tiles", "Tiles" } };
    mToolboxButtons[1] = Toolbox->addSeparator();
    mToolboxButtons[1]->setObjectName("Toolbox_1");
    auto* tools = new QActionGroup(this);
    for (int i = 0; i < 5; ++i) {
        QAction* button = Toolbox->addAction(buttons[i].key);
        button->setObjectName(buttons[i].key);
        button->setToolTip(buttons[i].tip);
        button->setCheckable(true);
        tools->addAction(button);
        mToolboxButtons[size_t(i + 2)] = button;
    }
    mToolboxButtons[2]->setChecked(true);
    connect(Toolbox, &QToolBar::actionTriggered, this,
        [this](QAction* button) { Toolbox_ButtonClick(button); });
}

// Dispatches by object name; keys not handled here go to editButton_Click, which ignores any it
// does not know.
void FrmQuorvane::Toolbar_ButtonClick(QAction* button)
{
    const QString key = button->objectName();
    if (key == "new") {
        mnuFileNew_Click();
    } else if (key == "open") {
        mnuFileOpen_Click();
    } else if (key == "save") {
        mnuFileSave_Click();
    } else if (key == "options") {
        mnuViewOptions_Click();
    } else if (key == "compress") {
        mnuMapCompress_Click();
    } else if (key == "map") {
        mnuMapSettings_Click();
    } else if (key == "overgrid" || key == "overheight" || key == "overcontour") {
        viewSwitch_Click(button);
    } else if (key == "overfeatures") {
        // The flag flips along with the button's check.
        ShowFeatures = !ShowFeatures;
    } else if (key == "overstarting") {
        ShowStartingPositions = !ShowStartingPositions;
        refreshCurrentMinimap();
    } else if (key == "default") {
        // Returning to the default cursor re-anchors the tile overlay when the tile tool is
        // active.
        Mode = CursorMode::Default;
        anchorForTool();
    } else if (key == "region") {
        Mode = CursorMode::Selection;
    } else if (key == "gridsettings") {
        menu("mnuViewGridSize")->popup(QCursor::pos());
    } else {
        editButton_Click(key);
    }
}

// Without a document to act on nothing happens; the interface is disabled while the map is
// compressed.
void FrmQuorvane::mnuMapCompress_Click()
{
    if (!commandDocument())
        return;
    EnableInterface(false);
    CompressCurrentMap();
    EnableInterface(true);
}

void FrmQuorvane::editButton_Click(const QString& key)
{
    if (key == "cut")
        mnuEditCut_Click();
    else if (key == "copy")
        mnuEditCopy_Click();
    else if (key == "paste")
        mnuEditPaste_Click();
    else if (key == "fill")
        mnuFeaturesFill_Click();
    else if (key == "heightsettings")
        FrmPopup::instance().mnuHeightSettings->popup(QCursor::pos());
    else if (key == "regionsettings")
        FrmPopup::instance().mnuRegionSettings->popup(QCursor::pos());
}

// The clicked button's check has already turned before this runs. With grid on, clicking height
// turns grid off and height on; clicking height again leaves all three off.
void FrmQuorvane::viewSwitch_Click(QAction* button)
{
    // The three views exclude each other, and all three may be off.
    for (const char* key : { "overgrid", "overheight", "overcontour" }) {
        if (action(key) != button)
            action(key)->setChecked(false);
    }
    ShowGrid = action("overgrid")->isChecked();
    ShowHeight = action("overheight")->isChecked();
    ShowContour = action("overcontour")->isChecked();
}

void FrmQuorvane::Toolbox_ButtonClick(QAction* button)
{
    static const QHash<QString, Tool> tools { { "Sections", Tool::Sections },
        { "Features", Tool::Features }, { "Height", Tool::Height }, { "Special", Tool::Special },
        { "Tiles", Tool::Tiles } };
    // An unknown object name keeps the current tool.
    ToolType = tools.value(button->objectName(), ToolType);
    anchorForTool();
    ShowToolPalette();
}

// The tile overlay is anchored only for the tile tool, with a map open and no operation running.
void FrmQuorvane::anchorForTool()
{
    classTAMap* map = currentDocument();
    if (map && ToolType == Tool::Tiles && !ui::OperationRunning())
        map->OverlayAnchorTiles();
}

void FrmQuorvane::mnuViewStatusBar_Click()
{
    // The check mark has already turned.
    Status->setVisible(action("mnuViewStatusBar")->isChecked());
    Form_Resize();
}

void FrmQuorvane::mnuViewToolbox_Click() { ShowToolbox(action("mnuViewToolbox")->isChecked()); }

// The flag is flipped here and the check set from it, so the two agree whatever the click did to
// the check.
void FrmQuorvane::mnuViewMinimap_Click()
{
    ShowMinimap = !ShowMinimap;
    action("mnuViewMinimap")->setChecked(ShowMinimap);
    if (!ShowMinimap) {
        // Unloading keeps the minimap off and the item unchecked, as the close box does.
        MiniMapWindow->close();
        return;
    }
    // The minimap window is loaded once, on its first showing.
    if (!MiniMapWindow->isLoaded())
        MiniMapWindow->Form_Load();
    MiniMapWindow->show();
    showMinimapViewShape(true);
    if (classTAMap* map = currentDocument())
        map->MiniMapRefresh();
}

// Stores the size, resizes the minimap window and moves the tick to the matching item.
void FrmQuorvane::mnuViewMiniMapSize_Click(int16_t size)
{
    MiniSize = size;
    ResizeMinimapWindow();
    CheckMinimapSizeMenu();
}

// Every item in the grid menu is unticked, Custom included, then index i gives 32 << i, so 2 gives
// 128 by 128, and its item is ticked.
void FrmQuorvane::mnuViewGrid_Click(int index)
{
    for (QAction* item : menu("mnuViewGridSize")->actions())
        item->setChecked(false);
    GridWidth = GridHeight = int16_t(32 << index);
    action(QString("mnuViewGrid_%1").arg(index))->setChecked(true);
}

void FrmQuorvane::mnuFeatureDensity_Click(int index)
{
    FeatureDensity = int16_t(index);
    // The palette's density box follows, and its change ticks the menu; a box already at the
    // density raises no change, so the menu is ticked here.
    if (ScrollDensity->value() == index)
        checkDensityMenu(index);
    else
        ScrollDensity->setValue(index);
}

// Ticks only the item for this density; a density outside 1 to 10 leaves none ticked.
void FrmQuorvane::checkDensityMenu(int density)
{
    for (int k = 1; k <= 10; ++k)
        action(QString("mnuFeatureDensity_%1").arg(k))->setChecked(k == density);
}
