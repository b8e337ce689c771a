// The Load Features dialog: the feature worlds of one more archive, ticked to be added to the
// feature library.
#include "dialogs/FrmLoadFeatures.h"

#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "dialogs/dialog_frame.h"
#include "features/classFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const Title = "Load Features";

void tell(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QString::fromLatin1(Title)); }

// Shared flag handed to the OperationGuard in loadFeatures; when the guard reports it was not
// entered, that call returns without touching the index or the library, and CmdOK_Click still
// closes the dialog.
bool loadingArchive = false;

} // namespace

FrmLoadFeatures& FrmLoadFeatures::instance()
{
    // Owned by the main window while loaded, so it can go with it; made again when needed.
    static QPointer<FrmLoadFeatures> window;
    // QPointer turns null once the window is destroyed, so a dialog that went with its owner is
    // made again here instead of being returned dangling.
    if (!window)
        window = new FrmLoadFeatures();
    return *window;
}

FrmLoadFeatures::FrmLoadFeatures(QWidget* parent)
    : ArchiveDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmLoadFeatures");
    setWindowTitle(Title);
    setModal(false);
    Label1 = new QLabel("Select the categories to load from this archive.", this);
    Label1->setObjectName("Label1");
    LstHPI = new QListWidget(this);
    LstHPI->setObjectName("LstHPI");
    LstHPI->setMinimumSize(260, 180);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    CmdSelectAll = dialog_frame::button(this, "CmdSelectAll", "Select All", false);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LstHPI);
    layout->addLayout(dialog_frame::buttonRow({ CmdOK, CmdSelectAll, CmdCancel }));
    dialog_frame::fixSize(this);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdSelectAll, &QPushButton::clicked, this, [this] { CmdSelectAll_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmLoadFeatures::ChooseArchive(QWidget* owner)
{
    const QString chosen = ui::AskOpenName(
        QStringLiteral("HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; "
                       "*.ufo"),
        QString::fromStdString(GetGameDirectory()));
    // An empty name means the prompt was cancelled: nothing is loaded or shown.
    if (chosen.isEmpty())
        return;
    FrmLoadFeatures& dialog = instance();
    // Show and Form_Load read the archive named in HPIFilename, so it is set before the call.
    dialog.HPIFilename = chosen.toStdString();
    dialog.Show(owner);
}

void FrmLoadFeatures::Show(QWidget* owner)
{
    // Form_Load runs only when beginShow lets the dialog open; the window is raised only when
    // loading kept it open.
    if (beginShow(owner) && Form_Load()) {
        raise();
        activateWindow();
    }
}

bool FrmLoadFeatures::Form_Load()
{
    // CmdOK_Click disables all three buttons before it closes; these two are enabled again here,
    // while OK waits until the list is filled.
    for (QPushButton* b : { CmdSelectAll, CmdCancel })
        b->setEnabled(true);
    if (!startLoading())
        return false;
    // Shown with OK disabled while the archive is read, so a half-built list cannot be confirmed.
    QDialog::show();
    ui::BusyPointer busy;
    CmdOK->setEnabled(false);
    if (!openArchive(QString::fromLatin1(Title)))
        return false;
    FillList();
    // mLoaded is false when the dialog was closed while FillList ran.
    if (!mLoaded)
        return false;
    if (LstHPI->count() == 0) {
        tell(QStringLiteral("No features were found in %1.")
                 .arg(QString::fromStdString(HPIFilename)));
        Form_Unload();
        return false;
    }
    LstHPI->setCurrentRow(0);
    // The archive is closed once its worlds are listed; OK reaches it again through the index by
    // name. A handle of 0 marks it closed.
    hpi::HPIClose(HPIHandle);
    HPIHandle = 0;
    CmdOK->setEnabled(true);
    return true;
}

void FrmLoadFeatures::addMember(const std::string& member)
{
    if (!text::startsWithIgnoreCase(member, "features\\"))
        return;
    // Drops the 9 characters of "features\": "features\Green\tree.tdf" leaves "Green\tree.tdf",
    // from which SplitFirstFolder takes the world name.
    std::string rest = member.substr(9);
    const QString world = text::fromCp1252(SplitFirstFolder(rest));
    // MatchFixedString without MatchCaseSensitive ignores case, so "green" after "Green" adds
    // nothing and the first spelling stays.
    if (!LstHPI->findItems(world, Qt::MatchFixedString).isEmpty())
        return;
    auto* item = new QListWidgetItem(world, LstHPI);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void FrmLoadFeatures::CmdSelectAll_Click()
{
    for (int i = 0; i < LstHPI->count(); ++i)
        LstHPI->item(i)->setCheckState(Qt::Checked);
}

void FrmLoadFeatures::CmdOK_Click()
{
    // While another long operation runs (a category's pictures loading, a tileset being
    // indexed) the library and the index are in use: OK waits, and the dialog stays open.
    if (!mLoaded || !CmdOK->isEnabled() || ui::OperationRunning())
        return;
    for (QPushButton* b : { CmdOK, CmdCancel, CmdSelectAll })
        b->setEnabled(false);
    // FeatureExcludes starts in its one-entry form; each unticked world's name is added in Cp1252.
    // It is reset to that form afterwards, whether or not loading threw, so later loads carry no
    // exclusions from this dialog.
    FeatureExcludes.assign(1, std::string());
    for (int i = 0; i < LstHPI->count(); ++i)
        if (LstHPI->item(i)->checkState() != Qt::Checked)
            FeatureExcludes.push_back(text::toCp1252(LstHPI->item(i)->text()));
    try {
        loadFeatures(HPIFilename);
    } catch (const std::exception&) {
        tell(QStringLiteral("There was an error loading the features of %1.")
                 .arg(QString::fromStdString(HPIFilename)));
    }
    FeatureExcludes.assign(1, std::string());
    Form_Unload();
}

void FrmLoadFeatures::loadFeatures(const std::string& archive)
{
    ui::OperationGuard running(loadingArchive);
    if (!running.entered())
        return;
    ui::BusyPointer busy;
    // The archive joins the game's ones, searched first: features of the game's archives keep
    // their pictures, and this archive's own pictures win.
    if (!HPIIndex.LoadHPIFirst(archive)) {
        // With the archive not indexed, no features are read and the tabs are not rebuilt.
        tell(openError(QString::fromStdString(archive)));
        return;
    }
    LoadArchiveFeatures(archive);
    // Rebuilt after reading so that the new worlds get tabs.
    FeatureLibrary.CreateTabs();
}
