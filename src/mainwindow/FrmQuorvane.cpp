// The editor's main window: start-up, shut-down and the place every command starts from.
#include "mainwindow/FrmQuorvane.h"

#include "platform/ui/ui.h"
#include "view/view_globals.h"

#include <QCoreApplication>

FrmQuorvane* MainWindow = nullptr;

FrmQuorvane::FrmQuorvane(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FrmQuorvane");
    setWindowTitle("Quorvane");
    resize(1024, 768);
    MainWindow = this;
    InitializePalette();
}

FrmQuorvane::~FrmQuorvane()
{
    if (MainWindow == this)
        MainWindow = nullptr;
}

QString FrmQuorvane::programFolder() { return QCoreApplication::applicationDirPath(); }

void FrmQuorvane::InitializePalette()
{
    QString path = programFolder() + "/quorvane.bin";
    size_t got = readPaletteFile(path.toStdString());
    // Without the file the editor still runs, in black; say so once.
    if (got < 2048 && !mPaletteWarned) {
        mPaletteWarned = true;
        ui::MsgBox(QString("The palette file %1 is missing or incomplete; colours will be wrong.")
                       .arg(path),
                   ui::vbExclamation);
    }
}
