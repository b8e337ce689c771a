// The editor's program.
#include "mainwindow/editor_run.h"
#include "platform/ui/qt/qt_ui.h"

// Hands the arguments and a Qt backend to runEditor, whose result is the exit status.
int main(int argc, char** argv)
{
    ui::QtBackend backend;
    return runEditor(argc, argv, backend, EditorRun::UntilClosed);
}
