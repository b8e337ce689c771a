// A stand-in for the progress window: records what an operation reported and can cancel it.
// Installed for the lifetime of the object.
#pragma once

#include "platform/ui/progress.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class ScriptedProgress : public ProgressSink
{
public:
    ScriptedProgress()
        : mPrevious(setProgressSink(this))
    { }
    ~ScriptedProgress() override { setProgressSink(mPrevious); }

    // Canceled() turns true once this many Update calls have been made (never when negative).
    int cancelAfterUpdates = -1;
    // Run at each Update, where the real window lets the user's clicks through.
    std::function<void(int32_t value, int32_t max)> onUpdate;

    void SetShowCancel(bool show) override
    {
        showCancel = show;
        askedForCancel = askedForCancel || show;
    }
    void Captions(const QString& status, const QString& caption) override
    {
        if (!status.isEmpty())
            statuses << status;
        if (!caption.isEmpty())
            captions << caption;
        loaded = true;
    }
    void Show() override { shown = true; }
    void Update(int32_t value, int32_t max) override
    {
        updates.emplace_back(value, max);
        if (onUpdate)
            onUpdate(value, max);
    }
    bool Canceled() const override
    {
        return cancelAfterUpdates >= 0 && int(updates.size()) >= cancelAfterUpdates;
    }
    void Unload() override
    {
        loaded = false;
        showCancel = false;
        ++unloads;
    }

    bool showCancel = false;
    bool askedForCancel = false; // stays set after the window unloads
    bool loaded = false;
    bool shown = false;
    int unloads = 0;
    QStringList statuses;
    QStringList captions;
    std::vector<std::pair<int32_t, int32_t>> updates;

private:
    ProgressSink* mPrevious;
};

// Sends the operations' progress to sink (the real window, say) for as long as it lives, so a
// check that fails halfway cannot leave it installed for the tests after it.
class InstalledProgressSink
{
public:
    explicit InstalledProgressSink(ProgressSink& sink)
        : mPrevious(setProgressSink(&sink))
    { }
    ~InstalledProgressSink() { setProgressSink(mPrevious); }
    InstalledProgressSink(const InstalledProgressSink&) = delete;
    InstalledProgressSink& operator=(const InstalledProgressSink&) = delete;

private:
    ProgressSink* mPrevious;
};
