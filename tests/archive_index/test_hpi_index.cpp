// The game archive index: grouping of members, excludes, AI profiles, look-ups and the
// start-up scan over a folder of archives.
#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "platform/ui/operation_guard.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

using fixture::writeGameArchive;

namespace {

// Two lists that run side by side: the member at each index came from the archive at the same
// index, so a group of two members from one archive lists that archive twice.
struct Group
{
    std::vector<std::string> archives;
    std::vector<std::string> members;
};

// Copies one group out of the shared HPIIndex. A group number that has no entries comes back with
// a single empty member rather than with no members.
Group group(int16_t number)
{
    Group g;
    HPIIndex.CopyArrays(number, g.archives, g.members);
    return g;
}

// The members of a group in name order: an archive lists its members in its own stored order.
std::vector<std::string> sortedMembers(int16_t number)
{
    std::vector<std::string> members = group(number).members;
    std::sort(members.begin(), members.end());
    return members;
}

// Each test gets its own temporary folder. folder keeps a trailing "/" so that an archive name can
// be appended to it directly.
class HpiIndex : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString() + "/";
    }

    // A failed write is reported under the archive's name but does not end the test, and the path
    // is returned either way.
    std::string write(const std::string& name, const std::vector<fixture::ArchiveMember>& members)
    {
        std::string path = folder + name;
        EXPECT_TRUE(writeGameArchive(path, members)) << name;
        return path;
    }

    QTemporaryDir dir;
    std::string folder;
};

} // namespace

using HpiIndexText = ProgramTest;

// Groups are chosen by how the member path starts, ignoring case: 0 for sections, 1 for features,
// 2 for anims and 3 for objects3d. A backslash after that leading text is not needed, since
// "sectionsx.y" still lands in group 0.
TEST_F(HpiIndex, MembersGoToTheGroupOfTheirLeadingCharacters)
{
    const std::string path = write("a.hpi",
        {
            { "sections\\arctic\\a.sct", "s" }, { "sectionsx.y", "s" }, // leading characters only
            { "features\\arctic\\rocks.tdf", "f" }, { "featuresx.tdf", "f" },
            { "ANIMS\\Tree.GAF", "a" }, { "objects3d\\rock.3do", "o" },
            { "anims\\nodot", "n" }, // no "." in the path: not indexed
            { "maps\\island.tnt", "m" }, // other folders are ignored
        });
    // Initialize empties the groups, so they hold only this archive's members.
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(path);

    EXPECT_EQ(
        sortedMembers(0), (std::vector<std::string> { "sections\\arctic\\a.sct", "sectionsx.y" }));
    EXPECT_EQ(sortedMembers(1),
        (std::vector<std::string> { "features\\arctic\\rocks.tdf", "featuresx.tdf" }));
    EXPECT_EQ(group(2).members, (std::vector<std::string> { "ANIMS\\Tree.GAF" }));
    EXPECT_EQ(group(3).members, (std::vector<std::string> { "objects3d\\rock.3do" }));
    // Two sections members from one archive give two copies of its path.
    EXPECT_EQ(group(0).archives, (std::vector<std::string> { path, path }));
    Group none = group(7);
    EXPECT_EQ(none.members, (std::vector<std::string> { "" })) << "a group that does not exist";
}

// Each profile name is the text after the "ai\" folder up to the ".". A name that matches an
// earlier one apart from case is not added. "DEFAULT" comes from first.hpi and so outranks
// "Default" from ai.hpi. Loading ai.hpi a second time adds nothing.
TEST_F(HpiIndex, AIProfilesAreUniqueIgnoringCaseAndKeepTheirFirstSpelling)
{
    // Only the empty slot 0 is left, so the expected list counts just the names this test loads.
    AIProfiles = { "" };
    const std::string first = write("first.hpi", { { "ai\\DEFAULT.txt", "" } });
    const std::string path = write("ai.hpi",
        {
            { "AI\\Default.TXT", "" }, { "ai\\Hard.txt", "" },
            { "ai\\.txt", "" }, // gives the empty name, which slot 0 already holds
            { "ai\\x", "" }, // no "."
            { "ai.a", "" }, // fewer than 7 characters
        });
    HPIIndex.LoadHPI(first);
    HPIIndex.LoadHPI(path);
    HPIIndex.LoadHPI(path);
    EXPECT_EQ(AIProfiles, (std::vector<std::string> { "", "DEFAULT", "Hard" }));
}

// An exclude matches a whole folder name, ignoring case, at any depth: "arctic\rocks\" and
// "Rocks\" are dropped. "rocks.tdf" is kept because it is a file, and "rocksy\" is kept because it
// is a longer folder name. Slot 0 of the excludes is empty.
TEST_F(HpiIndex, ExcludedFeatureFoldersAreDroppedAnywhereInThePath)
{
    FeatureExcludes = { "", "Rocks" };
    const std::string path = write("f.hpi",
        {
            { "features\\arctic\\rocks\\x.tdf", "" },
            { "features\\Rocks\\x.tdf", "" },
            { "features\\rocks.tdf", "" }, // a file, not a folder of that name
            { "features\\rocksy\\x.tdf", "" },
            { "features\\arctic\\trees.tdf", "" },
        });
    HPIIndex.LoadHPI(path);
    // Sorted so that the order stored in the archive does not matter.
    EXPECT_EQ(sortedMembers(1),
        (std::vector<std::string> {
            "features\\arctic\\trees.tdf", "features\\rocks.tdf", "features\\rocksy\\x.tdf" }));
}

// A search matches by the end of a member path, ignoring case, and the group is walked in load
// order. For example, "CK.gaf" passes over Tree.gaf and tree.gaf and matches rock.gaf in
// second.hpi.
TEST_F(HpiIndex, FindFileTakesTheFirstMemberEndingWithTheSearchText)
{
    const std::string first = write("first.hpi", { { "anims\\Tree.gaf", "1" } });
    const std::string second
        = write("second.hpi", { { "anims\\tree.gaf", "2" }, { "anims\\rock.gaf", "2" } });
    HPIIndex.LoadHPI(first);
    HPIIndex.LoadHPI(second);

    struct Case
    {
        const char* search;
        std::string archive;
        std::string member;
    };
    const Case cases[] = {
        { "anims\\TREE.GAF", first, "anims\\Tree.gaf" },
        { "anims\\rock.gaf", second, "anims\\rock.gaf" },
        { "CK.gaf", second, "anims\\rock.gaf" }, // any end of the path
        { "", first, "anims\\Tree.gaf" }, // the empty text matches slot 0
        { "anims\\missing.gaf", "in", "out" }, // no match: the outputs stay
    };
    for (const Case& c : cases) {
        // The outputs start as sentinels so a miss can be seen: FindFile leaves both alone when
        // nothing matches.
        std::string archive = "in", member = "out";
        HPIIndex.FindFile(2, c.search, archive, member);
        EXPECT_EQ(archive, c.archive) << c.search;
        EXPECT_EQ(member, c.member) << c.search;
    }

    std::string archive = "in", member = "out";
    // Group 3 got no member from either archive, so the lookup falls through with nothing found.
    HPIIndex.FindFile(3, "rock.3do", archive, member);
    EXPECT_EQ(archive, "in") << "a group that never received an entry";
    EXPECT_EQ(member, "out");
}

// "\tree.gaf" and "b\TREE.gaf" both end base.hpi's first member, so it wins. "s\tree.gaf" needs
// the folder to end in "s", which only "anims\tree.gaf" does. No slot ends in "x\anims\tree.gaf".
TEST_F(HpiIndex, FindFileWithAFolderTakesTheFirstSlotWhosePathEndsWithIt)
{
    const std::string base
        = write("base.hpi", { { "anims\\sub\\tree.gaf", "1" }, { "anims\\tree.gaf", "2" } });
    const std::string patch
        = write("patch.hpi", { { "ANIMS\\Tree.GAF", "3" }, { "anims\\rock.gaf", "3" } });
    HPIIndex.LoadHPI(base);
    HPIIndex.LoadHPI(patch);
    // "anims\rock.gaf" returns "ANIMS\rock.gaf", although patch.hpi holds it as "anims\rock.gaf"
    // after its member "ANIMS\Tree.GAF".
    const std::pair<const char*, const char*> cases[] = {
        { "\\tree.gaf", "anims\\sub\\tree.gaf" }, { "b\\TREE.gaf", "anims\\sub\\tree.gaf" },
        { "s\\tree.gaf", "anims\\tree.gaf" }, { "anims\\tree.gaf", "anims\\tree.gaf" },
        { "x\\anims\\tree.gaf", "out" },
        { "anims\\rock.gaf", "ANIMS\\rock.gaf" }, // the folder keeps the case it came with
        { "anims\\", "out" }, // no file name: looked for along every slot, and none ends so
    };
    // Only the member is checked here.
    for (const auto& [search, expected] : cases) {
        std::string archive = "in", member = "out";
        HPIIndex.FindFile(2, search, archive, member);
        EXPECT_EQ(member, expected) << search;
    }
}

// A file of 64 "x" bytes, a path that does not exist and an archive cut in half all add nothing to
// any of the four groups.
TEST_F(HpiIndex, UnreadableArchiveLeavesNoTrace)
{
    ASSERT_TRUE(fixture::writePlainFile(folder + "junk.hpi", std::string(64, 'x')));
    const std::string good = write("good.hpi", { { "anims\\a.gaf", "" } });
    // broken holds the first half of good.hpi's bytes, so its start is valid but its end is
    // missing.
    const std::string broken = good + ".cut";
    {
        QFile in(QString::fromStdString(good));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        ASSERT_TRUE(fixture::writePlainFile(broken, bytes.left(bytes.size() / 2).toStdString()));
    }
    HPIIndex.LoadHPI(folder + "junk.hpi");
    HPIIndex.LoadHPI(folder + "missing.hpi");
    HPIIndex.LoadHPI(broken);
    for (int16_t g = 0; g < 4; ++g)
        EXPECT_EQ(group(g).members, (std::vector<std::string> { "" })) << g;
}

// The scan lists .gp3 first, then .ccx, then .ufo, then the other archives in lower-case name
// order: base.hpi, myhpi, totala1.hpi, zz.gpf. An archive listed earlier wins a lookup. Not listed
// are readme.txt, maps.hpi.old, the hidden .hidden.hpi and the folder folder.hpi. myhpi is listed
// although it is not an archive.
TEST_F(HpiIndex, ScanListsArchivesSoThatPatchesWinAndOpensThemByTheirRealNames)
{
    write("base.hpi", { { "anims\\tree.gaf", "base" }, { "features\\arctic\\t.tdf", "" } });
    write("patch.ccx", { { "anims\\tree.gaf", "patch" } });
    write("TOTALA1.HPI", { { "objects3d\\rock.3do", "" } });
    write("Zz.gpf", { { "sections\\z.sct", "" } });
    write("a.ufo", { { "maps\\a.tnt", "" } });
    write("late.gp3", { { "anims\\tree.gaf", "gp3" } });
    write("maps.hpi.old", { { "anims\\old.gaf", "" } });
    ASSERT_TRUE(fixture::writePlainFile(folder + "myhpi", "not an archive"));
    ASSERT_TRUE(fixture::writePlainFile(folder + "readme.txt", "text"));
    write(".hidden.hpi", { { "anims\\hidden.gaf", "" } });
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.hpi"));

    // Empty entries and a folder that does not exist contribute no archives and no reports.
    TADirectories = { "", folder, "", dir.path().toStdString() + "/missing/" };
    std::vector<std::array<int32_t, 3>> updates;
    // Each listed archive gives one report, myhpi included, with kind 0, a running count starting
    // at 1 and the total of 7.
    IndexGameArchives([&](int16_t kind, int32_t value, int32_t max) {
        updates.push_back({ kind, value, max });
    });

    EXPECT_EQ(HPIArchives,
        (std::vector<std::string> { "", folder + "late.gp3", folder + "patch.ccx", folder + "a.ufo",
            folder + "base.hpi", folder + "myhpi", folder + "totala1.hpi", folder + "zz.gpf" }));
    ASSERT_EQ(updates.size(), 7u);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(updates[size_t(i)], (std::array<int32_t, 3> { 0, i + 1, 7 }));

    std::string archive, member;
    HPIIndex.FindFile(2, "anims\\tree.gaf", archive, member);
    // late.gp3 comes first in the list, so its copy of tree.gaf is found.
    EXPECT_EQ(archive, folder + "late.gp3");
    // a.ufo holds only a maps member, which is ignored, so it adds nothing to group 2.
    EXPECT_EQ(group(2).archives,
        (std::vector<std::string> {
            folder + "late.gp3", folder + "patch.ccx", folder + "base.hpi" }));
    archive.clear();
    HPIIndex.FindFile(3, "rock.3do", archive, member);
    // HPIArchives holds the lower-case name "totala1.hpi", yet the archive found is opened and
    // kept under its name on disk.
    EXPECT_EQ(archive, folder + "TOTALA1.HPI") << "opened and kept by the name on disk";
    EXPECT_EQ(group(0).members, (std::vector<std::string> { "sections\\z.sct" }));
}

// The scan does not merge folder paths: the folder written with and without its "/" is walked
// twice, and both entries read folder + "one.hpi".
TEST_F(HpiIndex, FolderListedTwiceIsIndexedTwice)
{
    write("one.hpi", { { "anims\\a.gaf", "" } });
    const std::string again = folder.substr(0, folder.size() - 1); // without its "/"
    TADirectories = { folder, again };
    IndexGameArchives();
    EXPECT_EQ(
        HPIArchives, (std::vector<std::string> { "", folder + "one.hpi", folder + "one.hpi" }));
    EXPECT_EQ(group(2).members, (std::vector<std::string> { "anims\\a.gaf", "anims\\a.gaf" }));
}

namespace {

// Everything the index holds: the four groups and the AI profiles.
struct IndexContents
{
    // A snapshot of the four groups and the AI profiles. The equality test compares every group's
    // two lists and the profiles in order.
    std::array<Group, 4> groups;
    std::vector<std::string> profiles;
    bool operator==(const IndexContents& o) const
    {
        for (size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].archives != o.groups[g].archives
                || groups[g].members != o.groups[g].members)
                return false;
        }
        return profiles == o.profiles;
    }
};

// Reads groups 0 to 3 through group() and copies the current AIProfiles.
IndexContents indexContents()
{
    IndexContents c;
    for (int16_t g = 0; g < 4; ++g)
        c.groups[size_t(g)] = group(g);
    c.profiles = AIProfiles;
    return c;
}

} // namespace

// Number 40 is a plain 64-byte file and number 90 is cut to 24 bytes, so 148 archives are
// readable. The names are padded to three digits, so name order matches number order, m000 to
// m149.
TEST_F(HpiIndex, ScanFilesWhatArchivesLoadedOneAfterAnotherFile)
{
    // More archives than the scan reads ahead at a time, an unreadable and a cut archive among
    // them, one member name in all of them, excluded features and AI profiles met again.
    const int count = 150;
    std::vector<std::string> readable;
    for (int a = 0; a < count; ++a) {
        char name[16];
        std::snprintf(name, sizeof name, "m%03d.ufo", a);
        const std::string n = std::to_string(a);
        if (a == 40) {
            ASSERT_TRUE(fixture::writePlainFile(folder + name, std::string(64, 'x')));
            continue;
        }
        std::vector<fixture::ArchiveMember> members = {
            { "anims\\common.gaf", n },
            { "anims\\m" + n + ".gaf", n },
            { "features\\Keep\\f" + n + ".tdf", n },
            { "features\\SKIP\\x" + n + ".tdf", n },
            { a % 2 ? "ai\\Hard.txt" : "ai\\hard.txt", n },
            { "ai\\p" + n + ".txt", n },
            { "sections\\w\\s" + n + ".sct", n },
            { "sections\\nodot", n },
            { "objects3d\\o" + n + ".3do", n },
            { "maps\\m" + n + ".tnt", n },
        };
        write(name, members);
        if (a == 90) {
            QFile file(QString::fromStdString(folder + name));
            // After the cut the archive is still written and reported, but its number stays out of
            // readable.
            ASSERT_TRUE(file.resize(24)); // the header whole, the directory cut
            continue;
        }
        readable.push_back(n);
    }
    TADirectories = { folder };
    FeatureExcludes = { "", "skip" };
    AIProfiles.assign(1, std::string());
    // One report per archive, with the count rising by one each time, and max always 150.
    int32_t reports = 0;
    IndexGameArchives([&](int16_t, int32_t value, int32_t max) {
        EXPECT_EQ(value, ++reports);
        EXPECT_EQ(max, count);
    });
    EXPECT_EQ(reports, count) << "one report per archive, the unreadable ones too";
    const IndexContents scanned = indexContents();

    const Group& animGroup = scanned.groups[classHPI::Anims];
    // Two anims members per readable archive, in name order: common.gaf, then that archive's own
    // m<n>.gaf.
    ASSERT_EQ(animGroup.members.size(), 2 * readable.size());
    for (size_t i = 0; i < readable.size(); ++i) {
        EXPECT_EQ(animGroup.members[2 * i], "anims\\common.gaf") << i;
        EXPECT_EQ(animGroup.members[2 * i + 1], "anims\\m" + readable[i] + ".gaf") << i;
    }
    std::string archive, member;
    HPIIndex.FindFile(classHPI::Anims, "anims\\COMMON.gaf", archive, member);
    EXPECT_EQ(archive, folder + "m000.ufo") << "the first archive's member wins";
    // The exclude "skip" drops the "SKIP" folders despite the difference in case.
    for (const std::string& m : scanned.groups[classHPI::Features].members)
        EXPECT_EQ(m.find("SKIP"), std::string::npos) << m;
    ASSERT_GE(scanned.profiles.size(), 2u);
    EXPECT_EQ(scanned.profiles[1], "hard") << "a profile met again in another case is not added";
    // The profiles are the empty slot, "hard", and one p<n> for each readable archive: 2 + 148 =
    // 150.
    EXPECT_EQ(scanned.profiles.size(), 2 + readable.size());

    // The same archives loaded one at a time, in the order listGameArchives gives, must build
    // exactly what the scan built. The profiles are reset too, because Initialize is not relied on
    // to clear them.
    AIProfiles.assign(1, std::string());
    HPIIndex.Initialize();
    // listGameArchives returns bare names, so the folder is put in front of each.
    for (const std::string& name : listGameArchives(folder))
        HPIIndex.LoadHPI(folder + name);
    EXPECT_TRUE(scanned == indexContents());
    // Puts the exclude list back to just its empty slot.
    FeatureExcludes = { "" };
}

namespace {

// A user who clicks while the scan lets window events run: every pump tries to change the
// index and the lists the scan walks.
class ImpatientUser : public ScriptedUi
{
public:
    // On every event pump this clears the index, loads another archive and empties the folder
    // list, all while the scan is still running. It also records whether an operation was marked
    // as running at that moment.
    void doEvents() override
    {
        ScriptedUi::doEvents();
        sawGuard = sawGuard || ui::OperationRunning();
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(extra);
        TADirectories.clear();
    }
    std::string extra;
    bool sawGuard = false;
};

} // namespace

TEST_F(HpiIndex, ClicksDuringTheScanCannotChangeWhatItWalks)
{
    write("a.hpi", { { "anims\\a.gaf", "" }, { "anims\\b.gaf", "" } });
    write("b.hpi", { { "anims\\c.gaf", "" } });
    ImpatientUser user;
    user.extra = write("extra.ccx", { { "anims\\x.gaf", "" } });
    // Renamed to .bin so the scan's own listing skips it. x.gaf can then only come from the pumps,
    // and it must not be in the result.
    ASSERT_TRUE(QFile::rename(
        QString::fromStdString(user.extra), QString::fromStdString(folder + "extra.bin")));
    user.extra = folder + "extra.bin";
    TADirectories = { folder };

    IndexGameArchives();

    EXPECT_TRUE(user.sawGuard);
    // The scan clears its running mark when it ends.
    EXPECT_FALSE(ui::OperationRunning());
    // The scan's result is exactly a, b and c, unchanged by what the pumps did.
    EXPECT_EQ(sortedMembers(2),
        (std::vector<std::string> { "anims\\a.gaf", "anims\\b.gaf", "anims\\c.gaf" }));
}

// With 20000 members, the pump count is bounded by the time taken. For example, a scan of 330 ms
// allows at most 330 / 33 + 2 = 12 pumps.
TEST_F(HpiIndex, AScanOfThousandsOfMembersLetsEventsRunAboutThirtyTimesASecond)
{
    // Events run at the first member of an archive, then as often as the window repaints,
    // however many members there are.
    std::vector<fixture::ArchiveMember> members;
    for (int m = 0; m < 20000; ++m)
        members.push_back({ "anims\\a" + std::to_string(m) + ".gaf", "" });
    write("big.hpi", members);
    TADirectories = { folder };
    ScriptedUi user;
    QElapsedTimer clock;
    clock.start();
    IndexGameArchives();
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(group(2).members.size(), 20000u);
    // The first member alone causes at least one pump.
    EXPECT_GE(user.eventPumps(), 1);
    EXPECT_LE(user.eventPumps(), elapsed / 33 + 2) << "in " << elapsed << " ms";
}

// TrimAtNull cuts its string at the first zero byte, in place, and returns it. BytesToString reads
// at most 256 bytes and stops at a zero. A byte above 127, such as 0xE9, is kept as it is.
TEST_F(HpiIndexText, TrimAtNullAndBytesToString)
{
    std::string s("abc\0def", 7);
    EXPECT_EQ(TrimAtNull(s), "abc");
    EXPECT_EQ(s, "abc");
    s = "plain";
    EXPECT_EQ(TrimAtNull(s), "plain");

    std::vector<uint8_t> buffer(300, 'x');
    EXPECT_EQ(BytesToString(buffer).size(), 256u) << "at most 256 bytes";
    buffer[3] = 0;
    EXPECT_EQ(BytesToString(buffer), "xxx");
    buffer[0] = 0xE9;
    EXPECT_EQ(BytesToString(buffer), "\xE9xx");
}

// dir.path() has no trailing "/" while folder does, so GetGameDirectory adds it. The variable's
// earlier value is put back afterwards.
TEST_F(HpiIndex, GameDirectoryEndsInASlash)
{
    const QByteArray saved = qgetenv("QUORVANE_GAME_DIR");
    qputenv("QUORVANE_GAME_DIR", dir.path().toUtf8());
    EXPECT_EQ(GetGameDirectory(), folder);
    qputenv("QUORVANE_GAME_DIR", saved);
}

// The excludes are set only after game.hpi is loaded, so "green" is left out of extra.ufo alone.
// extra.ufo's first load, under another spelling of its path, leaves no second copy after
// LoadHPIFirst: the features group lists extra once and game once.
TEST_F(HpiIndex, OneMoreArchiveIsSearchedFirstAndTheOthersStay)
{
    const std::string game = write("game.hpi",
        {
            { "anims\\trees.gaf", "g" },
            { "features\\green\\trees.tdf", "g" },
            { "sections\\green\\grass\\g.sct", "g" },
        });
    const std::string extra = write("extra.ufo",
        {
            { "anims\\trees.gaf", "e" },
            { "features\\arctic\\ice.tdf", "e" },
            { "features\\green\\more.tdf", "e" },
        });
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    // An archive indexed before (by another spelling of its path) is not listed twice.
    HPIIndex.LoadHPI(folder + "./extra.ufo");
    FeatureExcludes = { "", "green" };

    ASSERT_TRUE(HPIIndex.LoadHPIFirst(extra));
    std::string archive, member;
    HPIIndex.FindFile(classHPI::Anims, "trees.gaf", archive, member);
    EXPECT_EQ(archive, extra) << "the new archive's member wins";
    archive.clear();
    HPIIndex.FindFile(classHPI::Sections, "g.sct", archive, member);
    EXPECT_EQ(archive, game) << "the game's members are still found";
    const Group features = group(classHPI::Features);
    EXPECT_EQ(features.archives, (std::vector<std::string> { extra, game }))
        << "the excluded world is left out of the new archive only";
    EXPECT_EQ(features.members,
        (std::vector<std::string> { "features\\arctic\\ice.tdf", "features\\green\\trees.tdf" }));

    FeatureExcludes = { "" };
    // A missing archive makes LoadHPIFirst return false, and the group lists are left as they
    // were.
    EXPECT_FALSE(HPIIndex.LoadHPIFirst(folder + "missing.hpi"));
    EXPECT_EQ(group(classHPI::Features).members, features.members) << "the index is kept";
}
