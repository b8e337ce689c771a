// A rectangle that snaps to a grid: the canvas rubber band, and the plain place-and-size record
// of a map's floating selection.
#pragma once

#include <array>
#include <cstdint>

class CanvasShape;

// The rubber band drags a new rectangle (Initialize, Move, Done) or moves an outline that is
// there already (StartMove, Move, Done), showing itself on an outline of the canvas it does not
// own. A floating selection keeps only the public rectangle, in tiles.
class classRubberband
{
public:
    // Top-left corner: canvas pixels for the rubber band, tiles for a floating selection.
    int32_t Left = 0;
    int32_t Top = 0;
    // Size, never negative.
    int32_t Width = 0;
    int32_t Height = 0;
    // The rectangle is there to be used; a new rubber band is not usable.
    bool Usable = false;
    // A move of the outline is under way.
    bool Moving = false;
    // A drag of a new rectangle is under way.
    bool Dragging = false;

    // Starts dragging a new rectangle at (X, Y), snapped to InitScaleTo pixels, shown on
    // Rubberband. A snap of 0 or less becomes 1, in the caller's variable too.
    void Initialize(CanvasShape& Rubberband, int32_t X, int32_t Y, int32_t& InitScaleTo);
    void Initialize(CanvasShape& Rubberband, int32_t X, int32_t Y, int32_t&& InitScaleTo)
    {
        Initialize(Rubberband, X, Y, InitScaleTo);
    }
    // Shifts the anchor and the rectangle by (-X, -Y) pixels, as when the view scrolled under a
    // drag; the outline follows with the next Move.
    void Reposition(int32_t X, int32_t Y);
    // Follows the pointer during a drag or a move; does nothing otherwise.
    void Move(int32_t X, int32_t Y);
    // Ends the drag (its rectangle usable or not) or the move (the rectangle where the outline
    // is); does nothing otherwise.
    void Done();
    // Shows the rectangle on Selected, when it is usable.
    void SetShape(CanvasShape& Selected) const;
    // Starts moving the outline SetShape from the pointer at (X, Y) in steps of SetScale
    // pixels.
    void StartMove(CanvasShape& SetShape, int32_t X, int32_t Y, int32_t SetScale);

private:
    // The nearest multiple of the snap, halves to the even multiple; and the one at or below.
    int32_t snap(int32_t v) const;
    int32_t floorSnap(int32_t v) const;
    // One axis of a drag's Move.
    static void follow(int32_t p, int32_t anchor, int32_t& near, int32_t& size, int16_t& flipped);

    int32_t ScaleTo = 0;
    CanvasShape* ActiveShape = nullptr;
    // A drag's fixed corner; a move's outline position when it began.
    int32_t AnchorX = 0;
    int32_t AnchorY = 0;
    // Where the pointer grabbed the outline, snapped down.
    int32_t GrabX = 0;
    int32_t GrabY = 0;
    // 1 where, on that axis (0 across, 1 down), the rectangle lies before the anchor.
    std::array<int16_t, 2> Flipped {};
};

// The canvas's one rubber band, shared by the canvas and the tools.
extern classRubberband SelectionRubberband;
