// The File menu: new map, open, save, save as, export, close and close all.
#include "mainwindow/FrmQuorvane.h"

#include "dialogs/FrmNew.h"
#include "dialogs/FrmSaveChanges.h"
#include "document/FrmHPIView.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "mainwindow/modInterface.h"
#include "platform/paths.h"
#include "platform/text.h"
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

// The folder of a chosen file, ending in "/".
QString folderOf(const QString& path)
{
    return QString::fromStdString(
        paths::withTrailingSlash(paths::nativeFilePath(path.toStdString())));
}

// The name a file is written under: the chosen one with the extension added when it has none
// of its own.
QString withDefaultExtension(const QString& path, const QString& extension)
{
    if (QFileInfo(path).fileName().contains('.'))
        return path;
    return path + "." + extension;
}

// The save dialog asked about the name as typed; a file the extension turned it into is asked
// about here. False when the user keeps the existing file.
bool mayReplace(const QString& chosen, const QString& written, const QString& title)
{
    if (written == chosen || !QFileInfo::exists(written))
        return true;
    return ui::MsgBox(QString("%1 already exists.\nDo you want to replace it?").arg(written),
               ui::vbYesNo | ui::vbExclamation, title)
        == ui::vbYes;
}

// The name an archive save writes: the chosen path with ".ufo" unless it ends in it.
QString archiveFileOf(const QString& path)
{
    return path.endsWith(".ufo", Qt::CaseInsensitive) ? path : path + ".ufo";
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

classTAMap* currentMapDocument()
{
    if (CurrentMap < 0 || size_t(CurrentMap) >= Maps.size() || !Maps[size_t(CurrentMap)])
        return nullptr;
    return Maps[size_t(CurrentMap)].get();
}

} // namespace

void FrmQuorvane::connectFileCommands()
{
    const std::pair<const char*, void (FrmQuorvane::*)()> commands[] = {
        { "mnuFileNew", &FrmQuorvane::mnuFileNew_Click },
        { "mnuFileOpen", &FrmQuorvane::mnuFileOpen_Click },
        { "mnuFileExportMap", &FrmQuorvane::mnuFileExportMap_Click },
        { "mnuFileClose", &FrmQuorvane::mnuFileClose_Click },
        { "mnuFileCloseAll", &FrmQuorvane::mnuFileCloseAll_Click },
    };
    for (const auto& [name, handler] : commands)
        connect(action(name), &QAction::triggered, this, handler);
    connect(action("mnuFileSave"), &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(action("mnuFileSaveAs"), &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
}

void FrmQuorvane::mnuFileNew_Click()
{
    if (!ui::OperationRunning())
        FrmNew::Show();
}

void FrmQuorvane::mnuFileOpen_Click()
{
    if (ui::OperationRunning())
        return;
    ui::FileDialogRequest request;
    request.Filter = "TA Maps|*.tnt; *.ufo; *.hpi; *.ccx; *.gpf; *.gp3";
    request.InitDir = InitFileOpenDir;
    if (const std::optional<DialogAnswer> chosen = showCommonDialog(false, request)) {
        const QString path = chosen->FileName;
        InitFileOpenDir = folderOf(path);
        EnableInterface(false);
        StatusPanels[1]->setText("Loading map...");
        if (path.right(3).toLower() == "tnt") {
            if (OpenMap(path.toStdString(), -1, std::string()))
                RefreshInterface();
            else
                ui::MsgBox("There was an error loading the map file you selected.",
                    ui::vbExclamation, "Open");
        } else {
            FrmHPIView& picker = FrmHPIView::instance();
            watchPicker(picker);
            picker.HPIFilename = path.toStdString();
            picker.Show();
        }
    }
    EnableBaseInterface();
    // The maps still open keep their commands, unless the picker is still choosing.
    if (AnyMapLoaded() && !FrmHPIView::instance().isLoaded())
        RefreshInterface();
    StatusPanels[1]->setText("Ready");
    ui::SetBusy(false);
}

bool FrmQuorvane::mnuFileSave_Click()
{
    const classTAMap* map = currentMapDocument();
    if (!map || ui::OperationRunning())
        return false;
    if (map->MapFilename.empty())
        return mnuFileSaveAs_Click();
    StatusPanels[1]->setText("Saving map...");
    EnableInterface(false);
    const bool saved = SaveCurrentMap(std::string(), 2);
    EnableInterface(true);
    StatusPanels[1]->setText("Ready");
    return saved;
}

bool FrmQuorvane::mnuFileSaveAs_Click()
{
    const classTAMap* map = currentMapDocument();
    if (!map || ui::OperationRunning())
        return false;
    ui::FileDialogRequest request;
    request.Filter = "TA:CC map|*.ufo|TA map|*.ufo";
    request.FileName = QString::fromStdString(map->MapFilename);
    request.InitDir = InitFileSaveDir;
    const std::optional<DialogAnswer> chosen = showCommonDialog(true, request);
    if (!chosen || !mayReplace(chosen->FileName, archiveFileOf(chosen->FileName), "Save Map As"))
        return false;
    InitFileSaveDir = folderOf(chosen->FileName);
    StatusPanels[1]->setText("Saving map...");
    EnableInterface(false);
    const int16_t method = chosen->FilterIndex == 1 ? 2 : 1;
    const bool saved = SaveCurrentMap(chosen->FileName.toStdString(), method);
    EnableInterface(true);
    StatusPanels[1]->setText("Ready");
    return saved;
}

void FrmQuorvane::mnuFileExportMap_Click()
{
    classTAMap* map = currentMapDocument();
    if (!map || ui::OperationRunning())
        return;
    ui::FileDialogRequest request;
    request.Filter = "TNT map (*.tnt)|*.tnt";
    request.InitDir = InitFileSaveDir;
    const std::optional<DialogAnswer> chosen = showCommonDialog(true, request);
    if (!chosen)
        return;
    const QString path = withDefaultExtension(chosen->FileName, "tnt");
    if (!mayReplace(chosen->FileName, path, "Export Map"))
        return;
    StatusPanels[1]->setText("Saving map...");
    {
        ui::BusyPointer busy;
        EnableInterface(false);
        map->SaveTNT(path.toStdString());
        EnableInterface(true);
    }
    StatusPanels[1]->setText("Ready");
}

void FrmQuorvane::mnuFileClose_Click()
{
    if (CurrentMap < 0 || ui::OperationRunning())
        return;
    // The map asked about is the one closed; the prompt is modal, so it stays current.
    const int32_t asked = CurrentMap;
    if (FrmSaveChanges::Ask(asked) == -1)
        CloseMap(int16_t(asked));
}

void FrmQuorvane::mnuFileCloseAll_Click()
{
    if (ui::OperationRunning())
        return;
    if (FrmSaveChanges::Ask(-1) != -1) {
        ui::SetBusy(false);
        return;
    }
    ui::BusyPointer busy;
    const size_t slotCount = Maps.size();
    for (size_t i = 0; i < slotCount; ++i)
        CloseMap(int16_t(i));
}
