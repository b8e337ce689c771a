// The contour lines of single squares of cell corners: crossings, joins, lift and colour.
#include "support/program_test.h"
#include "view/contour_square.h"
#include "view/height_colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Lets GoogleTest print a segment in a failure message as its two end points and its colour, with
// the colour cast to int so it prints as a number.
void PrintTo(const ContourSegment& s, std::ostream* out)
{
    *out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") in " << int(s.Color);
}

namespace {

class ContourSquare : public ProgramTest
{
protected:
    void SetUp() override
    {
        // Each test starts from the default colour tables, because the expected colours in the
        // cases below are the ones those tables give.
        WaterColors = DefaultWaterColors;
        LandColors = DefaultLandColors;
    }
};

using Lines = std::vector<ContourSegment>;

} // namespace

TEST_F(ContourSquare, LinesOfTheExampleSquares)
{
    // Each case gives the four corner heights, the contour interval, the sea level and every
    // expected segment. The vectors are compared whole, so the segments must also be in the order
    // contourSquare returns them.
    struct Case
    {
        const char* name;
        uint8_t TL, TR, BL, BR;
        int32_t interval, sea;
        Lines lines;
    } cases[] = {
        { "flat", 12, 12, 12, 12, 5, 100, {} },
        { "flat at the sea level", 75, 75, 75, 75, 6, 75, {} },
        { "two verticals", 0, 10, 0, 10, 5, 100, { { 0, 0, 0, 16, 105 }, { 8, -2, 8, 14, 105 } } },
        { "five verticals around the sea level", 80, 60, 80, 60, 6, 75,
            { { 16, -30, 16, -14, 98 }, { 11, -33, 11, -17, 98 }, { 6, -36, 6, -20, 97 },
                { 4, -37, 4, -21, 211 }, { 1, -39, 1, -23, 192 } } },
        { "four horizontals", 20, 20, 0, 0, 6, 75,
            { { 16, 16, 0, 16, 105 }, { 16, 8, 0, 8, 105 }, { 16, 0, 0, 0, 104 },
                { 16, -8, 0, -8, 103 } } },
        { "saddle", 10, 0, 0, 10, 5, 100,
            { { 16, 0, 16, 0, 105 }, { 16, 0, 0, 16, 105 }, { 8, -2, 16, 6, 105 },
                { 8, -2, 0, 6, 105 }, { 16, 0, 0, 16, 105 }, { 16, 6, 8, 14, 105 },
                { 0, 16, 0, 16, 105 }, { 8, 14, 0, 6, 105 } } },
        { "diagonal", 0, 12, 0, 0, 6, 75, { { 0, 0, 16, 16, 105 }, { 8, -3, 16, 5, 105 } } },
        // The single-precision step puts the corner's own crossing at 15, not 16.
        { "corner crossing at 15", 25, 0, 25, 0, 5, 100,
            { { 15, 0, 15, 16, 105 }, { 12, -2, 12, 14, 105 }, { 9, -5, 9, 11, 105 },
                { 6, -7, 6, 9, 104 }, { 3, -10, 3, 6, 104 } } },
        { "sea level 0", 0, 10, 0, 10, 5, 0, { { 0, 0, 0, 16, 211 }, { 8, -2, 8, 14, 192 } } },
        { "sea level 255", 0, 10, 0, 10, 5, 255, { { 0, 0, 0, 16, 105 }, { 8, -2, 8, 14, 105 } } },
        // The top edge alone fills the list with 255 points of one direction: nothing joins.
        { "full list at interval 1", 0, 255, 0, 0, 1, 75, {} },
        // Out-of-range intervals are taken as 1 and 16.
        { "interval 0 is 1", 0, 2, 0, 2, 0, 100, { { 0, 0, 0, 16, 105 }, { 8, 0, 8, 16, 105 } } },
        { "interval 40 is 16", 0, 32, 0, 32, 40, 100,
            { { 0, 0, 0, 16, 105 }, { 8, -8, 8, 8, 104 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(contourSquare(c.TL, c.TR, c.BL, c.BR, c.interval, c.sea), c.lines) << c.name;
}

TEST_F(ContourSquare, CrossingsRecordLevelDirectionAndStopAt255)
{
    ContourCrossings crossings;
    // The side edges are flat (0 to 0 and 10 to 10), so the four crossings lie on the top and
    // bottom edges. The top edge rises from 0 to 10 across 16 pixels, so level 5 lies 5 × 16 / 10
    // = 8 along it.
    collectContourCrossings(0, 10, 0, 10, contourLevels(5, 100), crossings);
    ASSERT_EQ(crossings.Count, 4);
    const ContourPoint& top = crossings.Points[1];
    EXPECT_EQ(top.X, 8);
    EXPECT_EQ(top.Y, 0);
    EXPECT_EQ(top.Level, 5);
    EXPECT_FALSE(top.Descending);
    EXPECT_TRUE(crossings.Points[3].Descending) << "the bottom edge falls from right to left";

    // Two rising edges of 255 levels each: the second is cut off after the first fills the list.
    collectContourCrossings(0, 255, 0, 0, contourLevels(1, 75), crossings);
    EXPECT_EQ(crossings.Count, 255);
    EXPECT_EQ(crossings.Points[254].Level, 254);
    EXPECT_EQ(crossings.Points[254].Y, 0) << "every point kept lies on the top edge";

    // The sea level between two multiples is crossed in its place in the ascending order.
    collectContourCrossings(0, 20, 20, 20, contourLevels(6, 13), crossings);
    ASSERT_EQ(crossings.Count, 10);
    EXPECT_EQ(crossings.Points[2].Level, 12);
    EXPECT_EQ(crossings.Points[3].Level, 13);
    EXPECT_EQ(crossings.Points[4].Level, 18);
}

using ContourCrossingOffset = ProgramTest;

TEST_F(ContourCrossingOffset, IsTheSinglePrecisionStepTimesTheDistanceRoundedDown)
{
    // Every mismatch is counted, but only the first four are reported, so a wrong table fails with
    // a few lines rather than thousands.
    int wrong = 0;
    for (int32_t d = 1; d < 256; ++d) {
        // The step is worked out in double and then rounded to float, which is the precision the
        // expected offsets model.
        const float step = float(16.0 / double(d));
        for (int32_t distance = 0; distance <= d; ++distance) {
            const auto expected = int32_t(std::floor(double(distance) * double(step)));
            if (crossingOffset(distance, 0, ContourSteps[size_t(d)]) != expected && ++wrong < 5)
                ADD_FAILURE() << "difference " << d << ", distance " << distance;
        }
    }
    EXPECT_EQ(wrong, 0);
    // float(16 / 25) lies just under 0.64, so 25 times it lies just under 16 and rounds down to
    // 15.
    EXPECT_EQ(crossingOffset(25, 0, ContourSteps[25]), 15) << "the corner of a 25 high edge";
}
