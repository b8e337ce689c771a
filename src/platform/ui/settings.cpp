// The per-user settings store: INI file of the user's scope, application "Quorvane", values as
// text.
#include "platform/ui/settings.h"

#include "platform/atomic_file.h"
#include "platform/file_stamp.h"
#include "platform/text.h"
#include "platform/ui/settings_ini.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace ui {

namespace {

// What the file on the disk is and how it looked, so that a change by someone else (another
// run of the editor, a hand edit) since the store last read or wrote it shows.
FileStamp stampOf(const QString& path)
{
    return FileStamp::of(QFile::encodeName(path).toStdString());
}

// A change of this run not yet in the file: a key's new text, or the key removed.
struct Change
{
    QString path;
    std::optional<QString> value;
};

void apply(ini::Document& document, const Change& change)
{
    if (change.value)
        document.set(change.path, *change.value);
    else
        document.remove(change.path);
}

// The store: the file as read once, this run's changes that the file does not hold yet, and
// whether the user was told that it could not be written.
class Store
{
public:
    const QString* value(const QString& path)
    {
        load();
        return mDocument.value(path);
    }
    void change(Change change);
    void hold() { ++mHeld; }
    void release();
    void moveTo(const QString& folder);
    const QString& folder() const { return mFolder; }
    QString filePath() const;

private:
    void load();
    void write();
    bool read(ini::Document& into, QString& why) const;
    bool catchUp(QString& why);
    void tell(const QString& why);

    QString mFolder;
    bool mLoaded = false;
    ini::Document mDocument;
    FileStamp mSeen;
    QString mUnreadable; // why the file could not be read; it is not written over then
    std::vector<Change> mChanges;
    int mHeld = 0;
    bool mTold = false;
};

Store& store()
{
    static Store theStore;
    return theStore;
}

QString Store::filePath() const
{
    if (!mFolder.isEmpty())
        return mFolder + "/Quorvane.ini";
    // Where Qt's settings class keeps the user's INI file of the application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/'
        + SettingsApplication + '/' + SettingsApplication + ".ini";
}

void Store::moveTo(const QString& folder)
{
    mFolder = folder;
    mLoaded = false;
    mDocument = {};
    mChanges.clear();
    mTold = false;
}

bool Store::read(ini::Document& into, QString& why) const
{
    QFile file(filePath());
    if (!file.exists()) {
        into = {};
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    into = ini::Document::parse(bytes);
    return true;
}

void Store::load()
{
    if (mLoaded)
        return;
    mLoaded = true;
    // Stamped before reading: a change while it is read shows at the next write.
    mSeen = stampOf(filePath());
    mUnreadable.clear();
    if (!read(mDocument, mUnreadable))
        mDocument = {};
}

void Store::change(Change change)
{
    load();
    const QString* now = mDocument.value(change.path);
    if (change.value ? now && *now == *change.value : !now)
        return;
    apply(mDocument, change);
    mChanges.push_back(std::move(change));
    if (mHeld == 0)
        write();
}

void Store::release()
{
    if (--mHeld == 0)
        write();
}

// When the file is no longer the one last read or written, this run's changes go onto what it
// holds now, so that the other keys written meanwhile are kept.
bool Store::catchUp(QString& why)
{
    const FileStamp now = stampOf(filePath());
    if (mUnreadable.isEmpty() && now == mSeen)
        return true;
    ini::Document current;
    if (!read(current, why))
        return false;
    for (const Change& change : mChanges)
        apply(current, change);
    mDocument = std::move(current);
    mSeen = now;
    mUnreadable.clear();
    return true;
}

void Store::write()
{
    if (mChanges.empty())
        return;
    QString why;
    if (!catchUp(why)) {
        tell(why);
        return;
    }
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray bytes = mDocument.text();
    const WriteResult written
        = writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!written) {
        tell(written.reason);
        return;
    }
    mChanges.clear();
    mSeen = stampOf(path);
    mTold = false;
}

void Store::tell(const QString& why)
{
    if (mTold)
        return;
    mTold = true;
    ShowSaveError(filePath(), why);
}

// The key's text; nothing when the key is missing.
std::optional<QString> stored(const QString& section, const QString& key)
{
    const QString* value = store().value(section + '/' + key);
    if (!value)
        return std::nullopt;
    return *value;
}

double leadingNumber(const QString& storedText)
{
    const double value = text::leadingNumber(text::toCp1252(storedText));
    return std::isnan(value) ? 0 : value;
}

// The stored text's leading number, rounded halves to even; nothing when it does not fit in
// 32 bits.
std::optional<int32_t> settingNumber(const QString& storedText)
{
    const double value = leadingNumber(storedText);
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

int32_t settingNumberIn(const QString& storedText, int32_t lowest, int32_t highest)
{
    // Clamped before rounding, so no number beyond the range ever reaches an integer.
    const double value = std::clamp(leadingNumber(storedText), double(lowest), double(highest));
    return int32_t(text::roundHalfEven(value));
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
    store().change({ section + '/' + key, value });
}

void DeleteSetting(const QString& section, const QString& key)
{
    store().change({ section + '/' + key, std::nullopt });
}

QString FolderSetting::read(const QString& whenNone) const
{
    const QString folder = GetSetting(Section, Name);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return whenNone;
    return folder.endsWith('/') ? folder : folder + '/';
}

QString TextSettingList::name(size_t n) const { return Stem + QString::number(n); }

std::optional<int32_t> NumberSetting::read() const
{
    if (Reading == NumberReading::NothingBeyond32Bits)
        return GetSettingNumber(Section, Name);
    const std::optional<QString> storedText = stored(Section, Name);
    if (!storedText)
        return std::nullopt;
    return settingNumberIn(
        *storedText, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

void NumberSetting::write(int64_t value) const
{
    SaveSetting(Section, Name, QString::number(value));
}

bool FlagSetting::read() const
{
    if (Reading == FlagReading::OnlyOneIsOn)
        return GetSettingFlag(Section, Name, WhenMissing);
    const std::optional<int32_t> number = GetSettingNumber(Section, Name);
    if (number == 0 || number == 1)
        return number == 1;
    return WhenMissing;
}

void FlagSetting::write(bool on) const
{
    SaveSetting(Section, Name, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString settingsFilePath() { return store().filePath(); }

void setSettingsFolder(const QString& folder) { store().moveTo(folder); }

QString settingsFolder() { return store().folder(); }

SettingsBatch::SettingsBatch() { store().hold(); }

SettingsBatch::~SettingsBatch() { store().release(); }

} // namespace ui
