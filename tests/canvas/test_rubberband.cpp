// The rubber band: snapping, dragging in both directions, usable sizes, moving an outline.
#include "canvas/canvas_shapes.h"
#include "canvas/classRubberband.h"
#include "support/program_test.h"
#include "support/scripted_window.h"

#include <gtest/gtest.h>

namespace {

// A plain value that a band and a shape can both be turned into. The defaulted == lets EXPECT_EQ
// compare them field by field.
struct Rect
{
    int32_t left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// Reads the band's public fields directly, so it reports the rectangle the band keeps, not the
// outline it draws.
Rect rectOf(const classRubberband& band)
{
    return { band.Left, band.Top, band.Width, band.Height };
}
// Reads the shape through its accessors. Comparing this with rectOf(band) checks that the outline
// on screen matches the band.
Rect rectOf(const CanvasShape& shape)
{
    return { shape.Left(), shape.Top(), shape.Width(), shape.Height() };
}

// GoogleTest finds this by argument lookup and uses it to print a failing Rect as "(left, top,
// width x height)" instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

// Each test gets a fresh window, outline shape and band. The members are built in declaration
// order, so seam exists before shape and band and is destroyed after them.
class Rubberband : public ProgramTest
{
protected:
    ScriptedWindow seam;
    CanvasShape shape;
    classRubberband band;
};

} // namespace

TEST_F(Rubberband, ADragSnapsToTheGridAndFlipsAroundItsAnchor)
{
    // With a step of 32 the press at (40, 10) rounds to the nearest multiple: 40 / 32 = 1.25 gives
    // 32, and 10 / 32 gives 0. The band starts there with no size, and the outline is shown.
    band.Initialize(shape, 40, 10, 32);
    EXPECT_TRUE(band.Dragging);
    EXPECT_FALSE(band.Moving);
    EXPECT_EQ(rectOf(band), (Rect { 32, 0, 0, 0 }));
    EXPECT_TRUE(shape.Visible());
    EXPECT_EQ(rectOf(shape), (Rect { 32, 0, 0, 0 }));

    // Trace of the first step: 100 snaps to 96 and 70 to 64, so the band is 96 - 32 = 64 wide and
    // 64 - 0 = 64 high. In the last step, -40 / 32 = -1.25 snaps to -32, so the top becomes -32
    // with height 32.
    const struct
    {
        int32_t x, y;
        Rect band;
    } steps[] = {
        { 100, 70, { 32, 0, 64, 64 } },
        // Left of the anchor: flipped, measured back to the anchor.
        { 0, 70, { 0, 0, 32, 64 } },
        // Past the anchor again: measured from the anchor.
        { 100, 70, { 32, 0, 64, 64 } },
        // Back to the anchor's row (-16 snaps to 0), then above it: flipped.
        { 100, -16, { 32, 0, 64, 0 } },
        { 100, -40, { 32, -32, 64, 32 } },
    };
    // Band and outline are checked after every move, so the outline has to follow the band on each
    // step, not just at the end.
    for (const auto& s : steps) {
        band.Move(s.x, s.y);
        EXPECT_EQ(rectOf(band), s.band) << s.x << ", " << s.y;
        EXPECT_EQ(rectOf(shape), s.band) << s.x << ", " << s.y;
    }
}

TEST_F(Rubberband, EachOfTheFiveDragCasesOnEitherAxis)
{
    // With a 1-pixel step the pointer is the edge. Across, the anchor is 10; down, 50.
    const struct
    {
        const char* name;
        int32_t p;
        int32_t near, size;
    } steps[] = {
        { "past the far edge", 15, 10, 5 },
        { "inside, not flipped: the far edge follows", 12, 10, 2 },
        { "before the near edge: flips", 4, 4, 6 },
        { "inside, flipped: the near edge follows", 7, 7, 3 },
        { "on the near edge, flipped: no change", 7, 7, 3 },
        { "at the far edge, flipped: unflips from the anchor", 10, 10, 0 },
        { "and grows from the anchor again", 13, 10, 3 },
    };
    // The same table drives both axes. Initialize runs again for each axis, so each pass starts
    // from a zero-size band at the anchor (10, 50).
    for (bool vertical : { false, true }) {
        band.Initialize(shape, 10, 50, 1);
        for (const auto& s : steps) {
            // The offset of 40 moves the table's anchor of 10 onto the vertical anchor of 50. For
            // example, p = 4 becomes y = 44, and the expected rectangle then has top 44 and height
            // 6.
            const int32_t offset = vertical ? 40 : 0;
            if (vertical)
                band.Move(10, s.p + offset);
            else
                band.Move(s.p, 50);
            // The axis that is not being dragged stays on the anchor with zero size.
            const Rect want = vertical ? Rect { 10, s.near + offset, 0, s.size }
                                       : Rect { s.near, 50, s.size, 0 };
            EXPECT_EQ(rectOf(band), want) << (vertical ? "down: " : "across: ") << s.name;
        }
    }
}

TEST_F(Rubberband, PressPointsSnapWithHalvesToTheEvenMultiple)
{
    const struct
    {
        int32_t x;
        int32_t snapped;
    } cases[] = { { 16, 0 }, { 48, 64 }, { 17, 32 }, { -16, 0 }, { -48, -64 }, { 80, 64 } };
    for (const auto& c : cases) {
        band.Initialize(shape, c.x, c.x, 32);
        EXPECT_EQ(band.Left, c.snapped) << c.x;
        EXPECT_EQ(band.Top, c.snapped) << c.x;
    }
}

TEST_F(Rubberband, OnlyARectangleOfAtLeastOneStepEachWayAndNotJustOneStepIsUsable)
{
    const struct
    {
        int32_t step, width, height;
        bool usable;
    } cases[] = {
        { 32, 0, 0, false }, // a press without a movement
        { 32, 32, 32, false },
        { 32, 32, 64, true },
        { 32, 64, 32, true },
        { 32, 64, 0, false },
        { 32, 0, 96, false },
        { 1, 1, 1, false },
        { 1, 1, 2, true },
        { 1, 2, 1, true },
        { 1, 0, 5, false },
    };
    for (const auto& c : cases) {
        band.Initialize(shape, 0, 0, int32_t(c.step));
        band.Move(c.width, c.height);
        // Done ends the drag and hides the outline whether or not the rectangle turned out usable.
        band.Done();
        EXPECT_EQ(band.Usable, c.usable) << c.step << ": " << c.width << " x " << c.height;
        EXPECT_FALSE(band.Dragging);
        EXPECT_FALSE(shape.Visible());
    }
}

TEST_F(Rubberband, AStepOfZeroOrLessBecomesOneAlsoForTheCaller)
{
    for (int32_t given : { 0, -5 }) {
        int32_t step = given;
        // The step is taken by reference. A step of 0 or -5 is written back as 1, so the caller's
        // variable changes too.
        band.Initialize(shape, 7, 9, step);
        EXPECT_EQ(step, 1) << given;
        band.Move(8, 11);
        EXPECT_EQ(rectOf(band), (Rect { 7, 9, 1, 2 })) << given;
    }
}

// Initialize does not reset Usable. Only Done sets it again, here to false for a press that never
// moved.
TEST_F(Rubberband, UsableStaysUntilTheNextDragEnds)
{
    band.Initialize(shape, 0, 0, 32);
    band.Move(64, 64);
    band.Done();
    ASSERT_TRUE(band.Usable);
    band.Initialize(shape, 0, 0, 32);
    EXPECT_TRUE(band.Usable);
    band.Done();
    EXPECT_FALSE(band.Usable);
}

TEST_F(Rubberband, AMoveFollowsThePointerInWholeStepsAndFixesThePlaceWhenDone)
{
    CanvasShape selected(ShapeBorder::Dotted);
    selected.Move(64, 96, 96, 64);
    selected.Show();
    // These marker values show that a move leaves the band's own corner alone until Done.
    band.Left = 1;
    band.Top = 2;
    band.StartMove(selected, 50, 50, 32);
    EXPECT_TRUE(band.Moving);
    EXPECT_FALSE(band.Dragging);
    // The outline keeps its 96 x 64 size and only its corner moves, always onto multiples of 32.
    // Here the corner goes from (64, 96) to (128, 96), and then to (0, 192).
    band.Move(120, 50);
    EXPECT_EQ(rectOf(selected), (Rect { 128, 96, 96, 64 }));
    // The rectangle itself waits for the end of the move.
    EXPECT_EQ(band.Left, 1);
    EXPECT_EQ(band.Top, 2);
    band.Move(-10, 130);
    EXPECT_EQ(rectOf(selected), (Rect { 0, 192, 96, 64 }));
    band.Move(120, 50);
    // Done copies the outline's final corner, (128, 96), into the band. Unlike at the end of a
    // drag, the outline stays visible.
    band.Done();
    EXPECT_FALSE(band.Moving);
    EXPECT_EQ(band.Left, 128);
    EXPECT_EQ(band.Top, 96);
    EXPECT_TRUE(selected.Visible());

    // Idle again: a movement changes nothing.
    band.Move(500, 500);
    EXPECT_EQ(rectOf(selected), (Rect { 128, 96, 96, 64 }));
    EXPECT_EQ(band.Left, 128);
}

TEST_F(Rubberband, AMoveAfterADragEndedChangesNothing)
{
    band.Initialize(shape, 0, 0, 32);
    band.Move(64, 96);
    band.Done();
    band.Move(200, 200);
    EXPECT_EQ(rectOf(band), (Rect { 0, 0, 64, 96 }));
    EXPECT_FALSE(shape.Visible());
}

TEST_F(Rubberband, RepositionKeepsTheAnchorOnItsMapPointWhenTheViewScrolls)
{
    band.Initialize(shape, 40, 40, 32);
    band.Move(100, 100);
    ASSERT_EQ(rectOf(band), (Rect { 32, 32, 64, 64 }));
    // The view scrolled one tile right and two down under the pointer.
    band.Reposition(32, 64);
    EXPECT_EQ(rectOf(band), (Rect { 0, -32, 64, 64 }));
    band.Move(100, 100);
    EXPECT_EQ(rectOf(band), (Rect { 0, -32, 96, 128 }));
    EXPECT_EQ(rectOf(shape), (Rect { 0, -32, 96, 128 }));
}

TEST_F(Rubberband, SetShapeShowsOnlyAUsableRectangle)
{
    CanvasShape selected(ShapeBorder::Dotted);
    band.Initialize(shape, 0, 0, 32);
    band.Move(32, 32);
    band.Done();
    // SetShape copies the rectangle into the given outline and shows it only when Usable is set.
    // That is why the 32 x 32 band leaves it hidden, while 64 x 32 is shown.
    band.SetShape(selected);
    EXPECT_FALSE(selected.Visible());
    band.Initialize(shape, 0, 0, 32);
    band.Move(64, 32);
    band.Done();
    band.SetShape(selected);
    EXPECT_TRUE(selected.Visible());
    EXPECT_EQ(rectOf(selected), (Rect { 0, 0, 64, 32 }));
}
