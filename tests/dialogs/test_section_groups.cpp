// The Edit Sections dialog: the tree of the section library with its slot keys, adding,
// removing and renaming at every level, names refused, and what closing does.
#include "archive_index/index_globals.h"
#include "dialogs/FrmSectionGroups.h"
#include "dialogs/modal_dialog.h"
#include "platform/ui/progress.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"
#include "support/sct_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Fixture for the Edit Sections dialog. Node keys name slots as a world number after "w", a
// category number after "c" and a section number after "s".
class SectionGroupsDialog : public ProgramTest
{
protected:
    // Files sections by member path only; nothing is read.
    static void file(std::initializer_list<const char*> members)
    {
        // Each member path is filed under "a.hpi" without being read. Its folders give the world
        // and the category, and its file name gives the section.
        for (const char* member : members)
            SectionLibrary.AddSection("a.hpi", member);
    }
    // Runs act on the dialog while it is open, then closes it with OK.
    static void edit(const std::function<void(FrmSectionGroups&)>& act)
    {
        // Every edit ends with OK, so the changes are applied before the test inspects
        // SectionLibrary.
        EXPECT_TRUE(whileModal<FrmSectionGroups>([] { FrmSectionGroups::Show(nullptr); },
            [&](FrmSectionGroups& dialog) {
                act(dialog);
                dialog.CmdOK->click();
            }));
    }
    // Every node as "key text", in tree order.
    static QStringList nodes(const FrmSectionGroups& dialog)
    {
        QStringList out;
        // The iterator walks the tree depth first, so each world is followed by its categories and
        // each category by its sections.
        for (QTreeWidgetItemIterator it(dialog.TreeSections); *it; ++it)
            out << FrmSectionGroups::keyOf(*it) + " " + (*it)->text(0);
        return out;
    }
    static void select(FrmSectionGroups& dialog, const QString& key)
    {
        QTreeWidgetItem* item = dialog.node(key);
        // An ASSERT inside a helper returns only from the helper, so a missing key fails the test
        // without touching a null item.
        ASSERT_NE(item, nullptr) << key.toStdString();
        dialog.TreeSections->setCurrentItem(item);
    }
    // Types a new label into the node, as an edit that ends does.
    static void rename(FrmSectionGroups& dialog, const QString& key, const QString& text)
    {
        QTreeWidgetItem* item = dialog.node(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        // processEvents lets the dialog handle the label change, which may refuse it and put the
        // old text back, before the test checks.
        item->setText(0, text);
        QApplication::processEvents();
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<classSection>>& list)
    {
        std::vector<std::string> out;
        for (const auto& s : list)
            out.push_back(s->Name);
        return out;
    }

    ScriptedUi user;
    ScriptedWindow view;
};

} // namespace

// The key is parsed by its letters: "w12c10s3" gives world 12, category 10 and section 3. A part
// that is absent, or an empty key, gives -1.
TEST_F(SectionGroupsDialog, KeysNameTheirSlots)
{
    struct Case
    {
        const char* key;
        int32_t world, category, section;
    } cases[] = { { "w0", 0, -1, -1 }, { "w2c1", 2, 1, -1 }, { "w2c1s14", 2, 1, 14 },
        { "w12c10s3", 12, 10, 3 }, { "", -1, -1, -1 } };
    for (const Case& k : cases) {
        EXPECT_EQ(FrmSectionGroups::GetWorld(k.key), k.world) << k.key;
        EXPECT_EQ(FrmSectionGroups::GetCategory(k.key), k.category) << k.key;
        EXPECT_EQ(FrmSectionGroups::GetSection(k.key), k.section) << k.key;
    }
}

TEST_F(SectionGroupsDialog, AddingToAnEmptyLibraryStartsAtSlotZeroAndEditsTheLabel)
{
    edit([&](FrmSectionGroups& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Sections");
        EXPECT_EQ(dialog.TreeSections->topLevelItemCount(), 0);
        // Add Category needs a selected node, and the tree is still empty.
        dialog.CmdAddCategory->click(); // nothing selected: nothing added
        // A new world takes slot 0 and the name "Untitled", becomes the current item and opens its
        // label for editing.
        dialog.CmdAddGroup->click();
        EXPECT_EQ(nodes(dialog), QStringList { "w0 Untitled" });
        EXPECT_TRUE(dialog.TreeSections->indexWidget(dialog.TreeSections->currentIndex()))
            << "its label is being edited";
        EXPECT_EQ(dialog.TreeSections->currentItem(), dialog.node("w0"));
        // The category joins the selected w0 as c0, and the next world takes slot 1.
        dialog.CmdAddCategory->click();
        dialog.CmdAddGroup->click();
        EXPECT_EQ(nodes(dialog), (QStringList { "w0 Untitled", "w0c0 Untitled", "w1 Untitled" }));
        rename(dialog, "w0c0", "Cliffs");
    });
    ASSERT_EQ(SectionLibrary.worlds().size(), 2u);
    EXPECT_EQ(SectionLibrary.worlds()[0]->Name, "Untitled");
    EXPECT_EQ(SectionLibrary.worlds()[1]->Name, "Untitled") << "an untouched label keeps its name";
    EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[0]->Name, "Cliffs");
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(SectionGroupsDialog, AddRemoveAndRenameFollowTheSlotRules)
{
    file({ "sections\\arctic\\rocks\\r1.sct", "sections\\arctic\\rocks\\r2.sct",
        "sections\\desert\\dunes\\d1.sct", "sections\\green\\grass\\g1.sct",
        "sections\\swamp\\bog\\b1.sct" });
    // The second section of arctic, rocks is the palette's choice before the dialog opens.
    SelectedSection = SectionLibrary.worlds()[0]->categories()[0]->sections()[1];

    edit([&](FrmSectionGroups& dialog) {
        // Filed names are shown with a capital first letter, in slot order.
        EXPECT_EQ(nodes(dialog),
            (QStringList { "w0 Arctic", "w0c0 Rocks", "w0c0s0 R1.sct", "w0c0s1 R2.sct", "w1 Desert",
                "w1c0 Dunes", "w1c0s0 D1.sct", "w2 Green", "w2c0 Grass", "w2c0s0 G1.sct",
                "w3 Swamp", "w3c0 Bog", "w3c0s0 B1.sct" }));
        // A category goes to the world of the selected node, whatever its level.
        select(dialog, "w3c0s0");
        dialog.CmdAddCategory->click();
        EXPECT_EQ(nodes(dialog).last(), "w3c1 Untitled");
        rename(dialog, "w3c1", "Reeds");

        // A world goes with everything below it; its slot is the next new world's.
        select(dialog, "w1");
        // Removing w1 also removes its category and its section. The new world then reuses slot 1
        // but is added at the end of the tree.
        dialog.CmdRemove->click();
        EXPECT_EQ(dialog.node("w1c0s0"), nullptr);
        dialog.CmdAddGroup->click();
        EXPECT_EQ(nodes(dialog).last(), "w1 Untitled") << "reused slot, added last";
        rename(dialog, "w1", "Lava");

        // Removing a category or a section empties its slot instead of shifting the others, so R2
        // keeps the key w0c0s1.
        select(dialog, "w2c0");
        dialog.CmdRemove->click();
        select(dialog, "w0c0s0");
        dialog.CmdRemove->click();
        rename(dialog, "w0", "Polar");
        rename(dialog, "w0c0s1", "big rock.sct");
        EXPECT_EQ(dialog.node("w0c0s1")->text(0), "big rock.sct") << "shown as typed";
    });
    const auto& worlds = SectionLibrary.worlds();
    EXPECT_EQ(worlds[0]->Name, "Polar");
    // The removed section stays in the library as an empty name in slot 0.
    EXPECT_EQ(names(worlds[0]->categories()[0]->sections()),
        (std::vector<std::string> { "", "big rock.sct" }));
    EXPECT_EQ(worlds[1]->Name, "Lava");
    // The world that reused slot 1 holds a category slot 0 with a blank name.
    EXPECT_TRUE(worlds[1]->categories()[0]->Name.empty());
    EXPECT_TRUE(worlds[2]->categories()[0]->Name.empty()) << "the category slot is blank";
    EXPECT_EQ(worlds[3]->categories()[1]->Name, "Reeds");
    EXPECT_TRUE(SelectedSection->Name.empty()) << "closing clears the palette's choice";

    // The next opening shows every item in slot order, in proper case.
    edit([&](FrmSectionGroups& dialog) {
        // Blank slots are not shown on reopening. Green and Lava appear with no children, and the
        // renamed section shows as "Big rock.sct".
        EXPECT_EQ(nodes(dialog),
            (QStringList { "w0 Polar", "w0c0 Rocks", "w0c0s1 Big rock.sct", "w1 Lava", "w2 Green",
                "w3 Swamp", "w3c0 Bog", "w3c0s0 B1.sct", "w3c1 Reeds" }));
    });
}

TEST_F(SectionGroupsDialog, NamesThatWouldBreakAMemberPathAreRefusedAndOthersStaySectionFiles)
{
    file({ "sections\\arctic\\rocks\\r1.sct", "sections\\arctic\\rocks\\r2.sct",
        "sections\\arctic\\ice\\i1.sct", "sections\\green\\grass\\g1.sct" });
    // Each case renames the node at key. A refusal shows message and puts shownAfter back. The
    // cases run in order, so a later case starts from the names earlier ones took. Clashes are
    // found ignoring letter case, "R2" first gets ".sct" added, and messages name the parents in
    // their filed lower case.
    struct Case
    {
        const char* key;
        const char* typed;
        const char* shownAfter;
        const char* message; // none: the name is taken
    } cases[] = {
        { "w1", "ARCTIC", "Green", "The world name \"ARCTIC\" is used by another world." },
        { "w0c1", "rocks", "Ice",
            "The category name \"rocks\" is used by another category in arctic." },
        { "w0c0s0", "R2.sct", "R1.sct",
            "The section name \"R2.sct\" is used by another section in arctic, rocks." },
        { "w0c0s0", "a\\b.sct", "R1.sct", "The section name \"a\\b.sct\" holds \"\\\" or \"/\"." },
        // A section stays a section file: the name with its extension is taken.
        { "w0c0s0", "R2", "R1.sct",
            "The section name \"R2.sct\" is used by another section in arctic, rocks." },
        { "w0", "", "Arctic", "A world name cannot be empty." },
        // Names Windows cannot extract from the exported archive.
        { "w0", "Polar:2", "Arctic",
            "The world name \"Polar:2\" holds the character \":\", which Windows file names "
            "cannot hold." },
        { "w0c1", "nul", "Ice",
            "The category name \"nul\" is NUL, a name Windows keeps for a "
            "device." },
        { "w0c0s0", "r1.sct ", "R1.sct",
            "The section name \"r1.sct \" ends in a blank, which Windows drops from file "
            "names." },
        // Taken: a name that ends in the extension in any letter case keeps it as typed.
        { "w0c0s0", "Rock.SCT", "Rock.SCT", nullptr },
        { "w0c0s0", "ROCK.sct", "ROCK.sct", nullptr },
        { "w0c0s1", "pebble", "pebble.sct", nullptr },
        { "w0c0s1", "pebble.sct.bak", "pebble.sct.bak.sct", nullptr },
    };
    edit([&](FrmSectionGroups& dialog) {
        for (const Case& k : cases) {
            // The messages are cleared before each rename, so each check sees only that rename's
            // message.
            user.clear();
            rename(dialog, k.key, k.typed);
            EXPECT_EQ(dialog.node(k.key)->text(0), k.shownAfter) << k.typed;
            if (!k.message) {
                EXPECT_TRUE(user.messages().isEmpty()) << k.typed;
                continue;
            }
            EXPECT_EQ(user.messages(), QStringList { k.message }) << k.key;
            ASSERT_NE(user.lastMessage(), nullptr) << k.key;
            EXPECT_EQ(user.lastMessage()->title, "Edit Sections");
            // Every refusal comes as an exclamation box titled "Edit Sections".
            EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
        }
    });
    // Refused renames leave the library names in their filed lower case. Taken names are stored as
    // typed, with ".sct" added where it is missing.
    EXPECT_EQ(SectionLibrary.worlds()[1]->Name, "green");
    EXPECT_EQ(SectionLibrary.worlds()[0]->Name, "arctic");
    EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[1]->Name, "ice");
    EXPECT_EQ(names(SectionLibrary.worlds()[0]->categories()[0]->sections()),
        (std::vector<std::string> { "ROCK.sct", "pebble.sct.bak.sct" }));
}

TEST_F(SectionGroupsDialog, AnExportAfterRenamingWritesTheNewMemberNames)
{
    QTemporaryDir dir;
    // A real archive is written and indexed so the export has section data to copy.
    const std::string source = dir.path().toStdString() + "/source.hpi";
    const std::string target = dir.path().toStdString() + "/out.hpi";
    const std::vector<uint8_t> bytes = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
    ASSERT_TRUE(sctfixture::writeArchive(source,
        { { "sections\\Arctic\\Rocks\\a.sct", bytes }, { "sections\\Arctic\\Rocks\\b.sct", bytes },
            { "sections\\Arctic\\Ice\\c.sct", bytes } }));
    HPIIndex.LoadHPI(source);
    // AddSectionsFromHPI files the three members as world Arctic, with the categories Rocks and
    // Ice.
    AddSectionsFromHPI();

    edit([&](FrmSectionGroups& dialog) {
        rename(dialog, "w0", "Polar");
        rename(dialog, "w0c0", "Stones");
        rename(dialog, "w0c0s1", "boulder.sct");
        // Removing c.sct leaves Ice with no sections, and Ice is then absent from the exported
        // members.
        select(dialog, "w0c1s0");
        dialog.CmdRemove->click();
    });
    // The scripted section palette is set to world 0 before ExportHPI runs.
    view.tabs[size_t(ui::Surface::SectionPalette)].world = 0;
    ASSERT_TRUE(SectionLibrary.ExportHPI(QString::fromStdString(target)));
    std::vector<std::string> members = fixture::archiveMembers(target);
    ASSERT_FALSE(members.empty()) << "the archive opens and holds the world";
    // The members are sorted so the check does not depend on the order of the archive.
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members,
        (std::vector<std::string> {
            "sections\\Polar\\Stones\\a.sct", "sections\\Polar\\Stones\\boulder.sct" }));
}

TEST_F(SectionGroupsDialog, WhatIsAddedLivesInMemoryUntilItsGroupIsRemoved)
{
    file({ "sections\\arctic\\rocks\\r1.sct" });
    // Sections filed from archives count as already written.
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 0) << "what the archives hold is kept";
    edit([](FrmSectionGroups& dialog) {
        // The new world, its category and a second category in w0 count as three unexported items.
        dialog.CmdAddGroup->click();
        dialog.CmdAddCategory->click();
        select(dialog, "w0");
        dialog.CmdAddCategory->click();
    });
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 3);
    // A removed group takes what was made in it along; a new group in its slot counts alone.
    edit([](FrmSectionGroups& dialog) {
        // Removing w1 takes its category with it, which leaves only w0's new category.
        select(dialog, "w1");
        dialog.CmdRemove->click();
    });
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 1);
    // The new world reuses the blank slot 1 and counts as one more.
    edit([](FrmSectionGroups& dialog) { dialog.CmdAddGroup->click(); });
    EXPECT_EQ(SectionLibrary.worlds().size(), 2u) << "the blank slot is taken again";
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 2);
}

TEST_F(SectionGroupsDialog, RenamesCountUntilAnExportWritesThemAndAnEmptyCategoryStaysCounted)
{
    QTemporaryDir dir;
    const std::string source = dir.path().toStdString() + "/source.hpi";
    const std::vector<uint8_t> bytes = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
    ASSERT_TRUE(sctfixture::writeArchive(source,
        { { "sections\\Arctic\\Rocks\\a.sct", bytes },
            { "sections\\Arctic\\Ice\\c.sct", bytes } }));
    HPIIndex.LoadHPI(source);
    AddSectionsFromHPI();
    ASSERT_EQ(SectionLibrary.UnexportedCount(), 0);

    // The next start would bring back Rocks and a.sct under their old names, and no Lakes.
    edit([&](FrmSectionGroups& dialog) {
        // Renaming Rocks and a.sct and adding Lakes counts as three items.
        rename(dialog, "w0c0", "Stones");
        rename(dialog, "w0c0s0", "boulder.sct");
        select(dialog, "w0");
        dialog.CmdAddCategory->click();
        rename(dialog, "w0c2", "Lakes");
    });
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 3);
    // Renaming the category to ROCKS matches its old name Rocks apart from letter case, so that
    // category no longer counts.
    edit([&](FrmSectionGroups& dialog) { rename(dialog, "w0c0", "ROCKS"); });
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 2) << "back to its old name, letter case aside";

    // The export writes the renamed section; the empty category is not in it.
    view.tabs[size_t(ui::Surface::SectionPalette)].world = 0;
    ASSERT_TRUE(
        SectionLibrary.ExportHPI(QString::fromStdString(dir.path().toStdString() + "/out.hpi")));
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 1) << "Lakes";
    // A rename made after the export counts again.
    edit([&](FrmSectionGroups& dialog) { rename(dialog, "w0", "Polar"); });
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 2);
}
