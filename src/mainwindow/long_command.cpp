// The frame of a long command of the main window.
#include "mainwindow/long_command.h"

#include "mainwindow/modInterface.h"
#include "platform/ui/window.h"

LongCommand::LongCommand(const QString& status, End end)
    : mEnd(end)
{
    start(status);
}

LongCommand::LongCommand(End end)
    : mEnd(end)
{ }

void LongCommand::start(const QString& status)
{
    ui::window().setStatusText(status);
    // EnableInterface(false) also records the interface as off; the destructor turns the commands
    // back on.
    EnableInterface(false);
}

LongCommand::~LongCommand()
{
    // The destructor runs even if start() was never called.
    if (mEnd == End::AllCommands)
        EnableInterface(true);
    else
        EnableBaseInterface();
    ui::window().setStatusText(QStringLiteral("Ready"));
}
