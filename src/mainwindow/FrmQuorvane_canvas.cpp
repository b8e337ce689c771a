// The main window's canvas: the map view shown on it, its two scroll bars, the corner box and
// the pointer.
#include "mainwindow/FrmQuorvane.h"

#include "canvas/canvas_state.h"
#include "canvas/view_changes.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "mainwindow/modInterface.h"
#include "widgets/controls.h"

#include <QEvent>
#include <QSignalBlocker>

namespace {

// Shows a bar as the view keeps it, without raising its change handler: the view is there
// already.
void mirrorBar(ScrollBar* bar, const ViewScrollBar& kept)
{
    const QSignalBlocker quiet(bar);
    bar->setRange(0, kept.Max);
    bar->setPageStep(kept.LargeChange);
    bar->setSingleStep(kept.SmallChange);
    bar->setValue(kept.Value);
    bar->setVisible(kept.Visible);
}

// Keeps the view's idea of the canvas size in step with the canvas.
class CanvasSizeWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* canvas = static_cast<QWidget*>(watched);
            MapCanvas.ScaleWidth = canvas->width();
            MapCanvas.ScaleHeight = canvas->height();
            changes::recordWholeView();
        }
        return false;
    }
};

} // namespace

void FrmQuorvane::connectCanvas()
{
    MapCanvas.ScaleWidth = Canvas->width();
    MapCanvas.ScaleHeight = Canvas->height();
    Canvas->installEventFilter(new CanvasSizeWatcher(Canvas));
    connect(CanvasHScroll, &QScrollBar::valueChanged, this, [this] { CanvasHScroll_Change(); });
    connect(CanvasVScroll, &QScrollBar::valueChanged, this, [this] { CanvasVScroll_Change(); });
    connectCanvasInput();
}

void FrmQuorvane::showCanvasScrollBars()
{
    mirrorBar(CanvasHScroll, MapCanvas.HScroll);
    mirrorBar(CanvasVScroll, MapCanvas.VScroll);
    PicScroll->setVisible(MapCanvas.CornerVisible);
}

void FrmQuorvane::showCanvasPointer()
{
    switch (MapCanvas.MousePointer) {
    case CanvasPointer::Crosshair:
        return Canvas->setCursor(Qt::CrossCursor);
    case CanvasPointer::SizeNS:
        return Canvas->setCursor(Qt::SizeVerCursor);
    case CanvasPointer::SizeAll:
        return Canvas->setCursor(Qt::SizeAllCursor);
    case CanvasPointer::Default:
        break;
    }
    Canvas->unsetCursor();
}

void FrmQuorvane::CanvasHScroll_Change() { scrollToBars(); }

void FrmQuorvane::CanvasVScroll_Change() { scrollToBars(); }

void FrmQuorvane::scrollToBars()
{
    if (UpdatingScrollBars)
        return;
    classTAMap* map = currentDocument();
    if (!map)
        return;
    MapCanvas.HScroll.Value = CanvasHScroll->value();
    MapCanvas.VScroll.Value = CanvasVScroll->value();
    int32_t x = CanvasHScroll->value(), y = CanvasVScroll->value();
    try {
        map->ScrollMap(x, y);
    } catch (const std::exception&) {
        // The view stays where it was; the next scroll draws it again.
    }
}

void RefreshCurrentMapView()
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    try {
        map->Refresh();
    } catch (const std::exception&) {
        // A view that cannot be refreshed now is refreshed with the next change.
    }
}
