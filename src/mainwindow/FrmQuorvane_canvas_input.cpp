// The canvas's mouse input: presses, movements and releases handed to the current map's tools
// and the rubber band, the auto-scroll while a button is held, and the wheel and scrolling keys.
#include "mainwindow/FrmQuorvane.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "widgets/canvas_picture.h"
#include "widgets/controls.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

int16_t buttonMask(Qt::MouseButtons buttons)
{
    return int16_t(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

// A step of the canvas's handlers that fails is passed over; the handler goes on.
template <typename Step> void passOver(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
        // Nothing is shown; the next event tries again.
    }
}

// Without a map the canvas shows no tool cursor and the plain pointer.
void noMapOnCanvas()
{
    MapCanvas.CanvasCursor.Hide();
    SetCanvasPointer(CanvasPointer::Default);
}

bool defaultOrSelectionMode()
{
    return Mode == CursorMode::Default || Mode == CursorMode::Selection;
}

} // namespace

void FrmQuorvane::connectCanvasInput()
{
    connect(Canvas, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton button, Qt::MouseButtons, QPointF pos) {
            Canvas_MouseDown(buttonMask(button), pos.x(), pos.y());
        });
    connect(Canvas, &PictureBox::mouseMove, this, [this](Qt::MouseButtons buttons, QPointF pos) {
        Canvas_MouseMove(buttonMask(buttons), pos.x(), pos.y());
    });
    connect(Canvas, &PictureBox::mouseUp, this,
        [this](Qt::MouseButton button, Qt::MouseButtons, QPointF pos) {
            Canvas_MouseUp(buttonMask(button), pos.x(), pos.y());
        });
    connect(AutoScroll, &QTimer::timeout, this, [this] { AutoScroll_Timer(); });
    connect(Canvas, &PictureBox::wheelTurned, this,
        [this](QPoint delta, Qt::KeyboardModifiers modifiers) { Canvas_Wheel(delta, modifiers); });
    auto* canvas = static_cast<CanvasPicture*>(Canvas);
    connect(canvas, &CanvasPicture::scrollKey, this, [this](int key) { Canvas_ScrollKey(key); });
}

void FrmQuorvane::Canvas_MouseDown(int16_t Button, double fx, double fy)
{
    const int32_t X = text::roundToInt32(fx), Y = text::roundToInt32(fy);
    if (!currentDocument() || Button == 0)
        return noMapOnCanvas();
    passOver([&] { currentDocument()->ToolsProcess(X, Y, Button, false); });
    // The tool may have shown a message meanwhile, and the map may have gone with it.
    classTAMap* map = currentDocument();
    if (map && Mode == CursorMode::Selection && Button != 2) {
        passOver([&] {
            map->OverlayCheckMouseOver(X, Y);
            if (map->RegionMouseOver)
                SelectionRubberband.StartMove(MapCanvas.Selected, X, Y, TileSide);
            else
                SelectionRubberband.Initialize(MapCanvas.Rubber, X, Y, int32_t(TileSide));
        });
    }
    LastX = X;
    LastY = Y;
    refreshReadOut(X, Y);
    AutoScroll->start();
}

void FrmQuorvane::Canvas_MouseMove(int16_t Button, double fx, double fy)
{
    const int32_t X = text::roundToInt32(fx), Y = text::roundToInt32(fy);
    classTAMap* map = currentDocument();
    if (!map)
        return noMapOnCanvas();
    LastX = X;
    LastY = Y;
    const bool band = defaultOrSelectionMode()
        && (Mode == CursorMode::Selection || ToolType == Tool::Sections
            || ToolType == Tool::Features);
    // The band follows before the read-out, so the status shows the size the band is drawn
    // with, not the one of the movement before.
    if (band)
        passOver([&] { SelectionRubberband.Move(X, Y); });
    passOver([&] { map->ToolsProcess(X, Y, Button, true); });
    // A drag that edits shows the cell as the stroke left it.
    if (Button != 0)
        refreshReadOut(X, Y);
    if (band && (map = currentDocument()))
        passOver([&] { map->OverlayCheckMouseOver(X, Y); });
}

void FrmQuorvane::Canvas_MouseUp(int16_t, double fx, double fy)
{
    AutoScroll->stop();
    if (!currentDocument() || !defaultOrSelectionMode())
        return;
    endBand();
    // What the band lifted, put down or selected shows in the read-out at once.
    refreshReadOut(text::roundToInt32(fx), text::roundToInt32(fy));
}

void FrmQuorvane::endBand()
{
    classTAMap* map = currentDocument();
    classRubberband& band = SelectionRubberband;
    if (band.Moving) {
        band.Done();
        passOver([&] { map->OverlayReposition(band); });
        return;
    }
    if (!band.Dragging)
        return;
    band.Done();
    if (ToolType == Tool::Sections || Mode == CursorMode::Selection) {
        if (band.Usable) {
            passOver([&] { map->OverlaySet(band); });
            return;
        }
        passOver([&] { map->OverlayPaste(false); });
        MapCanvas.Selected.Hide();
    } else if (ToolType == Tool::Features) {
        passOver([&] { map->FeaturesSelect(band); });
        MapCanvas.Selected.Hide();
    }
}

void FrmQuorvane::refreshReadOut(int32_t X, int32_t Y)
{
    // An act that let events run may have closed the map, or be running still.
    if (classTAMap* map = currentDocument(); map && !ui::OperationRunning())
        passOver([&] { map->ToolsProcess(X, Y, 0, true); });
}

void FrmQuorvane::refreshReadOutLater()
{
    if (mReadOutPending || !Canvas->underMouse())
        return;
    mReadOutPending = true;
    QTimer::singleShot(0, this, [this] {
        mReadOutPending = false;
        if (Canvas->underMouse())
            refreshReadOut(LastX, LastY);
    });
}

void FrmQuorvane::followActsWithReadOut(const QObject* owner)
{
    for (QAction* command : owner->findChildren<QAction*>())
        connect(command, &QAction::triggered, this, [this] { refreshReadOutLater(); });
}

int32_t FrmQuorvane::AutoScrollStep(int32_t last, int32_t inner, int32_t value, int32_t max)
{
    int32_t step = 0;
    if (last < 16)
        step = -1;
    // Both bands hold on a narrow canvas: the far edge wins.
    if (int64_t(last) > int64_t(inner) - 32)
        step = 2;
    // A step that would leave the range is dropped whole, not shortened.
    const int64_t to = int64_t(value) + step;
    return to < 0 || to > max ? 0 : step;
}

void FrmQuorvane::AutoScroll_Timer()
{
    // A release that a menu or a message box took never reached the canvas: with no button
    // held any more, the scrolling ends here.
    if (QApplication::mouseButtons() == Qt::NoButton) {
        AutoScroll->stop();
        return;
    }
    classTAMap* map = currentDocument();
    if (!map)
        return;
    const int32_t dx = AutoScrollStep(
        LastX, MapCanvas.ScaleWidth, MapCanvas.HScroll.Value, MapCanvas.HScroll.Max);
    const int32_t dy = AutoScrollStep(
        LastY, MapCanvas.ScaleHeight, MapCanvas.VScroll.Value, MapCanvas.VScroll.Max);
    int32_t x = MapCanvas.HScroll.Value + dx, y = MapCanvas.VScroll.Value + dy;
    passOver([&] {
        // No events run inside a tick: moves, releases and ticks never nest.
        map->ScrollMap(x, y, false);
        if (SelectionRubberband.Dragging) {
            // The drag's anchor stays on the map point it was pressed on.
            SelectionRubberband.Reposition(dx * TileSide, dy * TileSide);
            SelectionRubberband.Move(LastX, LastY);
        }
        // The map moved under the resting pointer: the read-out follows, with the band's
        // new size.
        if (dx != 0 || dy != 0)
            map->ToolsProcess(LastX, LastY, 0, true);
    });
}

void FrmQuorvane::Canvas_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    if (!currentDocument())
        return;
    // Shift turns the wheel's up and down into left and right, as scroll areas do.
    if ((modifiers & Qt::ShiftModifier) && angleDelta.x() == 0)
        angleDelta = QPoint(angleDelta.y(), 0);
    // A tile for each of the desktop's lines; the bars' change handlers move the view.
    CanvasHScroll->turnWheel(angleDelta.x());
    CanvasVScroll->turnWheel(angleDelta.y());
}

void FrmQuorvane::Canvas_ScrollKey(int key)
{
    if (!currentDocument())
        return;
    switch (key) {
    case Qt::Key_Left:
        return CanvasHScroll->stepBy(-CanvasHScroll->singleStep());
    case Qt::Key_Right:
        return CanvasHScroll->stepBy(CanvasHScroll->singleStep());
    case Qt::Key_Up:
        return CanvasVScroll->stepBy(-CanvasVScroll->singleStep());
    case Qt::Key_Down:
        return CanvasVScroll->stepBy(CanvasVScroll->singleStep());
    case Qt::Key_PageUp:
        return CanvasVScroll->stepBy(-CanvasVScroll->pageStep());
    case Qt::Key_PageDown:
        return CanvasVScroll->stepBy(CanvasVScroll->pageStep());
    default:
        return;
    }
}
