// The editor started as a map maker starts it, for the benchmarks of its windows: the main window
// and its start-up on the offscreen platform, the real progress window and user seams, with the
// settings, file types and game folder in folders of the run's own. A message box is printed and
// answered at once instead of waiting for a click.
#pragma once

#include "dialogs/FrmProgress.h"
#include "dialogs/FrmStartup.h"
#include "mainwindow/FrmQuorvane.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_ui.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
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
        : mUser(user)
    {
        qputenv("QUORVANE_GAME_DIR", QByteArray::fromStdString(gameFolder));
        ui::setBackend(&mUser);
        window = std::make_unique<FrmQuorvane>();
        FrmProgress::instance().setOwner(window.get());
        setProgressSink(&FrmProgress::instance());
        mUser.setParentWindow(window.get());
        window->setArguments({ "quorvane" });
        loaded = window->Load();
        QApplication::processEvents();
    }
    // The start-up window closed at once instead of after its timer, then the main window.
    ~StartedEditor()
    {
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mUser.setParentWindow(nullptr);
        window.reset();
        setProgressSink(nullptr);
        ui::setBackend(nullptr);
    }
    StartedEditor(const StartedEditor&) = delete;
    StartedEditor& operator=(const StartedEditor&) = delete;

    std::unique_ptr<FrmQuorvane> window;
    bool loaded = false;

private:
    PrintingUser& mUser;
};

} // namespace bench
