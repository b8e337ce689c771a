// The per-user settings store: INI file of the user's scope, application "Quorvane", values as text.
#include "platform/ui/settings.h"

#include "platform/text.h"

#include <QSettings>

#include <cmath>
#include <limits>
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

// The key's text, read through one opening of the store; nothing when the key is missing.
std::optional<QString> stored(const QString& section, const QString& key)
{
    auto s = open();
    s->beginGroup(section);
    if (!s->contains(key))
        return std::nullopt;
    return s->value(key).toString();
}

// The stored text's leading number, rounded halves to even; nothing when it does not fit in
// 32 bits.
std::optional<int32_t> settingNumber(const QString& storedText)
{
    const double value = text::leadingNumber(text::toCp1252(storedText));
    // Checked before rounding, so an infinity or a huge exponent never reaches an integer.
    constexpr double limit = 2147483649.0;
    if (!(std::fabs(value) < limit))
        return std::nullopt;
    const int64_t rounded = text::roundHalfEven(value);
    if (rounded < std::numeric_limits<int32_t>::min()
        || rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(rounded);
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return stored(section, key).value_or(defaultValue);
}

bool HasSetting(const QString& section, const QString& key)
{
    return stored(section, key).has_value();
}

std::optional<int32_t> GetSettingNumber(const QString& section, const QString& key)
{
    const std::optional<QString> storedText = stored(section, key);
    if (!storedText)
        return std::nullopt;
    return settingNumber(*storedText);
}

bool GetSettingFlag(const QString& section, const QString& key, bool whenMissing)
{
    const std::optional<QString> storedText = stored(section, key);
    if (!storedText)
        return whenMissing;
    return settingNumber(*storedText) == 1;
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

QString settingsFolder() { return overrideFolder; }

} // namespace ui
