// The archive, owner and closing rules the dialogs over one archive's members share.
#include "dialogs/archive_dialog.h"

#include "mainwindow/FrmQuorvane.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/operation_guard.h"

#include <QCloseEvent>

ArchiveDialog::ArchiveDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mFlags(flags)
{ }

void ArchiveDialog::startLoading()
{
    mLoaded = true;
    QWidget* previous = parentWidget();
    if (MainWindow && previous != MainWindow) {
        OldOwner = previous;
        setParent(MainWindow, mFlags);
    }
}

void ArchiveDialog::Form_Unload()
{
    if (HPIHandle != 0) {
        hpi::HPIClose(HPIHandle);
        HPIHandle = 0;
    }
    hide();
    mLoaded = false;
    if (OldOwner) {
        setParent(OldOwner, mFlags);
        OldOwner = nullptr;
    }
}

void ArchiveDialog::closeEvent(QCloseEvent* event)
{
    // What is being read comes from this dialog's archive: it stays open until the read ends.
    if (ui::OperationRunning()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void ArchiveDialog::reject()
{
    if (!ui::OperationRunning())
        Form_Unload();
}
