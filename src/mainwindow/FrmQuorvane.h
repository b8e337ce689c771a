// The editor's main window: start-up, shut-down and the place every command starts from.
#pragma once

#include "platform/ui/settings.h"
#include "platform/ui/window.h"

#include <QHash>
#include <QMainWindow>
#include <QPointF>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class FrmMiniMap;
class LineControl;
class MainWindowSeam;
class PictureBox;
class NumberBox;
class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolBar;
class ScrollBar;
class Slider;
class TabStrip;
class UpDown;

// The main window's keys, read once at the end of start-up and written at exit. The place, size
// and state numbers default to what the window holds before they are read, and a stored 0 (or
// a number beyond 32 bits) changes nothing.
namespace main_window_settings {
// The window's place and size in twips, and its state: 0 normal, 1 minimised, 2 maximised.
inline constexpr ui::NumberSetting Left { "Startup", "Left" };
inline constexpr ui::NumberSetting Top { "Startup", "Top" };
inline constexpr ui::NumberSetting Width { "Startup", "Width" };
inline constexpr ui::NumberSetting Height { "Startup", "Height" };
inline constexpr ui::NumberSetting WindowState { "Startup", "WindowState" };
// The splitter bar's left edge in twips.
inline constexpr ui::NumberSetting SliderLeft { "Startup", "SliderLeft" };
// The status bar shown; only 1 shows it.
inline constexpr ui::FlagSetting Status { "Startup", "Status", true };
// MiniSize: one of the menu's four sizes, anything else keeps the size.
inline constexpr ui::NumberSetting Minisize { "Startup", "Minisize" };
// Feature images kept once loaded (RetainFeatures).
inline constexpr ui::FlagSetting KeepFeatureImages { "Options", "RetainFeatures", false };
inline constexpr ui::FlagSetting HeightSwitchColors { "Options", "HeightSwitchColors", false };
// The user's extra game folders, TADirectories from entry 2 on: "Startup0", "Startup1", ...
inline constexpr ui::TextSettingList GameFolders { "Locations", "Startup" };
// The folders the Open and the Save As dialogs last chose (InitFileOpenDir, InitFileSaveDir);
// the exports keep theirs in the keys of platform/ui/file_prompts.h.
inline constexpr ui::TextSetting OpenFolder { "Locations", "InitFileOpenDir" };
inline constexpr ui::TextSetting SaveFolder { "Locations", "InitFileSaveDir" };
} // namespace main_window_settings

class FrmQuorvane : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmQuorvane(QWidget* parent = nullptr);
    ~FrmQuorvane() override;

    // Answer of the save-changes prompt: 0 while waiting, -1 go on, anything else cancel.
    int16_t Flag = 0;
    // Open the command-line file without building the libraries.
    bool QuickLoad = false;

    // In FrmQuorvane.cpp; SettingsLoad and SettingsSave in FrmQuorvane_settings.cpp,
    // Form_Resize in FrmQuorvane_layout.cpp.
    // The whole start-up: Initialize, the libraries or the quick load, the window, the command.
    // False when the program cannot run and must end (nothing has been stored then).
    bool Load();
    bool Initialize();
    void InitializeCommands();
    void InitializePalette();
    void InitializeTools();
    // False, after telling the user, when a drawing surface could not be made.
    bool InitializeGraphics();
    void InitializeHeightPalette();
    void SettingsLoad();
    void SettingsSave();
    void DoCommands();
    // Says once, in the status bar and a message, when no folder to find the game's archives
    // in was found, or only the sample game folder that stands in for it, and how to point the
    // editor at the game.
    void TellMissingGameFolder();
    // The start folder of the first Open dialog: the game's folder, when it was found.
    static QString gameFolder();
    // Lays the window out from its size, the toolbox, the status bar and the open maps.
    void Form_Resize();

    // In FrmQuorvane_file.cpp; mnuFileExit_Click in FrmQuorvane.cpp.
    // The File menu. Save is also run by the save-changes prompt for each map to save; Save and
    // Save As say whether the map was saved (false when cancelled, refused or failed).
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFileExportMap_Click();
    void mnuFileClose_Click();
    void mnuFileCloseAll_Click();
    void mnuFileExit_Click();
    // Opens a chosen map file, or shows the archive map picker for a chosen archive.
    void openChosenFile(const QString& path);
    // Whether Save As may write the map under typed, the name chosen in its dialog: false when
    // the name is refused (the user is told why) or the user keeps the archive it would replace.
    static bool saveAsNameTaken(const QString& typed);

    // In FrmQuorvane_edit.cpp.
    // The Edit and Map menus, on the current map; nothing without one. The four minimap
    // commands are run by the minimap's pop-up menu too.
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditClear_Click();
    void mnuEditDeselect_Click();
    void mnuEditSelectAll_Click();
    void mnuEditFillMap_Click();
    void mnuEditCopyRegion_Click();
    void mnuViewRedrawMiniMap_Click();
    void mnuSpecialCreateHighQualityMini_Click();
    void mnuSpecialImportMinimap_Click();
    void mnuSpecialExportMinimap_Click();
    void mnuSpecialImportHeightMap_Click();
    void mnuMapExportHeightMap_Click();
    void mnuSpecialSaveMapBitmap_Click();
    // In FrmQuorvane_sections.cpp.
    // The Sections and Features menus. Export BMP is run by the section palette's pop-up menu
    // too.
    void mnuSectionsExportBMP_Click();
    void mnuSectionsSetHeightOffset_Click();
    void mnuFeaturesFill_Click();
    void mnuFeaturesClearRegion_Click();
    void mnuFeaturesRemove_Click();

    // In FrmQuorvane_canvas.cpp.
    // The canvas scroll bars' change handlers: the view follows the bars.
    void CanvasHScroll_Change();
    void CanvasVScroll_Change();

    // In FrmQuorvane_canvas_input.cpp.
    // The canvas's mouse handlers: Button the mask (1 left, 2 right, 4 middle; for a press or
    // release the button concerned), X and Y in canvas pixels as the event gives them.
    void Canvas_MouseDown(int16_t Button, double X, double Y);
    void Canvas_MouseMove(int16_t Button, double X, double Y);
    void Canvas_MouseUp(int16_t Button, double X, double Y);
    // Ends a drag or a move of the rubber band at a release: the rectangle lifted, put down or
    // its features selected.
    void endBand();
    // The status read-out and the tool cursor of the canvas point (X, Y) as the map is now,
    // after an act changed what lies there.
    void refreshReadOut(int32_t X, int32_t Y);
    // The same at the pointer, once the event being handled is over, when the pointer rests on
    // the canvas: a command that refreshed the status bar leaves the read-out of the cell under
    // the pointer, not zeros.
    void refreshReadOutLater();
    // Every command of owner's menus and toolbars is followed by refreshReadOutLater: a
    // command given by its key while the pointer rests on the canvas (Clear, Deselect, Fill
    // Map...) changes what the read-out shows. Called once the commands are connected, so the
    // refresh comes after the command.
    void followActsWithReadOut(const QObject* owner);
    // Scrolls the view while a button is held with the pointer near an edge.
    void AutoScroll_Timer();
    // One axis of an auto-scroll step in tiles: -1 within 16 pixels of the near edge, +2
    // within 32 of the far one (inner is the canvas's size), 0 elsewhere and wherever the step
    // would take the bar's value below 0 or past max.
    static int32_t AutoScrollStep(int32_t last, int32_t inner, int32_t value, int32_t max);
    // The wheel over the canvas scrolls the view through the bars: up and down, with Shift
    // across. The arrow keys scroll by a tile, Page Up and Page Down by a page.
    void Canvas_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers);
    void Canvas_ScrollKey(int key);

    // In FrmQuorvane.cpp.
    // The program's command line: the arguments after the program, joined by blanks.
    static QString commandLineOf(const QStringList& arguments);
    // The path a command line names: a closing double quote dropped, then an opening one.
    static QString commandPathOf(const QString& commandLine);
    enum class CommandKind { None, Map, Archive };
    // What the last three characters of a path, ignoring case, ask for.
    static CommandKind commandKindOf(const QString& path);
    // Replaces the program's arguments (the first is the program) for the next start-up.
    void setArguments(const QStringList& arguments) { mArguments = arguments; }
    const QString& commandFile() const { return CommandFile; }

    // The folder the palette file is read from (the program's folder).
    static QString programFolder();

    // In FrmQuorvane_menus.cpp.
    // A menu item or toolbar button by its name; null when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Toolbar positions 1..26 and toolbox positions 1..6.
    QAction* ToolbarButton(int position) const { return mToolbarButtons.at(size_t(position)); }
    QAction* ToolboxButton(int position) const { return mToolboxButtons.at(size_t(position)); }

    // A control's place in twips, as the layout keeps it for controls of the window itself.
    QRect twipsGeometry(const QWidget* control) const { return mTwips.value(control); }

    QToolBar* Toolbar = nullptr;
    QPushButton* CmdBtn = nullptr;
    PictureBox* PicToolSize = nullptr;
    PictureBox* PicToolbox = nullptr;
    QToolBar* Toolbox = nullptr;
    LineControl* ToolboxLine1 = nullptr;
    LineControl* ToolboxLine2 = nullptr;
    PictureBox* PicFeaturePalette = nullptr;
    PictureBox* PicSpecial = nullptr;
    PictureBox* PicTilePalette = nullptr;
    PictureBox* PicHeightPalette = nullptr;
    PictureBox* PicSectionPalette = nullptr;
    PictureBox* FrameFeatureOptions = nullptr;
    LineControl* FeatureLine1 = nullptr;
    LineControl* FeatureLine2 = nullptr;
    TabStrip* TabFeatureWorld = nullptr;
    PictureBox* PicFeatures = nullptr;
    TabStrip* TabFeatureCategory = nullptr;
    ScrollBar* ScrollFeatures = nullptr;
    ScrollBar* ScrollSpecial = nullptr;
    ScrollBar* ScrollTiles = nullptr;
    TabStrip* TabHeight = nullptr;
    PictureBox* PicHeightEditing = nullptr;
    TabStrip* TabSectionWorld = nullptr;
    PictureBox* PicSections = nullptr;
    TabStrip* TabSectionCategory = nullptr;
    ScrollBar* ScrollSections = nullptr;
    TabStrip* TabMaps = nullptr;
    // A CanvasPicture: the map's picture with the view's outlines over it.
    PictureBox* Canvas = nullptr;
    QTimer* AutoScroll = nullptr;
    ScrollBar* CanvasVScroll = nullptr;
    ScrollBar* CanvasHScroll = nullptr;
    PictureBox* PicScroll = nullptr;
    QStatusBar* Status = nullptr;
    // The status panels 1..8 (entry 0 unused).
    std::array<QLabel*, 9> StatusPanels {};
    // The minimap window, owned by this window for the whole run; loaded and unloaded as it is
    // shown and closed.
    FrmMiniMap* MiniMapWindow = nullptr;

    // In FrmQuorvane_menus.cpp.
    // View > Minimap: shows the minimap window or closes it.
    void mnuViewMinimap_Click();

    // The feature palette's spray options, and the hidden strips the palettes print labels on.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* TxtDensity = nullptr;
    UpDown* ScrollDensity = nullptr;
    QLineEdit* TxtRadius = nullptr;
    UpDown* ScrollRadius = nullptr;
    PictureBox* PicSectionsTemp = nullptr;
    PictureBox* PicTemp = nullptr;

    // The height palette, top to bottom.
    QLabel* LblHeightInterval = nullptr;
    QLineEdit* TxtInterval = nullptr;
    UpDown* ScrollInterval = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TxtHeightCursorSize = nullptr;
    UpDown* ScrollHeightCursorSize = nullptr;
    QLabel* Label2 = nullptr;
    Slider* SliderSeaLevel = nullptr;
    PictureBox* PicSeaLevel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblHeight = nullptr;
    Slider* ScrollHeight = nullptr;
    QRadioButton* optSolid = nullptr;
    QRadioButton* optOffset = nullptr;
    QCheckBox* ChkVoid = nullptr;
    QCheckBox* ChkAbsoluteHeight = nullptr;
    QLineEdit* txtAbsoluteHeight = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtRandomHeight = nullptr;
    QCheckBox* ChkSlope = nullptr;
    QLineEdit* TxtSlopeBase = nullptr;
    QLineEdit* TxtSlopePeak = nullptr;
    QPushButton* Command1 = nullptr;
    std::array<LineControl*, 7> HeightLines {};

    // In FrmQuorvane_palettes.cpp.
    // The start-position palette: one row per player from the scroll position down, the
    // chosen one framed.
    void DrawStartPositionPalette();
    // The tool palettes' up-downs and the density menu show the tool settings in effect.
    void showToolSettings();

protected:
    // In closeEvent in FrmQuorvane.cpp, eventFilter in FrmQuorvane_controls.cpp.
    // The Unload handler: runs the shut-down, or cancels the close.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The save-changes prompt (FrmQuorvane_file.cpp) about the map in slot MapIndex (-1: every
    // loaded map), answered in Flag and saving through Save; returns the answer.
    int16_t askSaveChanges(int32_t MapIndex);
    // Building the window: FrmQuorvane_controls.cpp, the pictures in FrmQuorvane_pictures.cpp,
    // the menus, toolbar and toolbox in FrmQuorvane_menus.cpp; each palette, menu group and the
    // help links are made and connected in their own file, as below.
    void createControls();
    void createPalettePanels();
    void createFeatureOptions();
    void createHeightEditing();
    void connectPalettes();
    void connectSectionPalette();
    void connectFeaturePalette();
    void connectHeightEditing();
    void applyToolbarPictures();
    void createCanvas();
    void createStatusBar();
    void createMenus();
    void createFileEditViewMenus();
    void createMapSectionFeatureHelpMenus();
    void createToolbar();
    void createToolbox();
    // The Help menu's web links, and their switching on by the addresses the settings hold.
    void createHelpLinks(QMenu* help);
    void refreshHelpLinks();
    void connectFileCommands();
    void connectDialogCommands();
    void connectEditMapCommands();
    void connectSectionFeatureCommands();
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    QAction* addItem(
        QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr);
    QAction* addBreak(QMenu* menu, const char* name);
    // Each named menu item runs its handler.
    void connectCommands(
        std::initializer_list<std::pair<const char*, void (FrmQuorvane::*)()>> commands);

    // In FrmQuorvane_menus.cpp.
    // Menu handlers built so far.
    void mnuViewStatusBar_Click();
    void mnuViewToolbox_Click();
    void mnuViewMiniMapSize_Click(int16_t size);
    void mnuViewGrid_Click(int index);
    void mnuFeatureDensity_Click(int index);
    // Ticks the density item of the Features menu that matches density, and no other.
    void checkDensityMenu(int density);
    void mnuMapCompress_Click();
    // In FrmQuorvane_dialogs.cpp; mnuOnline_Click in FrmQuorvane_help.cpp, the toolbar and
    // toolbox handlers in FrmQuorvane_menus.cpp.
    // The commands that open the modal dialogs.
    void mnuMapResize_Click();
    void mnuMapSettings_Click();
    void mnuViewGridCustom_Click();
    void mnuFeaturesCustomFill_Click();
    void mnuViewOptions_Click();
    void mnuHelpAbout_Click();
    // A web link of the Help menu: opens the address stored under key, if there is one.
    void mnuOnline_Click(const ui::TextSetting& key);
    void Toolbar_ButtonClick(QAction* button);
    void Toolbox_ButtonClick(QAction* button);
    // Taking the tile tool, or the default mode while it is held, puts the current map's
    // floating block of tiles down: the tool paints the map's own tiles.
    void anchorForTool();
    void viewSwitch_Click(QAction* button);
    // The toolbar's edit buttons and its two pop-up menu buttons.
    void editButton_Click(const QString& key);

    // In FrmQuorvane_layout.cpp.
    // The splitter bar's mouse handlers; x in twips from the bar's left edge.
    void PicToolSize_MouseDown(Qt::MouseButton button, double x);
    void PicToolSize_MouseMove(double x);
    void PicToolSize_MouseUp(double x);
    void moveSplitter(int left);
    // In FrmQuorvane_settings.cpp.
    // The settings' parts: the window's place and state, the extra game folders.
    void loadWindowPlace();
    void loadWindowState();
    void saveWindowPlace();
    void loadGameFolders();
    void saveGameFolders();

    // In FrmQuorvane_layout.cpp; layoutHeightEditing in FrmQuorvane_height.cpp.
    // Placing controls of the window (twips) and of pixel panels; a negative size is skipped.
    void placeTwips(QWidget* control, int left, int top, int width, int height);
    void layoutPalettePanels();
    void layoutHeightEditing();

    // In FrmQuorvane_palettes.cpp; the sea level and height editing in FrmQuorvane_height.cpp, then
    // layoutCanvas in FrmQuorvane_layout.cpp, Unload, installWindowSeam and FreeResources in
    // FrmQuorvane.cpp and the canvas in FrmQuorvane_canvas.cpp and FrmQuorvane_canvas_input.cpp.
    // The palettes' handlers.
    void TabSectionWorld_Click();
    void TabSectionCategory_Click();
    void TabFeatureWorld_Click();
    void TabFeatureCategory_Click();
    void PicSections_MouseDown(Qt::MouseButton button, QPointF pos);
    void PicFeatures_MouseDown(Qt::MouseButton button, QPointF pos);
    void PicSpecial_MouseDown(QPointF pos);
    void PicTilePalette_MouseDown(QPointF pos);
    void ScrollDensity_Change(int32_t value);
    void SliderSeaLevel_Scroll(int position);
    void SliderSeaLevel_Change(int value);
    void ScrollHeight_Click();
    void optSolid_Click();
    void optOffset_Click();
    void Command1_Click();
    // Checks a height box once its editing is over; the message, if any, is shown after the
    // focus has moved on.
    void validateHeightBox(QLineEdit* box, int limit);
    void readHeightBrush();
    void layoutCanvas();
    bool Unload();
    // Makes this window the one core code reaches (ui::window()) and connects the canvas.
    void installWindowSeam();
    void connectCanvas();
    // Shows the canvas scroll bars and the corner box as the view keeps them, and the canvas
    // pointer.
    void showCanvasScrollBars();
    void showCanvasPointer();
    void connectCanvasInput();
    void scrollToBars();
    void FreeResources();

    QWidget* mClient = nullptr;
    QHash<const QWidget*, QRect> mTwips;
    // Where the splitter was put, in twips; the layout keeps the bar within the window, so a
    // window made narrower for a while gives the place back when it widens again.
    int mSplitterLeft = 0;
    std::array<QAction*, 27> mToolbarButtons {};
    std::array<QAction*, 7> mToolboxButtons {};
    QStringList mArguments;
    // The file named on the command line, quotes removed; emptied once DoCommands has run.
    QString CommandFile;
    // The last pointer position on the canvas, in pixels.
    int32_t LastX = 0;
    int32_t LastY = 0;
    bool mReadOutPending = false;
    bool mPaletteWarned = false;
    // The section palette's row picked last.
    int16_t LastSectionRow = 0;
    bool mLoadingFeatures = false;
    NumberBox* mDensity = nullptr;
    NumberBox* mRadius = nullptr;
    NumberBox* mInterval = nullptr;
    NumberBox* mCursorSize = nullptr;
    bool mUnloaded = false;
    std::unique_ptr<MainWindowSeam> mSeam;
    ui::Window* mPreviousWindow = nullptr;

    friend class MainWindowSeam;
};

// The one main window, while it exists.
extern FrmQuorvane* MainWindow;

// Start folders of the Open dialog and of the save dialogs, ending in "/" (or empty); kept in
// the user's settings.
extern QString InitFileOpenDir;
extern QString InitFileSaveDir;
// The start folders and the file dialog's remembered filter back to program start (tests).
void resetFileCommandGlobals();
