// The seam to the shared progress window: core operations report their steps here, and read
// whether the user cancelled. The editor plugs its progress window in; tests plug a recorder.
#pragma once

#include <QString>

#include <cstdint>

namespace ui {

class ProgressBackend
{
public:
    virtual ~ProgressBackend() = default;
    // Asks for a Cancel button in the next showing (set before the first captions).
    virtual void setShowCancel(bool show) = 0;
    // A non-empty text replaces the status line or the caption; then events are pumped.
    virtual void captions(const QString& status, const QString& caption) = 0;
    // Shows the window modeless over the main window.
    virtual void show() = 0;
    virtual void update(int32_t value, int32_t max) = 0;
    virtual bool canceled() const = 0;
    virtual void unload() = 0;
};

ProgressBackend* setProgressBackend(ProgressBackend* backend);

void ProgressShowCancel(bool show);
void ProgressCaptions(const QString& status, const QString& caption = QString());
void ProgressShow();
void ProgressUpdate(int32_t value, int32_t max);
bool ProgressCanceled();
void ProgressUnload();

// The bar's value for step value of max: value / max x 100 rounded half to even, a max of 0
// counting as 1.
int progressPercent(int32_t value, int32_t max);

// Unloads the progress window when it goes out of scope, on every path of an operation.
class ProgressScope
{
public:
    explicit ProgressScope(bool showCancel = false);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

} // namespace ui
