// The editor started as a map maker starts it.
#include "mainwindow/editor_run.h"

#include "dialogs/FrmProgress.h"
#include "mainwindow/FrmQuorvane.h"
#include "platform/heap_pages.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/version.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>

EditorSession::EditorSession(ui::QtBackend& backend, const std::optional<QStringList>& arguments)
    : mBackend(backend)
{
    // The backend is installed before the window is built, so the window's construction and its
    // Load can already reach the user seams through ui.
    ui::setBackend(&mBackend);
    mWindow = std::make_unique<FrmQuorvane>();
    mBackend.setParentWindow(mWindow.get());
    if (arguments)
        mWindow->setArguments(*arguments);
    // Long operations report to the one progress window.
    FrmProgress& progress = FrmProgress::instance();
    progress.setOwner(mWindow.get());
    setProgressSink(&progress);
    // Load runs last, after the progress window has its owner and is the progress sink, so a long
    // start-up already reports through it.
    mLoaded = mWindow->Load();
}

EditorSession::~EditorSession()
{
    // Teardown undoes the constructor in reverse: the progress sink and owner are dropped and the
    // parent window cleared before the window is destroyed, and the backend is uninstalled only
    // once the window is gone.
    setProgressSink(nullptr);
    FrmProgress::instance().setOwner(nullptr);
    mBackend.setParentWindow(nullptr);
    mWindow.reset();
    ui::setBackend(nullptr);
}

int runEditor(int argc, char** argv, ui::QtBackend& backend, EditorRun run)
{
    heap_pages::offerHeapForHugePages();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setApplicationVersion(QuorvaneVersion);
    EditorSession editor(backend);
    if (!editor.loaded())
        return 1;
    if (run == EditorRun::UntilClosed)
        return QApplication::exec();
    // Shown once the display has put the window on the screen; then it paints.
    FrmQuorvane& window = editor.window();
    // The wait lasts at most 10000 ms; each pass handles pending events and sleeps 200
    // microseconds only while the window is still not exposed.
    const QDeadlineTimer deadline(10000);
    const auto exposed
        = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    while (!exposed() && !deadline.hasExpired()) {
        QApplication::processEvents();
        if (!exposed())
            QThread::usleep(200);
    }
    // One more pass of events after exposure lets the first paint happen; the result is 0 when the
    // window was exposed and 1 when the deadline ran out first.
    QApplication::processEvents();
    return exposed() ? 0 : 1;
}
