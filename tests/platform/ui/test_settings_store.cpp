// The settings file: read as Qt's settings class wrote it, written so that it reads it back, read
// once however many keys are asked for, and kept whole when it cannot be written.
#include "platform/ui/settings.h"
#include "support/file_bytes.h"
#include "support/file_opens.h"
#include "support/limited_disk.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Texts that need the file's quoting and escapes, in keys of groups that need them too.
struct Stored
{
    // The group is kept apart from the key so a test can join them with '/' or hand them to the
    // store separately.
    const char* group;
    QString key;
    QString value;
};

const std::vector<Stored>& trickyValues()
{
    // Built once and kept for the whole run. The entries cover commas, backslashes, surrounding
    // blanks, ';', '=' and quotes, a leading '@' (which QSettings uses to mark typed values),
    // control characters and NUL, '%' and '/' in keys, non-ASCII text, and a group named General,
    // which QSettings handles apart from other groups.
    static const std::vector<Stored> values {
        { "Startup", "Left", "600" },
        { "Startup", "Empty", "" },
        { "Locations", "Startup0", "/maps/Küste, alt/" },
        { "Locations", "Startup1", "C:\\Games\\TA\\" },
        { "Locations", "Startup2", "  blanks around  " },
        { "Locations", "Startup3", "a;b=c \"quoted\"" },
        { "Links", "Home Page", "@first" },
        { "Links", "Twice", "@@second" },
        { "Links", "Wide/Key ü", "日本の地図 🗺" },
        { "Options", "Breaks", QString("line\nbreak\ttab\r") + QChar(1) + "2" },
        { "Options", "Nul", QString("a") + QChar(0) + "1b" },
        { "Options", "Percent%41", "%41 [not a group]" },
        { "General", "Odd", "a group named General" },
    };
    return values;
}

// '/' is QSettings' group separator, so "Links/Wide/Key ü" reaches QSettings as a nested path.
QString path(const Stored& s) { return QString(s.group) + "/" + s.key; }

} // namespace

using SettingsFile = ProgramTest;
using SettingsStore = ProgramTest;
using SettingsStoreOnAFullDisk = ProgramTest;

TEST_F(SettingsFile, WhatQtsSettingsWroteReadsTheSameAndTheOtherWayRound)
{
    QTemporaryDir fromQt, fromStore;
    {
        // Quorvane.ini is the file name the store reads in the folder it is given.
        QSettings written(fromQt.filePath("Quorvane.ini"), QSettings::IniFormat);
        for (const Stored& s : trickyValues())
            written.setValue(path(s), s.value);
        // sync forces the write, so status reports a failure here instead of at destruction.
        written.sync();
        ASSERT_EQ(written.status(), QSettings::NoError);
    }
    ScopedSettingsStore store;
    ui::setSettingsFolder(fromQt.path());
    for (const Stored& s : trickyValues()) {
        // section('/', 1) keeps everything after the first slash: "Links/Wide/Key ü" gives group
        // Links and key "Wide/Key ü", which the store must match to what QSettings wrote.
        const QString section = path(s).section('/', 0, 0), key = path(s).section('/', 1);
        // The "<missing>" default tells an absent key apart from the stored empty value of
        // Startup/Empty.
        EXPECT_EQ(ui::GetSetting(section, key, "<missing>"), s.value) << path(s).toStdString();
    }

    ui::setSettingsFolder(fromStore.path());
    for (const Stored& s : trickyValues())
        ui::SaveSetting(path(s).section('/', 0, 0), path(s).section('/', 1), s.value);
    QSettings read(fromStore.filePath("Quorvane.ini"), QSettings::IniFormat);
    for (const Stored& s : trickyValues())
        EXPECT_EQ(read.value(path(s), "<missing>").toString(), s.value) << path(s).toStdString();
    // An equal count (13) shows that the store wrote no extra key and merged none.
    EXPECT_EQ(read.allKeys().size(), qsizetype(trickyValues().size()));
    EXPECT_EQ(read.status(), QSettings::NoError);
}

TEST_F(SettingsFile, LinesWrittenByHandReadAsQtsSettingsReadsThem)
{
    // Each text is read by Qt's settings class and by the store; both must give "Group/Key".
    const struct
    {
        const char* name;
        QByteArray text;
    } files[] = {
        { "blanks around the key and the value", "[Group]\n  Key  =   value  \n" },
        { "a comment line and a comment after the value", "; note\n[Group]\nKey=value ; note\n" },
        { "a quoted semicolon", "[Group]\nKey=\"a;b\" \n" },
        { "quotes around part of it", "[Group]\nKey=pre\"  mid  \"post\n" },
        { "escapes", "[Group]\nKey=\\t\\x41\\101\\\\\\\"\\q\n" },
        { "a value continued on the next line", "[Group]\nKey=first \\\n second\n" },
        { "a quoted line break", "[Group]\nKey=\"one\ntwo\"\n" },
        { "Windows line ends and a byte-order mark", "\xef\xbb\xbf[Group]\r\nKey=value\r\n" },
        { "the last of two lines of a key", "[Group]\nKey=old\n[Other]\nX=1\n[Group]\nKey=new\n" },
        { "an escaped key", "[Group]\nK%65y=value\n" },
        { "a line that is no key", "[Group]\nnonsense\nKey=value\n" },
        { "a missing bracket", "[Group\nKey=value\n" },
        { "text as UTF-8", "[Group]\nKey=K\xc3\xbcste\n" },
        { "a value of its own kind", "[Group]\nKey=@String(text)\n" },
    };
    // Each case gets its own folder, so no file from one case is read by the next.
    for (const auto& f : files) {
        QTemporaryDir folder;
        putFile(folder.filePath("Quorvane.ini"), f.text);
        // The expected value comes from QSettings itself, so the store is held to Qt's reading,
        // whatever that is, rather than to an answer written by hand.
        const QString expected = QSettings(folder.filePath("Quorvane.ini"), QSettings::IniFormat)
                                     .value("Group/Key")
                                     .toString();
        ScopedSettingsStore store;
        ui::setSettingsFolder(folder.path());
        EXPECT_EQ(ui::GetSetting("Group", "Key"), expected) << f.name;
        // Guards against a case where both readers give empty text and the comparison passes
        // without testing anything.
        EXPECT_FALSE(expected.isEmpty()) << f.name;
    }
}

TEST_F(SettingsFile, AWriteKeepsWhatOthersWroteMeanwhileAndChangesNothingItNeedNot)
{
    ScopedSettingsStore store;
    putFile(store.file(), "[Startup]\nLeft=600\n\n[Tools]\nOwn=kept\n");
    // Dated long ago, so that a write shows in the file's time however soon it follows.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile file(store.file());
        // ExistingOnly makes the open fail instead of creating a file if the file is missing.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ui::GetSetting("Startup", "Left"), "600");

    // Saves of the text already stored and the removal of a key that is not there, alone or in
    // a batch, do not touch the file.
    ui::SaveSetting("Startup", "Left", "600");
    // Removing a key that is absent must not count as a change.
    ui::DeleteSetting("Startup", "Missing");
    {
        // Saves inside the batch are grouped until the brace ends its scope.
        ui::SettingsBatch batch;
        ui::SaveSetting("Tools", "Own", "kept");
        ui::DeleteSetting("Tools", "Missing");
    }
    // An unchanged time proves that none of the no-op saves or deletions rewrote the file.
    EXPECT_EQ(QFileInfo(store.file()).lastModified(), longAgo);

    // Another run of the editor, or the user, changes the file while this one runs.
    putFile(store.file(), "[Startup]\nLeft=600\nTop=450\n\n[Tools]\nOwn=changed\n");
    // This save must merge with the file as it now is on disk: Left takes the new value, while Top
    // and the changed Tools/Own, written by someone else, survive.
    ui::SaveSetting("Startup", "Left", "900");
    QSettings read(store.file(), QSettings::IniFormat);
    EXPECT_EQ(read.value("Startup/Left").toString(), "900");
    EXPECT_EQ(read.value("Startup/Top").toString(), "450");
    EXPECT_EQ(read.value("Tools/Own").toString(), "changed") << "a group the editor does not know";
}

TEST_F(SettingsStore, TwentyThousandKeysAreReadFromOneReadingOfTheFile)
{
    ScopedSettingsStore store;
    QByteArray text = "[Locations]\n";
    // 20000 keys make a read of the file for each key stand out clearly from a single read.
    constexpr int Keys = 20000;
    for (int n = 0; n < Keys; ++n)
        text
            += "Startup" + QByteArray::number(n) + "=/maps/folder " + QByteArray::number(n) + "/\n";
    putFile(store.file(), text);
    FileOpens opens(QFileInfo(store.file()).path());
    // Counting opens depends on the system; where it cannot, the test is skipped rather than
    // failed.
    if (!opens.usable())
        GTEST_SKIP() << "the system reports no file opens here";

    int found = 0;
    // Stops at the first key that is missing, so found counts only the unbroken run Startup0,
    // Startup1 and so on.
    for (int n = 0; ui::HasSetting("Locations", QString("Startup%1").arg(n)); ++n) {
        EXPECT_EQ(ui::GetSetting("Locations", QString("Startup%1").arg(n)),
            QString("/maps/folder %1/").arg(n));
        ++found;
    }
    EXPECT_EQ(found, Keys);
    // 40000 lookups, and the file is opened exactly once.
    EXPECT_EQ(opens.of("Quorvane.ini"), 1);
}

TEST_F(SettingsStoreOnAFullDisk, TheOldFileStaysWholeAndTheUserIsToldOnce)
{
    LIMITED_DISK_OR_SKIP(disk);
    ScopedSettingsStore store;
    const QString folder = QFileInfo(disk.path("Quorvane.ini")).path();
    ui::setSettingsFolder(folder);
    ScriptedUi user;
    {
        // About 10 KB: a disk with 8 KB free once cut such a file at 4 KB.
        ui::SettingsBatch batch;
        // 300 lines of about 30 bytes each ("Startup299=/maps/some folder/" plus a line break)
        // come to roughly 9 KB, more than 8192, which the assertion below checks.
        for (int n = 0; n < 300; ++n)
            ui::SaveSetting("Locations", QString("Startup%1").arg(n), "/maps/some folder/");
    }
    const QByteArray old = readFile(store.file());
    ASSERT_GT(old.size(), 8192);

    // The error text the user is shown depends on how the test disk limits space.
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    // Each amount of room is smaller than the old file, so a full rewrite never fits and must fail
    // without cutting the file.
    for (qint64 room : { 0, 4096, 8192 }) {
        SCOPED_TRACE(room);
        disk.leaveRoom(room);
        ui::SaveSetting("Startup", "Left", QString::number(room + 1));
        ui::SaveSetting("Startup", "Top", QString::number(room + 2));
        EXPECT_EQ(readFile(store.file()), old);
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // "filler" belongs to the limited disk, not to the store.
        names.removeAll("filler");
        EXPECT_EQ(names, QStringList { "Quorvane.ini" }) << "nothing left beside it";
        EXPECT_EQ(ui::GetSetting("Startup", "Left"), QString::number(room + 1))
            << "the change waits in memory";
    }
    // Six failed saves over three rounds bring exactly one message.
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(
        user.messages()[0], QString("There was an error saving %1: %2").arg(store.file(), reason));
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);

    // With room again the changes that waited are written, and a later failure is told again.
    disk.leaveRoom(256 * 1024);
    ui::SaveSetting("Options", "RetainFeatures", "1");
    QSettings read(store.file(), QSettings::IniFormat);
    EXPECT_EQ(read.value("Startup/Left").toString(), "8193");
    EXPECT_EQ(read.value("Startup/Top").toString(), "8194");
    EXPECT_EQ(read.value("Options/RetainFeatures").toString(), "1");
    EXPECT_EQ(read.value("Locations/Startup299").toString(), "/maps/some folder/");
    // After a successful write, a new failure is reported again, so the message count rises to
    // two.
    disk.leaveRoom(0);
    ui::SaveSetting("Startup", "Left", "1");
    EXPECT_EQ(user.messages().size(), 2);
}

TEST_F(SettingsStore, AFileThatMayNotBeReplacedIsToldOnceAndKept)
{
    ScopedSettingsStore store;
    ScriptedUi user;
    putFile(store.file(), "[Startup]\nLeft=600\n");
    // Read permission only, so the store's replacement of the file must be refused.
    QFile::setPermissions(store.file(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ui::SaveSetting("Startup", "Left", "1");
    ui::SaveSetting("Startup", "Top", "2");
    // The file keeps its old bytes, even when the test runs as root.
    EXPECT_EQ(readFile(store.file()), "[Startup]\nLeft=600\n") << "refused for root too";
    EXPECT_EQ(user.messages(),
        QStringList {
            QString("There was an error saving %1: the file is read-only").arg(store.file()) });
    // Write permission is given back before the test moves on to another folder.
    QFile::setPermissions(store.file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A folder where the file should be: nothing to read, and nothing written over it.
    QTemporaryDir other;
    // A folder occupies the settings file's name.
    ASSERT_TRUE(QDir(other.path()).mkdir("Quorvane.ini"));
    ui::setSettingsFolder(other.path());
    user.clear();
    // A folder in the file's place reads as no settings, so the default comes back.
    EXPECT_EQ(ui::GetSetting("Startup", "Left", "none"), "none");
    ui::SaveSetting("Startup", "Left", "1");
    ui::SaveSetting("Startup", "Top", "2");
    EXPECT_TRUE(QFileInfo(other.filePath("Quorvane.ini")).isDir());
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith(
        "There was an error saving " + other.filePath("Quorvane.ini") + ": "))
        << user.messages()[0].toStdString();
}

TEST_F(SettingsStore, TheUsersFileIsWhereQtsSettingsKeepsIt)
{
    // Keeps the test folder, so it can be restored after the default location is read.
    const QString test = ui::settingsFolder();
    // A null folder selects the default location.
    ui::setSettingsFolder(QString());
    const QString ours = ui::settingsFilePath();
    ui::setSettingsFolder(test);
    // The default file is the one QSettings uses for organisation Quorvane and application
    // Quorvane, in INI format, user scope.
    EXPECT_EQ(ours,
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Quorvane", "Quorvane").fileName());
}
