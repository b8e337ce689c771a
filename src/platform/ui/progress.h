// The progress windows as core code sees them: the shared progress window (status, caption,
// bar, and an optional Cancel) and the start-up window's three bars. They stand beside the
// window seam (platform/ui/window.h) since each is a window of its own with its own double.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// A start-up step's report to the start-up window: pType 0 files, 1 sections, 2 features; Value
// of Max done. Passed to the one loader call that reports, empty when nobody listens.
using StartupUpdate = std::function<void(int16_t pType, int32_t Value, int32_t Max)>;

// What a long operation reports to and asks of the progress window. The window implements it;
// tests install a scripted one.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    // Set before the first Captions of an operation that can be cancelled.
    virtual void SetShowCancel(bool show) = 0;
    // A non-empty text replaces the status line or the caption; then events run.
    virtual void Captions(const QString& status, const QString& caption) = 0;
    // Shown modeless, owned by the main window.
    virtual void Show() = 0;
    // Step value of max (a max of 0 counts as 1); then events run.
    virtual void Update(int32_t value, int32_t max) = 0;
    virtual bool Canceled() const = 0;
    virtual void Unload() = 0;
};

// The bar's value for step value of max: value / max x 100 rounded half to even, a max of 0
// counting as 1 (the bar keeps a single-precision value before rounding).
int progressPercent(int32_t value, int32_t max);

// Installs the sink every operation reports to; returns the previous one. nullptr restores the
// default, which shows nothing and is never cancelled.
ProgressSink* setProgressSink(ProgressSink* sink);
ProgressSink& progressWindow();

// Progress of the archive library while it packs: done of total goes to the progress window.
// Always 0, so packing goes on.
int32_t PackProgressCallback(
    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t done, int32_t total);

// Unloads the progress window when the operation ends, whichever way it ends.
class ProgressSession
{
public:
    ProgressSession(const QString& status, const QString& caption, bool showCancel = false);
    ~ProgressSession();
    ProgressSession(const ProgressSession&) = delete;
    ProgressSession& operator=(const ProgressSession&) = delete;
    ProgressSink& window() { return mWindow; }

private:
    ProgressSink& mWindow;
};
