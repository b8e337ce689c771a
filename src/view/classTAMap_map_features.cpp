// The features placed on a map: selecting, filling and removing them.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "view/height_colors.h"
#include "view/tool_grid.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The chosen named of the feature palette that hold a feature.
std::vector<size_t> chosenSlots()
{
    std::vector<size_t> named;
    for (size_t k = 0; k < SelectedFeatures.size(); ++k) {
        if (chosenFeature(k))
            named.push_back(k);
    }
    return named;
}

} // namespace

void classTAMap::FeaturesSelect(classRubberband& Area)
{
    // The frames of the features selected before go, also when the drag selects nothing.
    deselectFeatures();
    const int64_t W = Width(), H = Height();
    if (Area.Left >= W * CellSide || Area.Top >= H * CellSide)
        return;
    if (int64_t(Area.Left) + Area.Width > W * CellSide)
        Area.Width = int32_t(W * CellSide - Area.Left);
    if (int64_t(Area.Top) + Area.Height > H * CellSide)
        Area.Height = int32_t(H * CellSide - Area.Top);
    try {
        ui::BusyPointer busy;
        ui::DoEvents();
        // A command run meanwhile may have closed the map.
        if (!MapLoaded)
            return;
        int64_t left = int64_t(Area.Left) + int64_t(ViewX) * TileSide;
        int64_t top = int64_t(Area.Top) + int64_t(ViewY) * TileSide;
        int64_t width = Area.Width, height = Area.Height;
        if (left < 0) {
            width += left;
            left = 0;
        }
        if (top < 0) {
            height += top;
            top = 0;
        }
        const int64_t right = std::min(left + width, Width() * CellSide);
        const int64_t bottom = std::min(top + height, Height() * CellSide);
        selectFeaturesMeeting(left, top, right, bottom);
        changes::recordWholeView();
    } catch (const std::exception&) {
        // The cells found so far stay selected; nothing is redrawn.
    }
}

void classTAMap::selectFeaturesMeeting(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    const int64_t W = Width(), H = Height();
    const int64_t rows = MapCanvas.ScaleHeight / CellSide + 7;
    const int64_t columns = MapCanvas.ScaleWidth / CellSide;
    // Seven rows below the view too, whose tall features reach up into it.
    for (int64_t i = 0; i <= rows; ++i) {
        const int64_t row = int64_t(ViewY) * 2 + i;
        if (row >= H)
            break;
        for (int64_t j = 0; j <= columns; ++j) {
            const int64_t col = int64_t(ViewX) * 2 + j;
            if (col >= W)
                break;
            const int64_t cell = row * W + col;
            const std::shared_ptr<classFeature> f = featureAtCell(size_t(cell));
            if (!f)
                continue;
            const int64_t hh = heightLift(GetHeight(int32_t(cell)));
            const int64_t x0 = col * CellSide + f->FootprintX * 8 - f->PositionX;
            const int64_t y0 = row * CellSide + f->FootprintY * 8 - hh - f->PositionY;
            // Closed intervals: an image that only touches the rectangle's edge is selected.
            if (x0 <= right && left <= x0 + f->Width && y0 <= bottom && top <= y0 + f->Height)
                SelectedFeatureCells.add(int32_t(cell));
        }
    }
}

void classTAMap::FeaturesFillOverlay()
{
    if (!OverlayArea.Usable)
        return;
    const std::vector<size_t> named = chosenSlots();
    try {
        const float d = float(FeatureDensity) / 10.0f;
        const int64_t n = named.empty() ? -1
                                        : text::roundHalfEven(double(d) * double(OverlayArea.Width)
                                            * double(OverlayArea.Height) * 2.0);
        const int64_t W = Width(), H = Height();
        for (int64_t draw = 0; draw <= n; ++draw) {
            // One column and one row past the selection's last cell, both ends included.
            const int64_t col = int64_t(
                std::floor(random_numbers::rnd() * float(2 * int64_t(OverlayArea.Width) + 1)
                    + float(2 * int64_t(OverlayArea.Left))));
            const int64_t row = int64_t(
                std::floor(random_numbers::rnd() * float(2 * int64_t(OverlayArea.Height) + 1)
                    + float(2 * int64_t(OverlayArea.Top))));
            if (col < 0 || row < 0 || col >= W || row >= H || !heightsAllowFeature(col, row))
                continue;
            const size_t pick
                = named[size_t(std::floor(random_numbers::rnd() * float(named.size())))];
            setFeature(size_t(row * W + col), FeatureAdd(SelectedFeatures[pick]));
        }
    } catch (const std::exception&) {
        // What was placed so far stays, and is shown.
    }
}

void classTAMap::FeaturesRemoveRegion()
{
    if (!OverlayArea.Usable)
        return;
    const int64_t W = Width(), H = Height();
    // The block of the fill: one column and one row past the selection.
    const int64_t left = 2 * int64_t(OverlayArea.Left), top = 2 * int64_t(OverlayArea.Top);
    const int64_t right = left + 2 * int64_t(OverlayArea.Width);
    const int64_t bottom = top + 2 * int64_t(OverlayArea.Height);
    for (int64_t col = std::max<int64_t>(left, 0); col <= std::min(right, W - 1); ++col) {
        for (int64_t row = std::max<int64_t>(top, 0); row <= std::min(bottom, H - 1); ++row) {
            const size_t cell = size_t(row * W + col);
            if (cell < FeatureMap.size() && FeatureMap[cell] >= 0)
                setFeature(cell, NoFeature);
        }
    }
}

void classTAMap::FeaturesRemoveAll()
{
    // The whole map: one record of the whole view, not one for each cell.
    for (int16_t& cell : FeatureMap) {
        if (cell >= 0)
            cell = NoFeature;
    }
    releaseFeatures();
    MapFeatures.assign(1, nullptr);
    TNTHeader[7] = 0;
    changes::recordWholeView();
}
