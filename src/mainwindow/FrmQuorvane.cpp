// The editor's main window: start-up, shut-down and the place every command starts from.
#include "mainwindow/FrmQuorvane.h"

#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmHPIView.h"
#include "dialogs/FrmStartup.h"
#include "dialogs/FrmStartupOption.h"
#include "document/modTAMap.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/main_window_seam.h"
#include "mainwindow/modInterface.h"
#include "platform/ui/file_types.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/settings.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "view/height_colors.h"
#include "widgets/controls.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

FrmQuorvane* MainWindow = nullptr;

namespace {

// The section library's steps of the start-up and shut-down.

// The section library, empty.
void initializeSectionLibrary() { SectionLibrary.Initialize(); }
// Releases the section chosen in the section palette.
void releaseSelectedSection()
{
    SelectedSection->FreeSection();
    SelectedSection = std::make_shared<classSection>();
}

// What the user is told at start-up when the game's folder was not found, with the sample game
// folder (at folder) standing in for it or without.
QString missingGameText(bool sample, const QString& folder)
{
    const QString found = sample
        ? QStringLiteral("The game's folder was not found, so the sample game folder that "
                         "Quorvane made stands in for it (%1): a few sections and features to "
                         "try, and two maps to open.")
              .arg(folder)
        : QStringLiteral("The game's folder was not found, so maps will show no features and "
                         "there are no sections to place.");
    return found
        + QStringLiteral("\n\nTo point Quorvane at the game, set the environment variable "
                         "QUORVANE_GAME_DIR to the game's folder and start Quorvane again, or add "
                         "the folder to the startup file search locations (View > Quorvane "
                         "Options...).");
}

// Asks before the editor ends while sections, groups or categories made or renamed since the
// start are held by no archive under their names; true to end.
bool mayLoseUnexportedSections()
{
    const int32_t count = SectionLibrary.UnexportedCount();
    if (count <= 0)
        return true;
    const QString told = count == 1
        ? QStringLiteral("1 section, group or category made or renamed since Quorvane started has "
                         "not been exported, and the next start will not bring it back. Sections "
                         "> Export HPI Tileset keeps it in an archive.")
        : QStringLiteral("%1 sections, groups and categories made or renamed since Quorvane "
                         "started have not been exported, and the next start will not bring them "
                         "back. Sections > Export HPI Tileset keeps them in an archive.")
              .arg(count);
    return ui::MsgBox(told + QStringLiteral("\n\nExit anyway?"),
               ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Exit"))
        == ui::vbYes;
}

// The start-up window stays above the main window until it closes itself.
void raiseStartupWindow()
{
    if (FrmStartup* splash = FrmStartup::current())
        splash->raise();
}

} // namespace

FrmQuorvane::FrmQuorvane(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("FrmQuorvane");
    setWindowTitle("Quorvane");
    resize(1024, 768);
    // Maximised as designed, until the settings say otherwise.
    setWindowState(Qt::WindowMaximized);
    MainWindow = this;
    mArguments = QCoreApplication::arguments();
    createControls();
    createMenus();
    connectPalettes();
    followActsWithReadOut(this);
}

FrmQuorvane::~FrmQuorvane()
{
    // The seam is this window's own: it goes with the window, whoever is MainWindow now.
    if (mSeam && &ui::window() == mSeam.get())
        ui::setWindow(mPreviousWindow);
    if (MainWindow == this)
        MainWindow = nullptr;
}

void FrmQuorvane::installWindowSeam()
{
    if (!mSeam) {
        mSeam = std::make_unique<MainWindowSeam>(*this);
        connectCanvas();
    }
    if (&ui::window() != mSeam.get())
        mPreviousWindow = ui::setWindow(mSeam.get());
}

QString FrmQuorvane::programFolder() { return QCoreApplication::applicationDirPath(); }

bool FrmQuorvane::Load()
{
    if (!Initialize())
        return false;
    if (QuickLoad) {
        initializeSectionLibrary();
        FeatureLibrary.Initialize();
        SectionLibrary.CreateTabs();
        FeatureLibrary.CreateTabs();
    } else
        FrmStartup::Run(this);
    show();
    raiseStartupWindow();
    TellMissingGameFolder();
    DoCommands();
    // A map opened from the command line brings the main window forward, over it.
    raiseStartupWindow();
    return true;
}

QString FrmQuorvane::gameFolder()
{
    const QString folder
        = TADirectories.empty() ? QString() : QString::fromStdString(TADirectories[0]);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void FrmQuorvane::TellMissingGameFolder()
{
    // The user's own search folders find the archives as well.
    const bool searched = TADirectories.size() > 2
        && std::any_of(TADirectories.begin() + 2, TADirectories.end(),
            [](const std::string& folder) { return !folder.empty(); });
    const QString folder = gameFolder();
    const bool sample = isSampleGameFolder(folder.toStdString());
    if ((!folder.isEmpty() && !sample) || searched)
        return;
    StatusPanels[1]->setText(sample ? QStringLiteral("Using the sample game folder")
                                    : QStringLiteral("The game's folder was not found"));
    ui::MsgBox(missingGameText(sample, folder), sample ? ui::vbInformation : ui::vbExclamation);
}

bool FrmQuorvane::Initialize()
{
    resetFeatureLoads();
    // The libraries live for the whole run; they start empty.
    FeatureLibrary.Initialize();
    initializeSectionLibrary();
    // The map and archive types open in the editor from the file manager; failures are ignored.
    file_types::registerEditorFileTypes();
    InitializeCommands();
    InitializeMaps();
    InitializePalette();
    InitializeTools();
    if (!InitializeGraphics())
        return false;
    InitializeHeightPalette();
    InitializeInterface();
    installWindowSeam();
    SettingsLoad();
    return true;
}

QString FrmQuorvane::commandLineOf(const QStringList& arguments)
{
    return arguments.mid(1).join(' ');
}

QString FrmQuorvane::commandPathOf(const QString& commandLine)
{
    QString path = commandLine;
    if (path.endsWith('"'))
        path.chop(1);
    if (path.startsWith('"'))
        path.remove(0, 1);
    return path;
}

FrmQuorvane::CommandKind FrmQuorvane::commandKindOf(const QString& path)
{
    const QString ending = path.right(3).toLower();
    if (ending == "tnt")
        return CommandKind::Map;
    static const QStringList archives { "ufo", "hpi", "ccx", "gpf", "gp3" };
    return archives.contains(ending) ? CommandKind::Archive : CommandKind::None;
}

void FrmQuorvane::InitializeCommands()
{
    const QString commandLine = commandLineOf(mArguments);
    if (commandLine.isEmpty())
        return;
    const QString path = commandPathOf(commandLine);
    QuickLoad = FrmStartupOption::Ask(this);
    CommandFile = path;
}

void FrmQuorvane::InitializePalette()
{
    const QString path = QString::fromStdString(paletteFilePath(programFolder().toStdString()));
    size_t got = readPaletteFile(path.toStdString());
    // Without the file the editor still runs, in black; say so once.
    if (got < 2048 && !mPaletteWarned) {
        mPaletteWarned = true;
        ui::MsgBox(QString("The palette file %1 is missing or incomplete; colours will be wrong.")
                       .arg(path),
            ui::vbExclamation);
    }
}

void FrmQuorvane::InitializeTools()
{
    BlankTile.fill(255);
    AIProfiles.assign(1, std::string());
    TADirectories = { GetGameDirectory(), programFolder().toStdString() + "/" };
    MiniSize = 128;
    ShowMinimap = true;
    ResizeMinimapWindow();
    resetSelectedFeatures();
    // The filters are 16-bit flags, -1 for on.
    RegionTexturesFilter = -1;
    RegionHeightFilter = -1;
    Mode = CursorMode::Default;
    ToolType = Tool::Sections;
    FeatureFill.MinHeight = 0;
    FeatureFill.MaxHeight = 255;
    FeatureExcludes.assign(1, std::string());
    GridWidth = 32;
    GridHeight = 32;
    ShowGrid = false;
    ShowHeight = false;
    ShowContour = false;
    ShowFeatures = true;
    ShowStartingPositions = true;
    FeatureDensity = 2;
    FeatureRadius = 2;
    SelectedStartPosition = 1;
    ContourInterval = 6;
    HeightInterval = 4;
    HeightCursorSize = 1;
    for (size_t i = 1; i < StartColors.size(); ++i)
        StartColors[i] = DefaultStartColors[i];
    showToolSettings();
}

bool FrmQuorvane::InitializeGraphics()
{
    QObject* boxes[] = { Canvas, MiniMapWindow->PicMiniMap, PicSections, PicFeatures, PicSpecial,
        PicTilePalette };
    if (FastWins.size() < FastWinSizes.size())
        FastWins.resize(FastWinSizes.size());
    for (size_t i = 0; i < FastWinSizes.size(); ++i) {
        if (!FastWins[i].Initialize(FastWinSizes[i].Width, FastWinSizes[i].Height, boxes[i])) {
            ui::MsgBox(
                "The memory for the graphics window could not be allocated.  Try clearing up "
                "memory, hard drive space, or rebooting.",
                ui::vbInformation);
            return false;
        }
    }
    return true;
}

void FrmQuorvane::InitializeHeightPalette()
{
    WaterColors = DefaultWaterColors;
    LandColors = DefaultLandColors;
}

void FrmQuorvane::DoCommands()
{
    const QString file = CommandFile;
    CommandFile.clear();
    switch (commandKindOf(file)) {
    case CommandKind::Archive:
        FrmHPIView::instance().HPIFilename = file.toStdString();
        FrmHPIView::instance().Show(this);
        break;
    case CommandKind::Map: {
        const MapOpened opened = OpenMap(file.toStdString(), 0, std::string());
        if (opened)
            RefreshInterface();
        else
            ShowMapLoadError(opened.Error);
        break;
    }
    case CommandKind::None:
        break;
    }
}

void FrmQuorvane::mnuFileExit_Click() { close(); }

void FrmQuorvane::closeEvent(QCloseEvent* event)
{
    if (mUnloaded || Unload()) {
        event->accept();
        return;
    }
    event->ignore();
}

bool FrmQuorvane::Unload()
{
    // Never in the middle of writing or building a map.
    if (ui::OperationRunning())
        return false;
    if (!mayLoseUnexportedSections())
        return false;
    if (askSaveChanges(-1) != -1)
        return false;
    {
        // The minimap's keys and the main window's go to the file in one write.
        ui::SettingsBatch written;
        MiniMapWindow->Form_Unload();
        SettingsSave();
    }
    FreeResources();
    mUnloaded = true;
    // The program ends at once; the other windows are not asked.
    QCoreApplication::quit();
    return true;
}

void FrmQuorvane::FreeResources()
{
    releaseSelectedSection();
    FreeFastWins();
}
