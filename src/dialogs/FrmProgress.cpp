// The one shared progress window: a status line, a percentage bar and an optional Cancel button.
#include "dialogs/FrmProgress.h"

#include "platform/ui/ui.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Layout in twips, 15 to a pixel.
constexpr int Twips = 15;
constexpr int px(int twips) { return twips / Twips; }
constexpr int FormWidth = 3855, FormHeight = 930, CancelExtra = 475;

constexpr Qt::WindowFlags ProgressFlags
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

FrmProgress& FrmProgress::instance()
{
    // Owned by the main window while loaded, so it can go with it; made again when needed.
    static QPointer<FrmProgress> window;
    if (!window)
        window = new FrmProgress();
    return *window;
}

FrmProgress::FrmProgress(QWidget* parent)
    : QDialog(parent, ProgressFlags)
{
    setObjectName("FrmProgress");
    setWindowTitle("Progress");
    setModal(false);
    setFixedSize(px(FormWidth), px(FormHeight));
    setCursor(Qt::ArrowCursor);

    Status = new QLabel(this);
    Status->setObjectName("Status");
    Status->setGeometry(px(120), px(120), px(3615), px(255));

    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setGeometry(px(120), px(480), px(3615), px(255));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);

    CmdCancel = new QPushButton("&Cancel", this);
    CmdCancel->setObjectName("CmdCancel");
    CmdCancel->setGeometry(px(1440), px(900), px(1155), px(375));
    CmdCancel->setDefault(true);
    CmdCancel->setAutoDefault(true);
    CmdCancel->hide();
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmProgress::Load()
{
    if (mLoaded)
        return;
    mLoaded = true;
    // The main window owns the progress window while it is loaded.
    QWidget* previous = parentWidget();
    if (mOwner && previous != mOwner) {
        OldParent = previous;
        setParent(mOwner, ProgressFlags);
    }
    mCanceled = false;
    // Each loading starts as the window was made: nothing of the operation before shows.
    setWindowTitle(QStringLiteral("Progress"));
    Status->clear();
    Progress->setValue(0);
    CmdCancel->setVisible(ShowCancel);
    setFixedSize(px(FormWidth), px(FormHeight + (ShowCancel ? CancelExtra : 0)));
}

void FrmProgress::Captions(const QString& LblStatus, const QString& FormCaption)
{
    Load();
    if (!LblStatus.isEmpty())
        Status->setText(LblStatus);
    if (!FormCaption.isEmpty())
        setWindowTitle(FormCaption);
    ui::DoEvents();
}

void FrmProgress::Show()
{
    Load();
    // Each showing starts uncancelled, even when the window was not unloaded in between.
    mCanceled = false;
    if (parentWidget()) {
        QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    QDialog::show();
    ui::DoEvents();
}

void FrmProgress::Update(int32_t Value, int32_t Max)
{
    Progress->setValue(progressPercent(Value, Max));
    ui::DoEvents();
}

void FrmProgress::Unload()
{
    if (!mLoaded)
        return;
    hide();
    mLoaded = false;
    if (OldParent) {
        setParent(OldParent, ProgressFlags);
        OldParent = nullptr;
    }
    ShowCancel = false;
}

void FrmProgress::CmdCancel_Click() { mCanceled = true; }

// The window has no close box: Escape and the window manager's close leave it to the operation.
void FrmProgress::reject() { }

void FrmProgress::closeEvent(QCloseEvent* event)
{
    if (mLoaded)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
