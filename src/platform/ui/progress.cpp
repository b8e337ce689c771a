// The seam to the shared progress window.
#include "platform/ui/progress.h"

#include "platform/text.h"
#include "platform/ui/ui.h"

namespace ui {

namespace {

// Without a window: the steps only let pending events run.
class SilentProgress : public ProgressBackend
{
public:
    void setShowCancel(bool) override { }
    void captions(const QString&, const QString&) override { DoEvents(); }
    void show() override { }
    void update(int32_t, int32_t) override { DoEvents(); }
    bool canceled() const override { return false; }
    void unload() override { }
};

SilentProgress silentProgress;
ProgressBackend* currentProgress = nullptr;

ProgressBackend& progress() { return currentProgress ? *currentProgress : silentProgress; }

} // namespace

ProgressBackend* setProgressBackend(ProgressBackend* backend)
{
    ProgressBackend* old = currentProgress;
    currentProgress = backend;
    return old;
}

void ProgressShowCancel(bool show) { progress().setShowCancel(show); }
void ProgressCaptions(const QString& status, const QString& caption)
{
    progress().captions(status, caption);
}
void ProgressShow() { progress().show(); }
void ProgressUpdate(int32_t value, int32_t max) { progress().update(value, max); }
bool ProgressCanceled() { return progress().canceled(); }
void ProgressUnload() { progress().unload(); }

int progressPercent(int32_t value, int32_t max)
{
    double m = max == 0 ? 1.0 : double(max);
    // The bar keeps a single-precision value before it is rounded.
    float f = float(double(value) / m * 100.0);
    return int(text::roundHalfEven(double(f)));
}

ProgressScope::ProgressScope(bool showCancel)
{
    if (showCancel)
        ProgressShowCancel(true);
}

ProgressScope::~ProgressScope() { ProgressUnload(); }

} // namespace ui
