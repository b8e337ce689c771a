// The rubber band dragged and moved on the canvas.
#include "canvas/classRubberband.h"

#include "canvas/canvas_shapes.h"
#include "platform/text.h"

#include <cmath>
#include <cstdlib>

classRubberband SelectionRubberband;

// Makes this outline the active one and starts a drag from a zero-size rectangle at the snapped
// point, so the first Move grows it from there. With a snap of 32, X = 47 gives 47 / 32 = 1.47,
// rounded to 1, so Left and AnchorX are 32.
void classRubberband::Initialize(
    CanvasShape& Rubberband, int32_t X, int32_t Y, int32_t& InitScaleTo)
{
    ActiveShape = &Rubberband;
    Rubberband.Hide();
    Width = Height = 0;
    Dragging = true;
    Moving = false;
    if (InitScaleTo <= 0)
        InitScaleTo = 1;
    ScaleTo = InitScaleTo;
    Left = AnchorX = snap(X);
    Top = AnchorY = snap(Y);
    Rubberband.Move(Left, Top, 0, 0);
    Rubberband.Show();
}

void classRubberband::Reposition(int32_t X, int32_t Y)
{
    // Only the anchor and corner shift. Width, Height and the outline stay as they are until the
    // next Move recomputes them from the new anchor.
    AnchorX -= X;
    Left -= X;
    AnchorY -= Y;
    Top -= Y;
}

void classRubberband::Move(int32_t X, int32_t Y)
{
    if (!ActiveShape)
        return;
    if (Dragging) {
        // Each axis follows the pointer on its own, after the pointer is rounded to the nearest
        // snap step.
        follow(snap(X), AnchorX, Left, Width, Flipped[0]);
        follow(snap(Y), AnchorY, Top, Height, Flipped[1]);
        ActiveShape->Move(Left, Top, Width, Height);
    } else if (Moving) {
        // The outline goes to where the move began plus how far the snapped-down pointer has
        // travelled since the grab, and keeps its size. Anchor 64, grab 96 and pointer 130 with
        // snap 32 give 128 - 96 + 64 = 96.
        ActiveShape->Move(floorSnap(X) - GrabX + AnchorX, floorSnap(Y) - GrabY + AnchorY,
            ActiveShape->Width(), ActiveShape->Height());
    }
}

void classRubberband::follow(
    int32_t p, int32_t anchor, int32_t& near, int32_t& size, int16_t& flipped)
{
    // The sum is taken in 64 bits so that near + size cannot overflow. With anchor 64, near 64 and
    // size 0, a pointer at 128 gives size 64.
    if (int64_t(p) >= int64_t(near) + size) {
        // At or past the far edge: the rectangle runs from the anchor to the pointer.
        size = p - anchor;
        near = anchor;
        flipped = 0;
    } else if (p < near) {
        // Before the near edge: the pointer's side becomes the near edge.
        near = p;
        size = std::abs(anchor - p);
        flipped = 1;
    } else if (flipped == 0) {
        size = p - near;
        near = anchor;
    } else if (p > near) {
        near = p;
        size = std::abs(anchor - p);
    }
}

void classRubberband::Done()
{
    if (Dragging) {
        if (ActiveShape)
            ActiveShape->Hide();
        // Both sides must reach one snap step, and a square of exactly one step does not count.
        // With snap 32, 32 x 32 is not usable, 32 x 64 is, and 0 x 64 is not.
        Usable = !(Width < ScaleTo || Height < ScaleTo || (Width == ScaleTo && Height == ScaleTo));
        Dragging = false;
    } else if (Moving) {
        Moving = false;
        if (ActiveShape) {
            // The rectangle takes the outline's final corner; Width and Height are left as they
            // were.
            Left = ActiveShape->Left();
            Top = ActiveShape->Top();
        }
    }
}

void classRubberband::SetShape(CanvasShape& Selected) const
{
    if (!Usable)
        return;
    Selected.Move(Left, Top, Width, Height);
    Selected.Show();
}

void classRubberband::StartMove(CanvasShape& SetShape, int32_t X, int32_t Y, int32_t SetScale)
{
    ActiveShape = &SetShape;
    // The snap is not clamped here; both snap helpers return the value unchanged when it is 0 or
    // less.
    ScaleTo = SetScale;
    AnchorX = SetShape.Left();
    AnchorY = SetShape.Top();
    GrabX = floorSnap(X);
    GrabY = floorSnap(Y);
    Moving = true;
    Dragging = false;
}

int32_t classRubberband::snap(int32_t v) const
{
    if (ScaleTo <= 0)
        return v;
    // Halves go to the even multiple. With snap 32, 48 gives 1.5, which rounds to 2, so 64; 16
    // gives 0.5, which rounds to 0, so 0.
    return int32_t(text::roundHalfEven(double(v) / ScaleTo) * ScaleTo);
}

int32_t classRubberband::floorSnap(int32_t v) const
{
    if (ScaleTo <= 0)
        return v;
    // Rounds toward minus infinity, so with snap 32, -1 gives -32 and 31 gives 0.
    return int32_t(std::floor(double(v) / ScaleTo) * ScaleTo);
}
