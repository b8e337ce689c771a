// Creates the application and the main window.
#include "dialogs/FrmProgress.h"
#include "mainwindow/FrmQuorvane.h"
#include "platform/heap_pages.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/version.h"

#include <QApplication>

int main(int argc, char** argv)
{
    heap_pages::offerHeapForHugePages();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setApplicationVersion(QuorvaneVersion);
    ui::QtBackend backend;
    ui::setBackend(&backend);
    FrmQuorvane window;
    backend.setParentWindow(&window);
    // Long operations report to the one progress window.
    FrmProgress& progress = FrmProgress::instance();
    progress.setOwner(&window);
    setProgressSink(&progress);
    // The start-up shows the window; it fails only when the program cannot run.
    int result = window.Load() ? QApplication::exec() : 1;
    setProgressSink(nullptr);
    ui::setBackend(nullptr);
    return result;
}
