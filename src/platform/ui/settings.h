// The per-user settings store: INI file of the user's scope, application "Quorvane", values as text.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ui {

// The store reads its file once, when the first key is asked for, and writes each change at once
// (inside a SettingsBatch, once at its end) through the atomic writer, so a write that fails keeps
// the old file. The user is told of a failed write, with the file and the system's reason, once
// until a write succeeds again; the changes wait in memory for the next write.

inline const char* const SettingsApplication = "Quorvane";

// The value of key in section ("Startup", "Options", "Locations"), or defaultValue when unset.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
bool HasSetting(const QString& section, const QString& key);
// A stored number read as numbers are read from text (leading blanks skipped, the longest
// leading number, 0 for a text that is none), rounded with halves to even; nothing when the key
// is missing or the number does not fit 32 bits.
std::optional<int32_t> GetSettingNumber(const QString& section, const QString& key);
// The number a stored text reads as, read the same way and clamped into lowest..highest: a
// number beyond either end, however large, reads as that end.
int32_t settingNumberIn(const QString& storedText, int32_t lowest, int32_t highest);
// A stored switch, "1" or "0": on exactly when the number read is 1; whenMissing without a key.
bool GetSettingFlag(const QString& section, const QString& key, bool whenMissing);
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);
// Where the store lives: the platform's per-user folder unless a test moved it.
QString settingsFilePath();
// Tests keep the store in a folder of their own; an empty folder restores the default.
void setSettingsFolder(const QString& folder);
// The folder a test moved the store to; empty for the default.
QString settingsFolder();

// While one lives, changes to the store are only kept in memory; the last one to end writes them
// all to the file at once. A window saving several keys holds one, so that it writes the file
// once and a failure is told once.
class SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

} // namespace ui
