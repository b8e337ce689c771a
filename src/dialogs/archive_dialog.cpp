// The archive, owner and closing rules the dialogs over one archive's members share.
#include "dialogs/archive_dialog.h"

#include "archive_index/hpi_index.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <QCloseEvent>
#include <QListWidget>

// The flags are kept so that every later setParent passes them again. setParent given only a
// parent would reset the window flags.
ArchiveDialog::ArchiveDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mFlags(flags)
{ }

ArchiveDialog::~ArchiveDialog()
{
    // Closes an archive still open when the dialog is destroyed while loaded.
    if (HPIHandle != 0)
        hpi::HPIClose(HPIHandle);
}

QString ArchiveDialog::openError(const QString& path)
{
    return QStringLiteral("There was an error opening the HPI file %1.").arg(path);
}

bool ArchiveDialog::beginShow(QWidget* owner)
{
    if (ui::OperationRunning())
        return false;
    // A dialog already showing is unloaded first: its archive is closed and it goes back to its
    // previous owner.
    if (mLoaded)
        Form_Unload();
    mOwner = owner;
    return true;
}

bool ArchiveDialog::startLoading()
{
    mLoaded = true;
    QWidget* previous = parentWidget();
    // The dialog is reparented only when an owner was given and differs from the current parent.
    // The old one is kept for Form_Unload.
    if (mOwner && previous != mOwner) {
        OldOwner = previous;
        setParent(mOwner, mFlags);
    }
    LstHPI->clear();
    // An empty name ends the loading before any archive is opened.
    if (HPIFilename.empty()) {
        Form_Unload();
        return false;
    }
    return true;
}

bool ArchiveDialog::openArchive(const QString& title)
{
    // A handle of 0 means the open failed.
    HPIHandle = hpi::HPIOpen(HPIFilename);
    if (HPIHandle != 0)
        return true;
    ui::MsgBox(openError(QString::fromStdString(HPIFilename)), ui::vbExclamation, title);
    Form_Unload();
    return false;
}

void ArchiveDialog::FillList()
{
    // Events run after each member; commands refused during a long operation wait meanwhile.
    ui::OperationGuard guard;
    // The handle is captured so that a reload onto another archive during DoEvents is noticed.
    // HPIGetFiles returning 0 ends the walk.
    const int32_t archive = HPIHandle;
    std::string member;
    for (int32_t next = hpi::HPIGetFiles(archive, 0, member); next != 0;
         next = hpi::HPIGetFiles(archive, next, member)) {
        TrimAtNull(member);
        addMember(member);
        ui::DoEvents();
        if (!mLoaded || HPIHandle != archive)
            return;
    }
}

void ArchiveDialog::CmdCancel_Click() { Form_Unload(); }

void ArchiveDialog::Form_Unload()
{
    if (HPIHandle != 0) {
        hpi::HPIClose(HPIHandle);
        HPIHandle = 0;
    }
    hide();
    mLoaded = false;
    // OldOwner is set only when startLoading reparented the dialog, so a dialog never moved keeps
    // its parent.
    if (OldOwner) {
        setParent(OldOwner, mFlags);
        OldOwner = nullptr;
    }
}

void ArchiveDialog::closeEvent(QCloseEvent* event)
{
    // What is being read comes from this dialog's archive: it stays open until the read ends.
    if (ui::OperationRunning()) {
        // Ignoring the event keeps the window shown and the archive open.
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void ArchiveDialog::reject()
{
    // Escape is ignored during a long operation. Otherwise the dialog hides through Form_Unload,
    // not the base reject.
    if (!ui::OperationRunning())
        Form_Unload();
}
