// The main window's layout pass and the splitter between the toolbox and the canvas. The
// window's own controls are placed in twips and converted to pixels once, so the splitter's
// limits (2000 twips is not a whole number of pixels) hold exactly.
#include "mainwindow/FrmQuorvane.h"

#include "document/modTAMap.h"
#include "features/feature_globals.h"
#include "mainwindow/modInterface.h"
#include "platform/text.h"
#include "platform/ui/qt/window_units.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"

#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

// The window's own measures are in twips: the toolbar and status bar heights, the map tab band,
// the splitter bar's width and the smallest left edge the splitter may have.
constexpr int ToolbarHeight = 420;
constexpr int StatusHeight = 315;
constexpr int TabBand = 300;
constexpr int SplitterWidth = 45;
constexpr int SplitterMinimum = 2000;
// The window is not laid out below this outer size, in pixels.
constexpr int SmallestWindow = 400;

// Places a control of a pixel panel; a negative size is not applied.
void place(QWidget* control, int left, int top, int width, int height)
{
    if (width < 0 || height < 0)
        return;
    control->setGeometry(left, top, width, height);
}

// isHidden rather than isVisible, so a control counts as shown by its own flag even while its
// window is not yet on screen.
bool shown(const QWidget* control) { return !control->isHidden(); }

// The splitter's place in a window of inner width SW: from 2000 twips up to, not including,
// half the width, so the canvas always keeps room.
int splitterInWindow(int left, int SW)
{
    // The upper bound is half the width less one, never below the minimum: with SW 9000 the
    // splitter lies in 2000 to 4499, and with SW 3000 half is 1500, so it stays at 2000.
    const int half = int(std::floor(SW / 2.0));
    return std::clamp(left, SplitterMinimum, std::max(SplitterMinimum, half - 1));
}

// The colour value holds red in its low byte, green in the next and blue in the third.
QColor vbColor(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace

// Records the control's rectangle in twips in mTwips before converting it to pixels; a negative
// size leaves the control and its record as they were.
void FrmQuorvane::placeTwips(QWidget* control, int left, int top, int width, int height)
{
    if (width < 0 || height < 0)
        return;
    mTwips[control] = QRect(left, top, width, height);
    // Both edges are converted, so neighbours meet without a gap.
    const int x = toPixels(left), y = toPixels(top);
    control->setGeometry(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

// Lays out the window in twips: toolbar, status bar, the off-screen button, the toolbox and
// splitter, then the palette panels and the canvas, and finally redraws the palettes; it does
// nothing until the client exists or while the window is minimized or smaller than 400 pixels
// either way.
void FrmQuorvane::Form_Resize()
{
    if (!mClient || isMinimized() || frameGeometry().width() < SmallestWindow
        || frameGeometry().height() < SmallestWindow)
        return;
    // The client's pixel size times Twips gives SW and SH in twips, the unit all placeTwips calls
    // below use.
    const int SW = mClient->width() * Twips, SH = mClient->height() * Twips;
    // The toolbar and the status bar are docked to the top and the bottom.
    placeTwips(Toolbar, 0, 0, SW, ToolbarHeight);
    const int TB = ToolbarHeight;
    // A hidden status bar takes no height, so the toolbox, splitter and canvas reach the bottom.
    const int ST = shown(Status) ? StatusHeight : 0;
    if (ST > 0)
        placeTwips(Status, 0, SH - ST, SW, ST);

    const QRect button = twipsGeometry(CmdBtn);
    // The button keeps its top and size but is moved 1000 twips beyond the client's right edge,
    // outside the visible area.
    placeTwips(CmdBtn, SW + 1000, button.top(), button.width(), button.height());
    const QRect bar = twipsGeometry(PicToolSize);
    // The splitter's stored place is clamped for this width without changing mSplitterLeft, and
    // the toolbox is exactly that wide.
    const int splitter = splitterInWindow(mSplitterLeft, SW);
    placeTwips(PicToolbox, twipsGeometry(PicToolbox).left(), TB, splitter, SH - TB - ST);
    placeTwips(PicToolSize, splitter, bar.top(), bar.width(), SH - bar.top() - ST);
    // The panels are laid out before the canvas, and layoutCanvas reads the splitter bar's twips
    // geometry placed just above.
    layoutPalettePanels();
    layoutCanvas();
    // The palettes are drawn again for their new size.
    FeatureLibrary.CreatePalette();
    SectionLibrary.CreatePalette();
    DrawStartPositionPalette();
    if (AnyMapLoaded())
        RefreshInterface();
}

// Fits the toolbox's panels in pixels: the tool buttons stay on top with a two-line rule under
// them, and each panel starts 6 pixels below the buttons, at T + 6, and fills the rest.
void FrmQuorvane::layoutPalettePanels()
{
    const int W = PicToolbox->width(), H = PicToolbox->height();
    Toolbox->resize(W, Toolbox->height());
    const int T = Toolbox->height();
    ToolboxLine1->setSpan(0, W, T);
    ToolboxLine2->setSpan(0, W, T + 1);
    auto panel = [&](PictureBox* p) { place(p, 0, T + 6, W, H - (T + 6)); };
    // A panel's scroll bar is kept on its right edge and as tall as the panel.
    auto rightBar = [](PictureBox* p, ScrollBar* s) {
        place(s, p->width() - s->width(), s->y(), s->width(), p->height());
    };
    panel(PicTilePalette);
    rightBar(PicTilePalette, ScrollTiles);
    panel(PicSpecial);
    rightBar(PicSpecial, ScrollSpecial);

    panel(PicFeaturePalette);
    const int fw = PicFeaturePalette->width(), fh = PicFeaturePalette->height();
    QWidget* frame = FrameFeatureOptions;
    // The feature options frame is anchored 5 pixels above the palette's bottom, with the same
    // margin on each side as its left offset.
    place(frame, frame->x(), fh - frame->height() - 5, fw - 2 * frame->x(), frame->height());
    FeatureLine1->setSpan(FeatureLine1->x1(), frame->width(), FeatureLine1->y());
    FeatureLine2->setSpan(FeatureLine2->x1(), frame->width(), FeatureLine2->y());
    // The world tabs stop 7 pixels above the frame while it is shown, else they take the full
    // height.
    place(TabFeatureWorld, TabFeatureWorld->x(), TabFeatureWorld->y(), fw,
        shown(frame) ? fh - frame->height() - 7 : fh);
    place(PicFeatures, PicFeatures->x(), PicFeatures->y(), fw - 2 * PicFeatures->x(),
        TabFeatureWorld->height() - 2 * PicFeatures->y() + 20);
    place(TabFeatureCategory, TabFeatureCategory->x(), TabFeatureCategory->y(),
        PicFeatures->width(), TabFeatureCategory->height());
    place(ScrollFeatures, PicFeatures->width() - ScrollFeatures->width(),
        TabFeatureCategory->height(), ScrollFeatures->width(),
        PicFeatures->height() - TabFeatureCategory->height());

    panel(PicSectionPalette);
    const int sw = PicSectionPalette->width(), sh = PicSectionPalette->height();
    place(TabSectionWorld, TabSectionWorld->x(), TabSectionWorld->y(), sw, sh);
    place(PicSections, PicSections->x(), PicSections->y(), sw - 2 * PicSections->x(),
        TabSectionWorld->height() - 2 * PicSections->y() + 20);
    place(TabSectionCategory, TabSectionCategory->x(), TabSectionCategory->y(),
        PicSections->width(), TabSectionCategory->height());
    place(ScrollSections, PicSections->width() - ScrollSections->width(),
        TabSectionCategory->height(), ScrollSections->width(),
        PicSections->height() - TabSectionCategory->height());

    panel(PicHeightPalette);
    const int hw = PicHeightPalette->width(), hh = PicHeightPalette->height();
    place(TabHeight, TabHeight->x(), TabHeight->y(), hw, hh);
    place(PicHeightEditing, PicHeightEditing->x(), PicHeightEditing->y(),
        hw - 2 * PicHeightEditing->x(), TabHeight->height() - 2 * PicHeightEditing->y() + 20);
    // Runs after PicHeightEditing has its new size, since the height layout reads its width.
    layoutHeightEditing();
}

void FrmQuorvane::layoutCanvas()
{
    const int SW = mClient->width() * Twips, SH = mClient->height() * Twips;
    const int ST = shown(Status) ? StatusHeight : 0;
    const QRect bar = twipsGeometry(PicToolSize);
    // The canvas starts right of the splitter bar if that is shown, else at 0, and below the
    // toolbar if it is shown.
    const int left = shown(PicToolSize) ? bar.left() + bar.width() : 0;
    const int top = shown(Toolbar) ? ToolbarHeight : 0;
    // Map tabs appear only with two or more maps; they are placed in every case, but the canvas
    // moves down by the band only while they show.
    const bool tabs = TabMaps->count() >= 2;
    TabMaps->setVisible(tabs);
    const int band = tabs ? TabBand : 0;
    placeTwips(TabMaps, left, top, SW - left, TabBand);
    placeTwips(Canvas, left, top + band, SW - left, SH - (top + band) - ST);

    const int cw = Canvas->width(), ch = Canvas->height();
    // The vertical bar runs down the right edge, stopping above the horizontal bar; PicScroll
    // fills the corner square where the two meet.
    place(CanvasVScroll, cw - CanvasVScroll->width(), CanvasVScroll->y(), CanvasVScroll->width(),
        ch - CanvasHScroll->height());
    place(CanvasHScroll, CanvasHScroll->x(), ch - CanvasHScroll->height(),
        cw - CanvasVScroll->width(), CanvasHScroll->height());
    place(PicScroll, CanvasVScroll->x(), CanvasHScroll->y(), CanvasVScroll->width(),
        CanvasHScroll->height());
}

// Records the new place and moves only the bar, with SplitterMargin above and below; the toolbox
// is resized by Form_Resize when the drag ends.
void FrmQuorvane::moveSplitter(int left)
{
    const int SH = mClient->height() * Twips;
    mSplitterLeft = left;
    placeTwips(PicToolSize, left, SplitterMargin, SplitterWidth, SH - 2 * SplitterMargin);
}

// A left press colours the bar and records the press position rounded half to even as the drag's
// last x; any other button ends a drag that is under way and clears the drag state.
void FrmQuorvane::PicToolSize_MouseDown(Qt::MouseButton button, double x)
{
    if (button == Qt::LeftButton) {
        PicToolSize->setBackColor(vbColor(SplitterDragColor));
        SplitterDragX = int32_t(text::roundHalfEven(x));
        return;
    }
    // Another button ends a running drag as a release at this point would.
    if (SplitterDragX != NotDragging)
        PicToolSize_MouseUp(x);
    SplitterDragX = NotDragging;
}

// Each move shifts the bar by the pointer's offset from its twips left; while dragging the bar is
// held between 2000 and a third of the width. With a width of 9000 twips the third is 3000, so a
// target of 1500 gives 2000, 2500 stays 2500 and 3500 gives 3000.
void FrmQuorvane::PicToolSize_MouseMove(double x)
{
    if (SplitterDragX == NotDragging || text::roundHalfEven(x) == SplitterDragX)
        return;
    const float target = float(twipsGeometry(PicToolSize).left() + x);
    const int third = int(std::floor(mClient->width() * Twips / 3.0));
    int left = third;
    if (target >= SplitterMinimum && target <= third)
        left = int(text::roundHalfEven(target));
    else if (target < SplitterMinimum)
        left = SplitterMinimum;
    moveSplitter(left);
    // The rounded x becomes the new reference, so a move that rounds to the same x is skipped.
    SplitterDragX = int32_t(text::roundHalfEven(x));
}

// On release the bar moves only if x changed since the last move and the target lies strictly
// between 2000 and half the width; otherwise it stays where the last move left it. Either way the
// colour is restored and Form_Resize resizes the toolbox to the splitter.
void FrmQuorvane::PicToolSize_MouseUp(double x)
{
    if (SplitterDragX == NotDragging)
        return;
    const float target = float(twipsGeometry(PicToolSize).left() + x);
    const int half = int(std::floor(mClient->width() * Twips / 2.0));
    if (text::roundHalfEven(x) != SplitterDragX && target > SplitterMinimum && target < half)
        moveSplitter(int(text::roundHalfEven(target)));
    SplitterDragX = NotDragging;
    PicToolSize->setBackColor(palette().color(QPalette::Button));
    Form_Resize();
}
