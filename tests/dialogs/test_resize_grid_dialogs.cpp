// The Resize Map and Grid Size dialogs: what they open with, what they clamp, what OK applies.
#include "mainwindow/file_commands_fixture.h"

#include "dialogs/FrmGridSize.h"
#include "dialogs/FrmMapResize.h"
#include "modal_dialog.h"
#include "support/program_test.h"
#include "widgets/number_box.h"

#include <QLabel>

namespace {

// Fixture that opens the Resize Map dialog over a window with maps.
class ResizeDialog : public WindowWithMaps
{
protected:
    // Opens the dialog over the current map, lets act work on it, and says whether it resized.
    bool resize(const std::function<void(FrmMapResize&)>& act)
    {
        bool resized = false;
        // whileModal is expected to see the dialog open. resized takes what FrmMapResize::Show
        // returns.
        EXPECT_TRUE(
            whileModal<FrmMapResize>([&] { resized = FrmMapResize::Show(window.get()); }, act));
        return resized;
    }
};

} // namespace

using GridSizeDialog = ProgramTest;

TEST_F(ResizeDialog, OpensAtTheMapsSizeAndClampsWhatIsTyped)
{
    // 128 by 64 tiles is 256 cells wide at two cells per tile, and the label divides by 16 to give
    // "8 x 4".
    NewMap(128, 64);
    ASSERT_EQ(map(0).Width(), 256);
    resize([](FrmMapResize& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Resize Map");
        EXPECT_EQ(dialog.TxtWidth->text(), "128");
        EXPECT_EQ(dialog.TxtHeight->text(), "64");
        EXPECT_EQ(dialog.Scroll[0]->value(), 128);
        EXPECT_EQ(dialog.LblMapSize->text(), "8 x 4");
        const struct
        {
            const char* typed;
            int32_t kept;
        } clamps[] = { { "8", 16 }, { "5000", 4096 }, { "tiles", 16 }, { "17.5", 18 },
            { "16.5", 16 }, { "4096.4", 4096 }, { "-3", 16 } };
        // A box that is left is clamped to 16..4096, with halves rounded to even: 17.5 gives 18
        // and 16.5 gives 16. Text with no number, or a negative value, gives 16.
        for (const auto& c : clamps) {
            typeAndLeave(dialog.TxtWidth, c.typed);
            EXPECT_EQ(dialog.Scroll[0]->value(), c.kept) << c.typed;
            EXPECT_EQ(dialog.TxtWidth->text(), QString::number(c.kept)) << c.typed;
        }
        // 17 / 16 rounds up to 2 units wide.
        typeAndLeave(dialog.TxtWidth, "17");
        EXPECT_EQ(dialog.LblMapSize->text(), "2 x 4");
        // Cancel leaves the map at 256 by 128 cells.
        dialog.CmdCancel->click();
    });
    EXPECT_EQ(map(0).Width(), 256) << "Cancel leaves the map";
    EXPECT_EQ(map(0).Height(), 128);
}

TEST_F(ResizeDialog, OKResizesWithTheClampedSizeAndRefusesSidesNoFileHolds)
{
    NewMap(64, 64);
    const bool resized = resize([this](FrmMapResize& dialog) {
        // Typed and confirmed with Enter: never left, so OK clamps it.
        dialog.TxtWidth->setText("5000");
        // OK clamps the unleft 5000 to 4096, which is still over the 2048 tile limit. It is
        // refused with one message and the dialog stays open.
        dialog.CmdOK->click();
        ASSERT_EQ(user.messages().size(), 1);
        EXPECT_TRUE(user.messages()[0].startsWith("A map can be at most 2048 tiles"));
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another size";
        dialog.TxtWidth->setText("nothing");
        dialog.TxtHeight->setText("20");
        // "nothing" gives 16 tiles, which is 32 cells, and 20 gives 40 cells.
        dialog.CmdOK->click();
    });
    EXPECT_TRUE(resized);
    EXPECT_EQ(map(0).Width(), 32) << "a text with no number gives the smallest side";
    EXPECT_EQ(map(0).Height(), 40);
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(ResizeDialog, NothingOpensWithoutAMap)
{
    // resized starts true, so the check shows that Show itself returns false when no map is
    // loaded. whileModal also sees no dialog open.
    bool resized = true;
    EXPECT_FALSE(whileModal<FrmMapResize>(
        [&] { resized = FrmMapResize::Show(window.get()); }, [](FrmMapResize&) {}));
    EXPECT_FALSE(resized);
}

// gridSide raises values under 32 to 32, rounds halves to even (32.5 to 32, 33.5 to 34) and reads
// a number at the start of the text. A value outside the 16-bit range, such as 32767.5 rounding to
// 32768, or 40000, gives no side.
TEST_F(GridSizeDialog, TheSideABoxGives)
{
    const struct
    {
        const char* typed;
        std::optional<int16_t> side;
    } cases[] = { { "10", 32 }, { "48", 48 }, { "32.5", 32 }, { "33.5", 34 }, { "", 32 },
        { "-40", 32 }, { " 64 px", 64 }, { "32767", 32767 }, { "32767.5", std::nullopt },
        { "40000", std::nullopt }, { "-32769", std::nullopt }, { "1e9", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(FrmGridSize::gridSide(c.typed), c.side) << c.typed;
}

TEST_F(GridSizeDialog, OKSetsTheGridAndTheCloseBoxLeavesIt)
{
    ScriptedUi user;
    GridWidth = 64;
    GridHeight = 128;
    bool ok = true;
    EXPECT_TRUE(whileModal<FrmGridSize>([&] { ok = FrmGridSize::Show(nullptr); },
        [](FrmGridSize& dialog) {
            // Both boxes open at 32 even though the grid is 64 by 128.
            EXPECT_EQ(dialog.TxtX->text(), "32") << "whatever the grid is";
            EXPECT_EQ(dialog.TxtY->text(), "32");
            dialog.TxtX->setText("900");
            // Closing through the close box makes Show return false and leaves the grid as it was.
            dialog.close();
        }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(GridWidth, 64);
    EXPECT_EQ(GridHeight, 128);

    EXPECT_TRUE(whileModal<FrmGridSize>([&] { ok = FrmGridSize::Show(nullptr); },
        [](FrmGridSize& dialog) {
            // 100000 gives no side, so the width keeps 64 while the height takes 48.
            dialog.TxtX->setText("100000");
            dialog.TxtY->setText("48");
            dialog.CmdOK->click();
        }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GridWidth, 64) << "too large for 16 bits: that direction keeps its size";
    EXPECT_EQ(GridHeight, 48);
    resetToolGlobals();
    EXPECT_TRUE(whileModal<FrmGridSize>([&] { ok = FrmGridSize::Show(nullptr); },
        [](FrmGridSize& dialog) {
            dialog.TxtX->setText("99999");
            dialog.CmdOK->click();
        }));
    EXPECT_EQ(GridWidth, 32) << "a kept size is at least 32 as well";
}
