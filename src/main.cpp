// Creates the application and the main window.
#include "mainwindow/FrmQuorvane.h"
#include "platform/ui/qt_ui.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    ui::QtBackend backend;
    ui::setBackend(&backend);
    FrmQuorvane window;
    backend.setParentWindow(&window);
    // The start-up shows the window; it fails only when the program cannot run.
    if (!window.Load()) {
        ui::setBackend(nullptr);
        return 1;
    }
    int result = QApplication::exec();
    ui::setBackend(nullptr);
    return result;
}
