// The shared progress window seam and its silent default.
#include "platform/ui/progress.h"

#include "platform/text.h"

namespace {

// The default sink does nothing and is never cancelled, so operations run the same with no window
// installed.
class SilentProgress : public ProgressSink
{
public:
    void SetShowCancel(bool) override { }
    void Captions(const QString&, const QString&) override { }
    void Show() override { }
    void Update(int32_t, int32_t) override { }
    bool Canceled() const override { return false; }
    void Unload() override { }
};

SilentProgress silentProgress;
// Never null: it falls back to the silent sink.
ProgressSink* currentSink = &silentProgress;

} // namespace

ProgressSink* setProgressSink(ProgressSink* sink)
{
    ProgressSink* previous = currentSink;
    currentSink = sink ? sink : &silentProgress;
    // The silent default comes back as nullptr, so passing the returned value to this function
    // again restores whichever sink was there.
    return previous == &silentProgress ? nullptr : previous;
}

ProgressSink& progressWindow() { return *currentSink; }

// Only the last two values are used. Returning 0 lets packing go on.
int32_t PackProgressCallback(
    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t done, int32_t total)
{
    progressWindow().Update(done, total);
    return 0;
}

ProgressSession::ProgressSession(const QString& status, const QString& caption, bool showCancel)
    : mWindow(progressWindow())
{
    // A false showCancel makes no call, so the window keeps whatever Cancel setting it had.
    if (showCancel)
        mWindow.SetShowCancel(true);
    mWindow.Captions(status, caption);
    mWindow.Show();
}

// Unloads the sink taken at construction, even if another was installed meanwhile.
ProgressSession::~ProgressSession() { mWindow.Unload(); }

int progressPercent(int32_t value, int32_t max)
{
    // For example, 1 of 8 gives 12.5, which rounds to 12, and 3 of 8 gives 37.5, which rounds to
    // 38. With a max of 0, a value of 5 gives 500.
    const double m = max == 0 ? 1.0 : double(max);
    const float f = float(double(value) / m * 100.0);
    return int(text::roundHalfEven(double(f)));
}
