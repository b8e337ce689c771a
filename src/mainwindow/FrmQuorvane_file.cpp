// The File menu: new map, open, save, save as, export, close and close all.
#include "mainwindow/FrmQuorvane.h"

#include "dialogs/FrmHPIView.h"
#include "dialogs/FrmNew.h"
#include "dialogs/FrmSaveChanges.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "mainwindow/long_command.h"
#include "mainwindow/modInterface.h"
#include "platform/paths.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <optional>

QString InitFileOpenDir;
QString InitFileSaveDir;

namespace {

// The window's one file dialog keeps the filter position chosen last, as each command leaves
// it; a filter with fewer entries starts at its first.
int commonDialogFilterIndex = 1;

struct DialogAnswer
{
    QString FileName;
    int FilterIndex = 1;
};

std::optional<DialogAnswer> showCommonDialog(bool save, ui::FileDialogRequest request)
{
    const int entries = int(request.Filter.count('|') + 1) / 2;
    request.FilterIndex = commonDialogFilterIndex <= entries ? commonDialogFilterIndex : 1;
    const ui::FileDialogResult result = save ? ui::ShowSave(request) : ui::ShowOpen(request);
    if (!result.Accepted || result.FileName.isEmpty())
        return std::nullopt;
    commonDialogFilterIndex = result.FilterIndex;
    return DialogAnswer { result.FileName, result.FilterIndex };
}

// When the archive map picker goes away without opening a map (cancelled, or the map could
// not be read), the maps still open get their commands back.
class PickerWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            QTimer::singleShot(0, this, [] {
                if (AnyMapLoaded() && !InterfaceEnabled && !ui::OperationRunning()
                    && !FrmHPIView::instance().isLoaded())
                    RefreshInterface();
            });
        return QObject::eventFilter(watched, event);
    }
};

void watchPicker(FrmHPIView& picker)
{
    static PickerWatcher* watcher = nullptr;
    if (watcher)
        return;
    watcher = new PickerWatcher(&picker);
    picker.installEventFilter(watcher);
}

} // namespace

void resetFileCommandGlobals()
{
    InitFileOpenDir.clear();
    InitFileSaveDir.clear();
    commonDialogFilterIndex = 1;
}

void FrmQuorvane::connectFileCommands()
{
    connectCommands({
        { "mnuFileNew", &FrmQuorvane::mnuFileNew_Click },
        { "mnuFileOpen", &FrmQuorvane::mnuFileOpen_Click },
        { "mnuFileExportMap", &FrmQuorvane::mnuFileExportMap_Click },
        { "mnuFileClose", &FrmQuorvane::mnuFileClose_Click },
        { "mnuFileCloseAll", &FrmQuorvane::mnuFileCloseAll_Click },
    });
    connect(action("mnuFileSave"), &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(action("mnuFileSaveAs"), &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
}

void FrmQuorvane::mnuFileNew_Click()
{
    if (!ui::OperationRunning())
        FrmNew::Show(this);
}

void FrmQuorvane::mnuFileOpen_Click()
{
    if (ui::OperationRunning())
        return;
    ui::FileDialogRequest request;
    request.Filter = "TA Maps|*.tnt; *.ufo; *.hpi; *.ccx; *.gpf; *.gp3";
    // Until a map was opened from somewhere, the maps are where the game is.
    request.InitDir = InitFileOpenDir.isEmpty() ? gameFolder() : InitFileOpenDir;
    {
        LongCommand command(LongCommand::End::BaseCommands);
        if (const std::optional<DialogAnswer> chosen = showCommonDialog(false, request)) {
            InitFileOpenDir = paths::folderOf(chosen->FileName);
            command.start("Loading map...");
            openChosenFile(chosen->FileName);
        }
    }
    // The maps still open keep their commands, unless the picker is still choosing.
    if (AnyMapLoaded() && !FrmHPIView::instance().isLoaded())
        RefreshInterface();
    ui::SetBusy(false);
}

void FrmQuorvane::openChosenFile(const QString& path)
{
    if (path.right(3).toLower() != "tnt") {
        FrmHPIView& picker = FrmHPIView::instance();
        watchPicker(picker);
        picker.HPIFilename = path.toStdString();
        picker.Show(this);
        return;
    }
    const MapOpened opened = OpenMap(path.toStdString(), -1, std::string());
    if (opened)
        RefreshInterface();
    else
        ShowMapLoadError(opened.Error);
}

bool FrmQuorvane::mnuFileSave_Click()
{
    const classTAMap* map = currentDocument();
    if (!map || ui::OperationRunning())
        return false;
    if (map->MapFilename.empty())
        return mnuFileSaveAs_Click();
    // A map read from a file whose name no archive can have, or saved under its own name over
    // an archive it was never read from that the user keeps: another name is chosen instead.
    if (const auto problem = classTAMap::archiveNameProblem(map->MapFilename)) {
        ui::MsgBox(*problem, ui::vbExclamation, QStringLiteral("Save Map"));
        return mnuFileSaveAs_Click();
    }
    if (!map->mayReplaceOtherArchive())
        return mnuFileSaveAs_Click();
    LongCommand command("Saving map...");
    // Saved under its own name as Save As saves a name chosen, so the question is not asked
    // twice.
    return SaveCurrentMap(map->MapFilename + ".ufo", map->PackMethod);
}

bool FrmQuorvane::mnuFileSaveAs_Click()
{
    const classTAMap* map = currentDocument();
    if (!map || ui::OperationRunning())
        return false;
    ui::FileDialogRequest request;
    request.Filter = "TA:CC map|*.ufo|TA map|*.ufo";
    request.FileName = QString::fromStdString(map->MapFilename);
    request.InitDir = InitFileSaveDir;
    for (;;) {
        const std::optional<DialogAnswer> chosen = showCommonDialog(true, request);
        if (!chosen)
            return false;
        if (saveAsNameTaken(chosen->FileName)) {
            InitFileSaveDir = paths::folderOf(chosen->FileName);
            LongCommand command("Saving map...");
            const int16_t method = chosen->FilterIndex == 1 ? 2 : 1;
            return SaveCurrentMap(chosen->FileName.toStdString(), method);
        }
        // Refused, or the archive kept: the dialog comes back holding the name typed.
        request = ui::HoldingTyped(request, chosen->FileName);
    }
}

bool FrmQuorvane::saveAsNameTaken(const QString& typed)
{
    const std::string mapName = SaveAsMapName(typed.toStdString());
    if (const auto problem
        = classTAMap::archiveNameProblem(mapName, paths::typedName(typed, ".ufo"))) {
        ui::MsgBox(*problem, ui::vbExclamation, QStringLiteral("Save Map"));
        return false;
    }
    // The dialog asked about the name typed; the archive written may be another file.
    const std::string written = classTAMap::archivePath(mapName);
    return ui::MayReplace(typed, QString::fromStdString(written), "Save Map As");
}

void FrmQuorvane::mnuFileExportMap_Click()
{
    if (!currentDocument() || ui::OperationRunning())
        return;
    ui::FileDialogRequest request;
    request.Filter = "TNT map (*.tnt)|*.tnt";
    // Where the last exported map went, else the game's folder; Save As keeps a folder of its
    // own.
    request.InitDir = ui::ExportStartFolder(ui::MapExport);
    // The question is about the map file written, which need not be the one typed.
    request.OverwritePrompt = false;
    QString path;
    while (path.isEmpty()) {
        const std::optional<DialogAnswer> chosen = showCommonDialog(true, request);
        if (!chosen)
            return;
        // "<name>.tnt", beside its "<name>.ota", so that it opens again as a map.
        path = ui::ExportTarget(chosen->FileName, ui::MapExport, "Export Map");
        request = ui::HoldingTyped(request, chosen->FileName);
    }
    // The dialog let events run; the map may have gone meanwhile.
    classTAMap* map = currentDocument();
    if (!map)
        return;
    LongCommand command("Saving map...");
    ui::BusyPointer busy;
    map->SaveTNT(path.toStdString());
}

int16_t FrmQuorvane::askSaveChanges(int32_t MapIndex)
{
    return FrmSaveChanges::Ask(this, MapIndex, Flag, [this] { return mnuFileSave_Click(); });
}

void FrmQuorvane::mnuFileClose_Click()
{
    if (CurrentMap < 0 || ui::OperationRunning())
        return;
    // The map asked about is the one closed; the prompt is modal, so it stays current.
    const int32_t asked = CurrentMap;
    if (askSaveChanges(asked) == -1)
        CloseMap(int16_t(asked));
}

void FrmQuorvane::mnuFileCloseAll_Click()
{
    if (ui::OperationRunning())
        return;
    if (askSaveChanges(-1) != -1) {
        ui::SetBusy(false);
        return;
    }
    ui::BusyPointer busy;
    const size_t slotCount = Maps.size();
    for (size_t i = 0; i < slotCount; ++i)
        CloseMap(int16_t(i));
}
