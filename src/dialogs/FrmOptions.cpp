// The options dialog: what is loaded at start-up, keeping feature images, extra game folders.
#include "dialogs/FrmOptions.h"

#include "archive_index/index_globals.h"
#include "dialogs/FrmDirectory.h"
#include "dialogs/FrmStartup.h"
#include "dialogs/dialog_frame.h"
#include "features/feature_globals.h"
#include "platform/ui/settings.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a check box with an object name, unchecked; the caller places it in a layout.
QCheckBox* tick(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Only a General tab exists; Form_Load at the end fills every control from the globals and
// settings.
FrmOptions::FrmOptions(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmOptions");
    setWindowTitle("Quorvane Options");
    auto* layout = new QVBoxLayout(this);
    TabOptions = new TabStrip(this);
    TabOptions->setObjectName("TabOptions");
    TabOptions->Add("general", "General");
    layout->addWidget(TabOptions);
    PicStartup = new QWidget(this);
    PicStartup->setObjectName("PicStartup");
    auto* panel = new QVBoxLayout(PicStartup);
    auto* general = new QGroupBox("General options", PicStartup);
    auto* ticks = new QVBoxLayout(general);
    ChkSections = tick(general, "ChkSections", "Auto-load sections on startup");
    ChkFeatures = tick(general, "ChkFeatures", "Auto-load features on startup");
    ChkRetainFeatures = tick(general, "ChkRetainFeatures", "Retain features once loaded");
    for (QCheckBox* box : { ChkSections, ChkFeatures, ChkRetainFeatures })
        ticks->addWidget(box);
    panel->addWidget(general);
    auto* locations = new QGroupBox("Startup file search locations", PicStartup);
    auto* list = new QVBoxLayout(locations);
    LstLocations = new QListWidget(locations);
    LstLocations->setObjectName("LstLocations");
    // Single selection, so Remove deletes at most one folder.
    LstLocations->setSelectionMode(QAbstractItemView::SingleSelection);
    LstLocations->setMinimumSize(340, 120);
    list->addWidget(LstLocations);
    CmdAdd = dialog_frame::button(locations, "CmdAdd", "&Add...", false);
    CmdRemove = dialog_frame::button(locations, "CmdRemove", "&Remove", false);
    list->addLayout(dialog_frame::buttonRow({ CmdAdd, CmdRemove }));
    panel->addWidget(locations);
    layout->addWidget(PicStartup);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    layout->addLayout(dialog_frame::buttonRow({ CmdOK, CmdCancel }));
    // Called after every widget is in its layout, so the fixed size fits them all.
    dialog_frame::fixSize(this);
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { CmdRemove_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    Form_Load();
}

// The dialog lives on the stack for one modal run; only CmdOK_Click accepts, so true means the
// options were applied.
bool FrmOptions::Show(QWidget* parent)
{
    FrmOptions dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

void FrmOptions::Form_Load()
{
    LstLocations->clear();
    // An empty entry names no folder: it is never listed.
    for (size_t i = 2; i < TADirectories.size(); ++i) {
        if (!TADirectories[i].empty())
            LstLocations->addItem(QString::fromStdString(TADirectories[i]));
    }
    // The check boxes are read from the stored start-up settings; the retain box comes from the
    // RetainFeatures global.
    ChkFeatures->setChecked(startup_settings::LoadFeatures.read());
    ChkSections->setChecked(startup_settings::LoadSections.read());
    ChkRetainFeatures->setChecked(RetainFeatures);
}

void FrmOptions::CmdAdd_Click()
{
    FrmDirectory::Show(this);
    // The folder is read from SelectedDirectory after FrmDirectory::Show returns; an empty value
    // adds nothing.
    if (SelectedDirectory.isEmpty())
        return;
    for (int i = 0; i < LstLocations->count(); ++i) {
        // Names are compared ignoring case, so "C:\Maps" and "c:\maps" count as the same folder
        // and the second is not added.
        if (LstLocations->item(i)->text().compare(SelectedDirectory, Qt::CaseInsensitive) == 0)
            return;
    }
    LstLocations->addItem(SelectedDirectory);
}

void FrmOptions::CmdRemove_Click()
{
    const QList<QListWidgetItem*> selected = LstLocations->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting the item also takes it out of the list widget.
    delete selected.first();
}

void FrmOptions::CmdOK_Click()
{
    // The game folder and the program's folder stay; the listed folders follow, and no empty
    // entry, so a folder added later is never cut off behind a blank one at the next start.
    TADirectories.resize(2);
    for (int i = 0; i < LstLocations->count(); ++i) {
        const QString folder = LstLocations->item(i)->text();
        if (!folder.isEmpty())
            TADirectories.push_back(folder.toStdString());
    }
    {
        // Both setting writes happen while one SettingsBatch lives; the braces end it before the
        // global is set and the dialog accepts.
        ui::SettingsBatch written;
        startup_settings::LoadFeatures.write(ChkFeatures->isChecked());
        startup_settings::LoadSections.write(ChkSections->isChecked());
    }
    // Kept only in the global; it is not written to the settings here.
    RetainFeatures = ChkRetainFeatures->isChecked();
    accept();
}

// Nothing has been written before OK, so rejecting leaves every option as it was.
void FrmOptions::CmdCancel_Click() { reject(); }
