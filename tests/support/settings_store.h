// A settings store of the test's own, empty at the start, in a temporary folder; the store the
// run was using comes back at the end.
#pragma once

#include "platform/ui/settings.h"

#include <QString>
#include <QTemporaryDir>

class ScopedSettingsStore
{
public:
    ScopedSettingsStore()
        : mPrevious(ui::settingsFolder())
    {
        ui::setSettingsFolder(mFolder.path());
    }
    ~ScopedSettingsStore() { ui::setSettingsFolder(mPrevious); }
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

    QString file() const { return ui::settingsFilePath(); }

private:
    QTemporaryDir mFolder;
    QString mPrevious;
};
