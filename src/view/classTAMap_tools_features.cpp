// The feature brush: one feature placed, or several sprayed and erased.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/random.h"
#include "platform/text.h"
#include "view/tool_grid.h"

#include <cmath>

namespace {

// True when at least one slot of SelectedFeatures holds a feature; an empty list gives false.
// sprayFeatures checks this first, because pickChosen's loop ends only on a filled slot.
bool anyChosen()
{
    for (size_t k = 0; k < SelectedFeatures.size(); ++k) {
        if (chosenFeature(k))
            return true;
    }
    return false;
}

// A random chosen slot, each with the same chance; drawn again while the slot is blank. The
// caller has made sure one is chosen.
size_t pickChosen()
{
    for (;;) {
        // Floors rnd() times the slot count: with four slots, 0.6 gives 2.4 and so slot 2.
        const size_t k = size_t(std::floor(random_numbers::rnd() * float(SelectedFeatures.size())));
        if (chosenFeature(k))
            return k;
    }
}

// The spray's density draw: o in 1..100 passes when its tenth, rounded halves to even, is at
// most the density.
bool passesDensity()
{
    // Say rnd() gives 0.425: o is floor(43.5), which is 43, and its tenth 4.3 rounds to 4, so it
    // passes at density 4 or more; an o of 45 also gives 4, since halves go to even.
    const int32_t o = int32_t(std::floor(random_numbers::rnd() * 100.0f + 1.0f));
    return text::roundHalfEven(o / 10.0) <= FeatureDensity;
}

} // namespace

bool classTAMap::heightsAllowFeature(int64_t col, int64_t row) const
{
    const int64_t W = Width(), H = Height();
    auto allowed = [&](int64_t c, int64_t r) {
        if (c < 0 || r < 0 || c >= W || r >= H)
            return true;
        const uint8_t h = GetHeight(int32_t(r * W + c));
        return h >= FeatureFill.MinHeight && h <= FeatureFill.MaxHeight;
    };
    // Each ring k checks only its four corners and four edge midpoints, so with Padding 2 a cell
    // at offset (1, 2) goes unchecked; neighbours off the map always pass.
    for (int64_t k = 1; k <= FeatureFill.Padding; ++k) {
        const int64_t around[8][2] = { { -k, k }, { 0, k }, { k, k }, { -k, 0 }, { k, 0 },
            { -k, -k }, { 0, -k }, { k, -k } };
        for (const auto& d : around) {
            if (!allowed(col + d[0], row + d[1]))
                return false;
        }
    }
    // The centre must lie on the map and within MinHeight..MaxHeight, both ends included.
    if (col < 0 || row < 0 || col >= W || row >= H)
        return false;
    return allowed(col, row);
}

void classTAMap::ToolsFeatures(int32_t X, int32_t Y, int16_t Button, bool MouseMove)
{
    if (SelectedFeatures.size() > 1)
        return sprayFeatures(X, Y, Button);
    const int64_t x = gridPoint(X) + int64_t(ViewX) * TileSide;
    const int64_t y = gridPoint(Y) + int64_t(ViewY) * TileSide;
    const int32_t cell = cellAt(x, y);
    if (cell < 0)
        return;
    if (Button == 1) {
        if (!chosenFeature(0))
            return;
        setFeature(size_t(cell), FeatureAdd(SelectedFeatures[0]));
        SelectedFeatureCells.add(cell);
    } else if (!MouseMove) {
        // Released, the canvas hands the rectangle to FeaturesSelect.
        SelectionRubberband.Initialize(MapCanvas.Rubber, X, Y, 1);
    }
}

void classTAMap::sprayFeatures(int32_t X, int32_t Y, int16_t Button)
{
    if (!anyChosen())
        return;
    const int64_t cx = int64_t(X) + int64_t(ViewX) * TileSide;
    const int64_t cy = int64_t(Y) + int64_t(ViewY) * TileSide;
    const int64_t R = FeatureRadius;
    // A square of (2R+1) by (2R+1) points a cell apart, centred on the unsnapped pointer: radius 2
    // gives 25 points, each with its own density draw.
    for (int64_t x = cx - CellSide * R; x <= cx + CellSide * R; x += CellSide) {
        for (int64_t y = cy - CellSide * R; y <= cy + CellSide * R; y += CellSide) {
            const int32_t cell = cellAt(x, y);
            if (cell < 0 || !passesDensity())
                continue;
            // The slot is drawn before the height test, so a refused cell still uses up a random
            // number.
            const size_t k = pickChosen();
            if (!heightsAllowFeature(x / CellSide, y / CellSide))
                continue;
            if (Button == 1) {
                setFeature(size_t(cell), FeatureAdd(SelectedFeatures[k]));
                SelectedFeatureCells.add(cell);
            } else if (Button == 2) {
                setFeature(size_t(cell), NoFeature);
            }
        }
    }
}
