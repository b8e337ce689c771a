// The per-user settings store: INI file of the user's scope, application "Quorvane", values as text.
#include "platform/ui/settings.h"

#include <QSettings>

#include <memory>

namespace ui {

namespace {

QString overrideFolder;

std::unique_ptr<QSettings> open()
{
    if (!overrideFolder.isEmpty())
        return std::make_unique<QSettings>(overrideFolder + "/Quorvane.ini", QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       SettingsApplication, SettingsApplication);
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    auto s = open();
    s->beginGroup(section);
    if (!s->contains(key))
        return defaultValue;
    return s->value(key).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    auto s = open();
    s->beginGroup(section);
    s->setValue(key, value);
}

void DeleteSetting(const QString& section, const QString& key)
{
    auto s = open();
    s->beginGroup(section);
    s->remove(key);
}

QString settingsFilePath() { return open()->fileName(); }

void setSettingsFolder(const QString& folder) { overrideFolder = folder; }

} // namespace ui
