// Finding the game's folder: the environment first, else the install entry of the Wine prefix.
#include "support/program_test.h"

#include "hpi_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace hpitest;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv
{
public:
    // Keeps the name as the pointer it was given, so the name must outlive the object; every
    // caller here passes a string literal. The old value is read before the new one is set, which
    // is what lets the destructor put it back.
    ScopedEnv(const char* name, const std::optional<std::string>& value)
        : mName(name)
    {
        // An unset variable leaves mOld empty, so the destructor unsets it again rather than
        // leaving an empty string behind.
        if (const char* old = std::getenv(name))
            mOld = old;
        set(value);
    }
    // Two ScopedEnv objects on one name restore correctly only because locals are destroyed in
    // reverse order: in environmentComesFirst, slash restores "/games/ta", then game restores
    // whatever was there before the test.
    ~ScopedEnv() { set(mOld); }

private:
    // An empty optional unsets the variable; a present but empty string still sets it, which
    // noPrefixGivesEmpty relies on.
    void set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(mName, value->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    const char* mName;
    std::optional<std::string> mOld;
};

using GetTADirectory = ProgramTest;

// With or without a trailing slash in the variable, the result ends in exactly one slash. The
// second object overrides the first inside the same scope.
TEST_F(GetTADirectory, environmentComesFirst)
{
    ScopedEnv game("QUORVANE_GAME_DIR", "/games/ta");
    EXPECT_EQ(hpi::GetTADirectory(), "/games/ta/");
    ScopedEnv slash("QUORVANE_GAME_DIR", "/games/ta/");
    EXPECT_EQ(hpi::GetTADirectory(), "/games/ta/");
}

// One fake prefix: the text of its registry, one folder to create, and the path the lookup must
// return.
struct Prefix
{
    const char* name;
    const char* registry; // system.reg
    const char* folder; // made inside the prefix
    const char* expected; // inside the prefix; "" when nothing is found
};

class WinePrefix : public ProgramTestWithParam<Prefix>
{ };

void PrintTo(const Prefix& p, std::ostream* os) { *os << p.name; }

// Builds a prefix in a temporary folder, with drive links, a registry file and folders, then
// points WINEPREFIX at it.
TEST_P(WinePrefix, findsTheInstallEntry)
{
    const Prefix& p = GetParam();
    QTemporaryDir dir;
    const std::string prefix = dir.path().toStdString();
    // "other/TA" is always made so the d: link has a real target. wow64NodeAndOtherDrive names
    // "d:\ta\" yet expects ".../TA/", and driveC names "C:\CAVEDOG\TOTALA" yet expects
    // ".../Cavedog/TotalA/", so the folder must be found regardless of case and returned as it is
    // spelled on disk.
    QDir(dir.path()).mkpath(p.folder);
    QDir(dir.path()).mkpath("other/TA");
    if (std::string(p.name) != "withoutDriveLinks") {
        QDir(dir.path()).mkpath("dosdevices");
        // The link targets are relative to dosdevices, so c: resolves to the prefix's drive_c and
        // d: to its other folder. The expected paths keep the link in them rather than the
        // resolved folder.
        QFile::link("../drive_c", dir.path() + "/dosdevices/c:");
        QFile::link("../other", dir.path() + "/dosdevices/d:");
    }
    QFile reg(dir.path() + "/system.reg");
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    reg.write(QByteArray("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n")
        + p.registry);
    reg.close();

    // The game variable is unset so that the lookup reaches the prefix.
    ScopedEnv game("QUORVANE_GAME_DIR", std::nullopt);
    ScopedEnv wine("WINEPREFIX", prefix);
    // An empty expected value means an empty result, not the bare prefix path.
    std::string expected = *p.expected ? prefix + p.expected : std::string();
    EXPECT_EQ(hpi::GetTADirectory(), expected);
}

// wow64NodeAndOtherDrive puts a decoy "Dir" under another key first and uses CRLF line ends, a
// lower-case value name and a trailing backslash; folderMissing names a folder that was never
// made; unknownDrive names a drive with no link; withoutDriveLinks has no dosdevices, so the
// result is under drive_c.
INSTANTIATE_TEST_SUITE_P(Entries, WinePrefix,
    ::testing::Values(Prefix { "driveC",
                          "[Software\\\\Cavedog Entertainment\\\\Total Annihilation] 1700000000\n"
                          "#time=1d9\n\"Dir\"=\"C:\\\\CAVEDOG\\\\TOTALA\"\n\"Version\"=\"3.1\"\n",
                          "drive_c/Cavedog/TotalA", "/dosdevices/c:/Cavedog/TotalA/" },
        Prefix { "wow64NodeAndOtherDrive",
            "[Software\\\\Other] 1\n\"Dir\"=\"C:\\\\WRONG\"\n\n"
            "[Software\\\\Wow6432Node\\\\Cavedog Entertainment\\\\Total Annihilation] 1\r\n"
            "\"dir\"=\"d:\\\\ta\\\\\"\r\n",
            "drive_c", "/dosdevices/d:/TA/" },
        Prefix { "withoutDriveLinks",
            "[Software\\\\Cavedog Entertainment\\\\Total Annihilation] 1\n"
            "\"Dir\"=\"C:\\\\Games\\\\TA\"\n",
            "drive_c/games/ta", "/drive_c/games/ta/" },
        Prefix { "folderMissing",
            "[Software\\\\Cavedog Entertainment\\\\Total Annihilation] 1\n"
            "\"Dir\"=\"C:\\\\CAVEDOG\\\\TOTALA\"\n",
            "drive_c", "" },
        Prefix { "noEntry",
            "[Software\\\\Cavedog Entertainment\\\\Other Game] 1\n\"Dir\"=\"C:\\\\TA\"\n",
            "drive_c/TA", "" },
        Prefix { "unknownDrive",
            "[Software\\\\Cavedog Entertainment\\\\Total Annihilation] 1\n"
            "\"Dir\"=\"Q:\\\\TA\"\n",
            "drive_c/TA", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// The game variable is set but empty and so does not count; the prefix names a folder that does
// not exist, so nothing is found.
TEST_F(GetTADirectory, noPrefixGivesEmpty)
{
    QTemporaryDir dir;
    ScopedEnv game("QUORVANE_GAME_DIR", "");
    ScopedEnv wine("WINEPREFIX", dir.path().toStdString() + "/none");
    EXPECT_EQ(hpi::GetTADirectory(), "");
}

} // namespace
