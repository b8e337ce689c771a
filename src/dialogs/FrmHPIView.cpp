// The archive map picker: lists the maps inside a game archive and opens the one picked.
#include "dialogs/FrmHPIView.h"

#include "document/modTAMap.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A close button in the title bar and a fixed size.
constexpr Qt::WindowFlags PickerFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The member path as the archive holds it, kept with its list entry.
constexpr int MemberRole = Qt::UserRole;

} // namespace

// The QPointer turns null once the picker is deleted, so the next call builds a new one instead of
// handing back a dangling reference.
FrmHPIView& FrmHPIView::instance()
{
    // Owned by the main window while loaded, so it can go with it; made again when needed.
    static QPointer<FrmHPIView> window;
    if (!window)
        window = new FrmHPIView();
    return *window;
}

FrmHPIView::FrmHPIView(QWidget* parent)
    : ArchiveDialog(parent, PickerFlags)
{
    setObjectName("FrmHPIView");
    setWindowTitle("Load from HPI");
    // Modeless: the main window stays usable while the list is shown.
    setModal(false);

    Label1 = new QLabel("Select a map to load", this);
    Label1->setObjectName("Label1");
    LstHPI = new QListWidget(this);
    LstHPI->setObjectName("LstHPI");
    LstHPI->setSelectionMode(QAbstractItemView::SingleSelection);
    CmdOK = new QPushButton("OK", this);
    CmdOK->setObjectName("CmdOK");
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton("Cancel", this);
    CmdCancel->setObjectName("CmdCancel");
    CmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LstHPI);
    layout->addLayout(buttons);
    setFixedSize(320, 240);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    // A double-click on a map opens it, as OK does.
    connect(LstHPI, &QListWidget::itemDoubleClicked, this, [this] { CmdOK_Click(); });
}

// Nothing is shown when beginShow refuses or loading ends the picker. Otherwise it is centred on
// the primary screen, when there is one, and brought to the front.
void FrmHPIView::Show(QWidget* owner)
{
    if (!beginShow(owner) || !Form_Load())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::show();
    raise();
    activateWindow();
}

// The buttons are enabled again because CmdOK_Click disables them and the same picker is reused
// for the next archive. The window title becomes the archive's file name.
bool FrmHPIView::Form_Load()
{
    CmdOK->setEnabled(true);
    CmdCancel->setEnabled(true);
    if (!startLoading() || !openArchive(QStringLiteral("Load HPI")))
        return false;
    setWindowTitle(QString::fromStdString(HPIFilename));
    FillList();
    // The picker was closed while its list was being filled.
    if (!mLoaded)
        return false;
    if (LstHPI->count() == 0) {
        ui::MsgBox(QStringLiteral("There were no maps found in the HPI file you selected."),
            ui::vbInformation, QStringLiteral("Load HPI"));
        Form_Unload();
        return false;
    }
    LstHPI->setCurrentRow(0);
    // A lone map opens at once through CmdOK_Click, which closes the picker, so Show does not show
    // it.
    if (LstHPI->count() == 1)
        CmdOK_Click();
    return mLoaded;
}

// Only members ending in "tnt", in any case, are listed. The list shows the name converted from
// CP1252 and keeps the raw bytes in MemberRole, so OpenMap gets the member name as the archive
// holds it.
void FrmHPIView::addMember(const std::string& member)
{
    if (!text::endsWithIgnoreCase(member, "tnt"))
        return;
    auto* item = new QListWidgetItem(text::fromCp1252(member), LstHPI);
    item->setData(MemberRole, QByteArray::fromStdString(member));
}

void FrmHPIView::CmdOK_Click()
{
    // Ignored once the picker is unloaded or while a long operation runs.
    if (!mLoaded || ui::OperationRunning())
        return;
    const QList<QListWidgetItem*> selected = LstHPI->selectedItems();
    if (selected.isEmpty())
        return;
    // Disabled while the map opens, so a second click cannot start another open.
    CmdOK->setEnabled(false);
    CmdCancel->setEnabled(false);
    const std::string member = selected.first()->data(MemberRole).toByteArray().toStdString();
    // The map is read through the archive handle the picker still holds. On success the interface
    // is refreshed, otherwise the error is shown; either way the picker closes.
    const MapOpened opened = OpenMap(member, HPIHandle, HPIFilename);
    if (opened)
        ui::window().refreshInterface();
    else
        ShowMapLoadError(opened.Error);
    Form_Unload();
}
