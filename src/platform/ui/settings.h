// The per-user settings store: INI file of the user's scope, application "Quorvane", values as text.
#pragma once

#include <QString>

namespace ui {

inline const char* const SettingsApplication = "Quorvane";

// The value of key in section ("Startup", "Options", "Locations"), or defaultValue when unset.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);
// Where the store lives: the platform's per-user folder unless a test moved it.
QString settingsFilePath();
// Tests keep the store in a folder of their own; an empty folder restores the default.
void setSettingsFolder(const QString& folder);

} // namespace ui
