// The Feature Filters dialog: what it opens with, its clamps, OK and Cancel.
#include "mainwindow/file_commands_fixture.h"

#include "dialogs/FrmFeatureFill.h"
#include "modal_dialog.h"
#include "widgets/number_box.h"

namespace {

// WindowWithMaps provides the main window and NewMap. fill adds a way to run the dialog modally
// from it.
class FeatureFillDialog : public WindowWithMaps
{
protected:
    // Returns what Show returned, true for OK. The EXPECT also fails the test if no Feature
    // Filters dialog came up.
    bool fill(const std::function<void(FrmFeatureFill&)>& act)
    {
        bool ok = false;
        EXPECT_TRUE(
            whileModal<FrmFeatureFill>([&] { ok = FrmFeatureFill::Show(window.get()); }, act));
        return ok;
    }
};

} // namespace

TEST_F(FeatureFillDialog, OpensWithTheFiltersAndClampsEachBoxIntoItsRange)
{
    fill([](FrmFeatureFill& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Feature Filters");
        EXPECT_EQ(dialog.MinHeight->box()->text(), "0");
        EXPECT_EQ(dialog.MaxHeight->box()->text(), "255");
        EXPECT_EQ(dialog.Padding->box()->text(), "0");
        EXPECT_EQ(dialog.TxtSealevel->text(), "0") << "no map open";
        // Each entry is typed and then left. Values are clamped into range (0 to 255, padding up
        // to 16), text that is not a number becomes 0, and halves go to the even neighbour: 12.5
        // gives 12, 13.5 gives 14.
        const struct
        {
            NumberBox* box;
            const char* typed;
            int32_t kept;
        } clamps[] = { { dialog.MaxHeight, "300", 255 }, { dialog.Padding, "20", 16 },
            { dialog.MinHeight, "none", 0 }, { dialog.MinHeight, "12.5", 12 },
            { dialog.MinHeight, "13.5", 14 }, { dialog.MaxHeight, "255.5", 255 } };
        for (const auto& c : clamps) {
            typeAndLeave(c.box->box(), c.typed);
            EXPECT_EQ(c.box->value(), c.kept) << c.typed;
            // After the clamp the box text is rewritten to the kept value.
            EXPECT_EQ(c.box->box()->text(), QString::number(c.kept)) << c.typed;
        }
        dialog.CmdCancel->click();
    });
    // FeatureFill is the stored state, and Cancel writes nothing into it.
    EXPECT_EQ(FeatureFill.MinHeight, 0) << "Cancel keeps the filters";
    EXPECT_EQ(FeatureFill.MaxHeight, 255);
}

TEST_F(FeatureFillDialog, OKStoresTheValuesAMinimumAboveTheMaximumToo)
{
    // With a 16 x 16 map open, the dialog shows that map's sea level, read-only.
    NewMap(16, 16);
    EXPECT_TRUE(fill([](FrmFeatureFill& dialog) {
        EXPECT_EQ(dialog.TxtSealevel->text(), "75") << "the current map's sea level";
        EXPECT_TRUE(dialog.TxtSealevel->isReadOnly());
        typeAndLeave(dialog.MinHeight->box(), "200");
        typeAndLeave(dialog.MaxHeight->box(), "100");
        // Confirmed with Enter, never left: OK takes what the box shows.
        dialog.Padding->box()->setText("20");
        dialog.CmdOK->click();
    }));
    // The minimum and maximum are stored as given, with no check that the minimum is at or below
    // the maximum.
    EXPECT_EQ(FeatureFill.MinHeight, 200);
    EXPECT_EQ(FeatureFill.MaxHeight, 100);
    // The padding box was never left, yet OK still clamps its 20 to 16.
    EXPECT_EQ(FeatureFill.Padding, 16);

    // The next opening shows the stored values; Cancel after edits keeps them.
    EXPECT_FALSE(fill([](FrmFeatureFill& dialog) {
        EXPECT_EQ(dialog.MinHeight->box()->text(), "200");
        EXPECT_EQ(dialog.Padding->box()->text(), "16");
        typeAndLeave(dialog.MinHeight->box(), "5");
        dialog.close();
    }));
    EXPECT_EQ(FeatureFill.MinHeight, 200);
}
