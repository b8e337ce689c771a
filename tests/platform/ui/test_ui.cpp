// The seams to the user: filters, the busy pointer, default titles and the settings store.
#include "platform/ui/settings.h"
#include "platform/ui/ui.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/settings_store.h"

#include <gtest/gtest.h>

#include <limits>

using FileFilters = ProgramTest;
using MessageBoxes = ProgramTest;
using FileDialogs = ProgramTest;
using BusyPointer = ProgramTest;
using Settings = ProgramTest;

TEST_F(FileFilters, VbFiltersBecomeQtFilters)
{
    // Description and pattern alternate: three pairs, and the first description already contains
    // its patterns in brackets.
    QString vb = "TA:CC map (*.ufo)|*.ufo|TA map|*.ufo|Maps|*.tnt;*.ufo";
    // A description that already has "(...)" is kept as it is; others get their patterns appended,
    // with ';' between patterns turned into a space.
    EXPECT_EQ(ui::qtFilter(vb), "TA:CC map (*.ufo);;TA map (*.ufo);;Maps (*.tnt *.ufo)");
    // Entries count from 1: index 2 is the second pair, and index 4 is past the three pairs, which
    // gives an empty string.
    EXPECT_EQ(ui::qtFilterEntry(vb, 2), "TA map (*.ufo)");
    EXPECT_EQ(ui::qtFilterEntry(vb, 4), "");
    EXPECT_EQ(ui::vbFilterIndex(vb, "Maps (*.tnt *.ufo)"), 3);
    // A filter that matches no entry gives 1, the first entry.
    EXPECT_EQ(ui::vbFilterIndex(vb, "nothing"), 1);
}

TEST_F(MessageBoxes, UntitledBoxesShowTheProgramName)
{
    ScriptedUi user;
    // Queued answers are taken in order; each MsgBox call uses up one of them.
    user.answerMsgBox(ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Save?", ui::vbYesNo | ui::vbQuestion), ui::vbNo);
    // With nothing queued, an OK-only box returns vbOK, its only button.
    EXPECT_EQ(ui::MsgBox("Done", ui::vbOKOnly, "Save Map"), ui::vbOK);
    ASSERT_EQ(user.shown().size(), 2u);
    // An empty title is replaced by the program name; an explicit title stays as given.
    EXPECT_EQ(user.shown()[0].title, "Quorvane");
    EXPECT_EQ(user.shown()[0].style, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(user.shown()[1].title, "Save Map");
    EXPECT_EQ(user.messages(), QStringList({ "Save?", "Done" }));
}

TEST_F(FileDialogs, AnswersComeInOrderAndAnEmptyPathCancels)
{
    ScriptedUi user;
    // Queues the path together with the filter index the user picked; the empty path queued next
    // means the dialog was cancelled.
    user.answerFile("/tmp/a.tnt", 2);
    user.answerFile("");
    ui::FileDialogRequest r;
    r.DialogTitle = "Open Map";
    r.Filter = "A|*.a|B|*.b";
    auto first = ui::ShowOpen(r);
    EXPECT_TRUE(first.Accepted);
    EXPECT_EQ(first.FileName, "/tmp/a.tnt");
    EXPECT_EQ(first.FilterIndex, 2);
    EXPECT_FALSE(ui::ShowSave(r).Accepted);
    // An empty queue also reads as a cancel.
    EXPECT_FALSE(ui::ShowSave(r).Accepted); // nothing queued: cancelled
    // shown()[1] is the first save dialog, which follows the open dialog.
    EXPECT_EQ(user.shown()[1].kind, "save");
}

TEST_F(BusyPointer, DoesNotStack)
{
    ScriptedUi user;
    ui::SetBusy(true);
    // A second switch to the same state is not counted as a change.
    ui::SetBusy(true);
    EXPECT_EQ(user.busyChanges(), 1);
    {
        ui::BusyPointer nested;
        EXPECT_TRUE(ui::IsBusy());
    }
    // Leaving the nested BusyPointer gives back the busy state it found, which was still on.
    EXPECT_TRUE(ui::IsBusy()); // the outer state returns
    ui::SetBusy(false);
    EXPECT_FALSE(ui::IsBusy());
    // Two changes in all: on once, then off.
    EXPECT_EQ(user.busyChanges(), 2);
}

TEST_F(Settings, ValuesAreTextByGroupWithDefaults)
{
    EXPECT_EQ(ui::GetSetting("Options", "RetainFeatures", "0"), "0");
    ui::SaveSetting("Options", "RetainFeatures", "True");
    // Keys are kept per group, so the same key in another group does not overwrite it.
    ui::SaveSetting("Locations", "RetainFeatures", "other");
    EXPECT_EQ(ui::GetSetting("Options", "RetainFeatures"), "True");
    EXPECT_EQ(ui::GetSetting("Locations", "RetainFeatures"), "other");
    ui::DeleteSetting("Options", "RetainFeatures");
    EXPECT_EQ(ui::GetSetting("Options", "RetainFeatures", "x"), "x");
}

TEST_F(Settings, NumbersAndSwitchesAreReadAsTheEditorReadsNumbersFromText)
{
    ScopedSettingsStore store;
    EXPECT_EQ(ui::GetSettingNumber("Startup", "Left"), std::nullopt) << "missing";
    EXPECT_TRUE(ui::GetSettingFlag("Startup", "Status", true)) << "missing: the default";
    const struct
    {
        const char* stored;
        std::optional<int32_t> number;
        bool flag;
    } cases[] = { { "1", 1, true }, { " 1", 1, true }, { "1abc", 1, true }, { "0.5", 0, false },
        { "1.5", 2, false }, { "12.5", 12, false }, { "13.5", 14, false }, { "-7", -7, false },
        { "", 0, false }, { "abc", 0, false }, { "2", 2, false },
        { "2147483647", 2147483647, false }, { "-2147483648", -2147483647 - 1, false },
        { "2147483648", std::nullopt, false }, { "1e300", std::nullopt, false } };
    for (const auto& c : cases) {
        // One key is overwritten at each step, so each read sees only that step's text.
        ui::SaveSetting("Startup", "Status", c.stored);
        EXPECT_EQ(ui::GetSettingNumber("Startup", "Status"), c.number) << c.stored;
        EXPECT_EQ(ui::GetSettingFlag("Startup", "Status", true), c.flag) << c.stored;
    }
}

TEST_F(Settings, NumbersCanBeClampedIntoTheRangeTheirUseHolds)
{
    const struct
    {
        const char* stored;
        int32_t number;
    } cases[] = { { "42", 42 }, { " -100", -100 }, { "99.5", 100 }, { "100.5", 100 },
        { "-100.5", -100 }, { "101", 100 }, { "1e300", 100 }, { "-1e300", -100 }, { "1e999", 100 },
        { "-99999999999999999999", -100 }, { "abc", 0 }, { "", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ui::settingNumberIn(c.stored, -100, 100), c.number) << c.stored;
    // Text that is no number reads as 0, which is then clamped like any other number: 0 lies below
    // 5, so the result is 5.
    EXPECT_EQ(ui::settingNumberIn("none", 5, 10), 5) << "0 is outside the range too";
    // Across the full int32 range, 1e300 still clamps to the maximum.
    EXPECT_EQ(ui::settingNumberIn("1e300", std::numeric_limits<int32_t>::min(),
                  std::numeric_limits<int32_t>::max()),
        std::numeric_limits<int32_t>::max());
}
