// The editor started as a map maker starts it, for the benchmarks of its windows: the main window
// and its start-up on the offscreen platform, the real progress window and user seams, with the
// settings, file types and game folder in folders of the run's own. A message box is printed and
// answered at once instead of waiting for a click.
#pragma once

#include "dialogs/FrmStartup.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/editor_run.h"
#include "platform/ui/qt/qt_ui.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace bench {

// Sets the environment the editor reads before the application exists: the offscreen platform
// unless another is asked for, and the settings and file types kept under home.
inline void privateEditorEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir folder(home.path());
    folder.mkpath("config");
    folder.mkpath("data");
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit());
}

// The user of a benchmark: the real seams, but a message is printed and answered with OK.
class PrintingUser : public ui::QtBackend
{
public:
    int msgBox(const QString& prompt, int, const QString&) override
    {
        std::fprintf(stderr, "message box: %s\n", prompt.toLocal8Bit().constData());
        ++messages;
        return ui::vbOK;
    }
    int messages = 0;
};

// The main window started on the game folder gameFolder as the program starts it: with the
// start-up window and the libraries' load, and the window shown and painted once.
class StartedEditor
{
public:
    StartedEditor(PrintingUser& user, const std::string& gameFolder)
        : mSession(onGameFolder(user, gameFolder), QStringList { "quorvane" })
        , window(&mSession.window())
        , loaded(mSession.loaded())
    {
        QApplication::processEvents();
    }
    // The start-up window closed at once instead of after its timer, then the main window.
    ~StartedEditor()
    {
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    StartedEditor(const StartedEditor&) = delete;
    StartedEditor& operator=(const StartedEditor&) = delete;

private:
    // The user, once the game folder is set where the editor looks for it.
    static PrintingUser& onGameFolder(PrintingUser& user, const std::string& folder)
    {
        qputenv("QUORVANE_GAME_DIR", QByteArray::fromStdString(folder));
        return user;
    }

    EditorSession mSession;

public:
    FrmQuorvane* window;
    bool loaded = false;
};

} // namespace bench
