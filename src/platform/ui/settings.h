// The per-user settings store: INI file of the user's scope, application "Quorvane", values as
// text. Read and written by the editor's own code rather than Qt's settings class, so that the
// file is read once, a write on a full disk keeps the old file, and a failure is told once.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ui {

// The store reads its file once, when the first key is asked for, and writes each change at once
// (inside a SettingsBatch, once at its end) through the atomic writer, so a write that fails keeps
// the old file. The user is told of a failed write, with the file and the system's reason, once
// until a write succeeds again; the changes wait in memory for the next write.

inline const char* const SettingsApplication = "Quorvane";

// The value of key in section ("Startup", "Options", "Locations"), or defaultValue when unset.
QString GetSetting(
    const QString& section, const QString& key, const QString& defaultValue = QString());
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

// The keys of the store are declared once each, beside the window that owns them, as one of
// the typed settings below: its section, its name, and how its text reads. Values are written
// as text: numbers in decimal, switches as "1" or "0".

// A key holding text; a missing key reads as a null text.
class TextSetting
{
public:
    constexpr TextSetting(const char* section, const char* name)
        : Section(section)
        , Name(name)
    { }
    QString read() const { return GetSetting(Section, Name); }
    bool isStored() const { return HasSetting(Section, Name); }
    void write(const QString& value) const { SaveSetting(Section, Name, value); }
    void remove() const { DeleteSetting(Section, Name); }

    const char* Section;
    const char* Name;
};

// A key holding the folder a file dialog starts in. It reads as the stored folder, ending in
// "/", while that is a folder on the disk; a missing or empty key, or a folder that is gone,
// reads as whenNone.
class FolderSetting
{
public:
    constexpr FolderSetting(const char* section, const char* name)
        : Section(section)
        , Name(name)
    { }
    QString read(const QString& whenNone) const;
    void write(const QString& folder) const { SaveSetting(Section, Name, folder); }

    const char* Section;
    const char* Name;
};

// A numbered run of text keys, the stem followed by 0, 1, 2, ...; the first missing one ends it.
class TextSettingList
{
public:
    constexpr TextSettingList(const char* section, const char* stem)
        : Section(section)
        , Stem(stem)
    { }
    QString name(size_t n) const;
    QString read(size_t n) const { return GetSetting(Section, name(n)); }
    bool isStored(size_t n) const { return HasSetting(Section, name(n)); }
    void write(size_t n, const QString& value) const { SaveSetting(Section, name(n), value); }
    void remove(size_t n) const { DeleteSetting(Section, name(n)); }

    const char* Section;
    const char* Stem;
};

// How a number beyond 32 bits reads.
enum class NumberReading : uint8_t {
    NothingBeyond32Bits, // as a missing key
    ClampedTo32Bits, // as the nearer end, however large
};

// A key holding a whole number, read as numbers are read from text (see GetSettingNumber). Its
// default is whatever its user holds before reading it, so a missing key reads as nothing.
class NumberSetting
{
public:
    constexpr NumberSetting(const char* section, const char* name,
        NumberReading reading = NumberReading::NothingBeyond32Bits)
        : Section(section)
        , Name(name)
        , Reading(reading)
    { }
    std::optional<int32_t> read() const;
    void write(int64_t value) const;

    const char* Section;
    const char* Name;
    NumberReading Reading;
};

// How a stored switch reads.
enum class FlagReading : uint8_t {
    // On exactly when the number read is 1; every other number is off.
    OnlyOneIsOn,
    // 0 off, 1 on; any other number is none the editor writes and reads as the default.
    OtherNumbersAsDefault,
};

// A switch stored as "1" or "0", with the value a missing key reads as.
class FlagSetting
{
public:
    constexpr FlagSetting(const char* section, const char* name, bool whenMissing,
        FlagReading reading = FlagReading::OnlyOneIsOn)
        : Section(section)
        , Name(name)
        , WhenMissing(whenMissing)
        , Reading(reading)
    { }
    bool read() const;
    void write(bool on) const;

    const char* Section;
    const char* Name;
    bool WhenMissing;
    FlagReading Reading;
};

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
