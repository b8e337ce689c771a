// The editor started as a map maker starts it: the program's main and the start-up benchmark
// both start it here, so that what is timed is what runs.
#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class FrmQuorvane;

namespace ui {
class QtBackend;
}

// The main window started: the user seams handed to backend, the main window with the one
// progress window, and its start-up, which shows it. Everything is handed back as it goes.
class EditorSession
{
public:
    // The window takes the program's arguments unless others are given.
    explicit EditorSession(
        ui::QtBackend& backend, const std::optional<QStringList>& arguments = std::nullopt);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    FrmQuorvane& window() { return *mWindow; }
    // False when the start-up found that the program cannot run.
    bool loaded() const { return mLoaded; }

private:
    ui::QtBackend& mBackend;
    std::unique_ptr<FrmQuorvane> mWindow;
    bool mLoaded = false;
};

// How long runEditor runs: until the main window is closed, or until it has been shown and
// painted for the first time.
enum class EditorRun { UntilClosed, UntilShown };

// The whole program on the command line argc, argv: its heap, the application and its names,
// and an EditorSession on backend. Returns the program's exit code, 1 when it cannot run.
int runEditor(int argc, char** argv, ui::QtBackend& backend, EditorRun run);
