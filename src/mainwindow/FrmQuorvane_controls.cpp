// The main window's controls: panels, palettes, tab strips, the canvas and the status bar.
#include "mainwindow/FrmQuorvane.h"

#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/modInterface.h"
#include "platform/ui/qt/window_units.h"
#include "widgets/canvas_picture.h"
#include "widgets/controls.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Converts twips to pixels by integer division, so any remainder is dropped: with Twips at 15,
// px(390) is 26 and px(2295) is 153.
constexpr int px(int twips) { return twips / Twips; }
// The thickness of a scroll bar as the windows draw it, 255 twips.
constexpr int ScrollBarThickness = 17;

// Each helper builds a widget under parent, names it through named and returns what named hands
// back; Qt's parent-child tree owns the widget, so nothing here deletes it.
PictureBox* pictureBox(QWidget* parent, const char* name)
{
    return named(new PictureBox(parent), name);
}

// Only the width is fixed here, at ScrollBarThickness; createCanvas repeats the same width and
// no-focus settings by hand for its horizontal bar, which this helper cannot build.
ScrollBar* verticalBar(QWidget* parent, const char* name)
{
    auto* bar = named(new ScrollBar(Qt::Vertical, parent), name);
    bar->resize(ScrollBarThickness, 100);
    // Scroll bars never keep the keyboard focus.
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

} // namespace

// The order matters. The client's event filter, which sends each of its resizes to Form_Resize, is
// installed before any child is placed. Both tool bars are filled before applyToolbarPictures
// runs. PicToolbox exists before the palette panels that are its children.
void FrmQuorvane::createControls()
{
    // The minimap window exists from the start, so its picture can take a drawing surface.
    MiniMapWindow = new FrmMiniMap(this);
    mClient = named(new QWidget(this), "Client");
    setCentralWidget(mClient);
    mClient->installEventFilter(this);

    Toolbar = named(new QToolBar(mClient), "Toolbar");
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    createToolbar();

    CmdBtn = named(new QPushButton("Scroll SetFocus", mClient), "CmdBtn");
    placeTwips(CmdBtn, 8940, 480, 975, 555);

    PicToolbox = pictureBox(mClient, "PicToolbox");
    placeTwips(PicToolbox, 0, 420, 7995, 6195);
    Toolbox = named(new QToolBar(PicToolbox), "Toolbox");
    Toolbox->setMovable(false);
    Toolbox->setFloatable(false);
    // setGeometry takes pixels, so the twip sizes used elsewhere with placeTwips go through px
    // first; the toolbox sits at the top-left corner of PicToolbox.
    Toolbox->setGeometry(0, 0, px(2295), px(390));
    createToolbox();
    applyToolbarPictures();
    ToolboxLine1
        = named(new LineControl(palette().color(QPalette::Dark), PicToolbox), "ToolboxLine1");
    ToolboxLine2
        = named(new LineControl(palette().color(QPalette::Light), PicToolbox), "ToolboxLine2");
    createPalettePanels();

    PicToolSize = pictureBox(mClient, "PicToolSize");
    PicToolSize->setCursor(Qt::SizeHorCursor);
    placeTwips(PicToolSize, 2460, 420, 45, 2895);
    // The splitter's left edge is kept in twips, matching the 2460 the handle is placed at; the
    // handlers below also get x in twips, since each pixel position is multiplied by Twips.
    mSplitterLeft = 2460;
    connect(PicToolSize, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton button, Qt::MouseButtons, QPointF pos) {
            // Only the press passes the button on, so PicToolSize_MouseDown can tell which one
            // started the drag; move and release pass the position alone.
            PicToolSize_MouseDown(button, pos.x() * Twips);
        });
    connect(PicToolSize, &PictureBox::mouseMove, this,
        [this](Qt::MouseButtons, QPointF pos) { PicToolSize_MouseMove(pos.x() * Twips); });
    connect(PicToolSize, &PictureBox::mouseUp, this,
        [this](Qt::MouseButton, Qt::MouseButtons, QPointF pos) {
            PicToolSize_MouseUp(pos.x() * Twips);
        });

    TabMaps = named(new TabStrip(mClient), "TabMaps");
    // Only the row of tabs shows, in the band above the canvas.
    placeTwips(TabMaps, 2580, 420, 5595, 300);
    TabMaps->hide();
    // TabMaps_Click is called without this, so the lambda captures nothing.
    connect(TabMaps, &TabStrip::Click, this, [] { TabMaps_Click(); });
    createCanvas();
    createStatusBar();
}

void FrmQuorvane::createPalettePanels()
{
    PicFeaturePalette = pictureBox(PicToolbox, "PicFeaturePalette");
    TabFeatureWorld = named(new TabStrip(PicFeaturePalette), "TabFeatureWorld");
    // Until the library fills the strip it names the palette.
    TabFeatureWorld->Add(QString(), "Features");
    TabFeatureWorld->setGeometry(0, 0, px(2295), px(1875));
    PicFeatures = pictureBox(PicFeaturePalette, "PicFeatures");
    PicFeatures->setGeometry(px(60), px(360), px(2175), px(1455));
    TabFeatureCategory = named(new TabStrip(PicFeatures), "TabFeatureCategory");
    // Each category strip is as wide as its palette picture and only one row of tabs tall.
    TabFeatureCategory->setGeometry(0, 0, PicFeatures->width(), TabFeatureCategory->rowHeight());
    ScrollFeatures = verticalBar(PicFeatures, "ScrollFeatures");
    FrameFeatureOptions = pictureBox(PicFeaturePalette, "FrameFeatureOptions");
    // The negative left edge starts the frame px(60) to the left of the palette picture, so its
    // first pixels fall outside the parent and are clipped.
    FrameFeatureOptions->setGeometry(-px(60), px(1920), px(2415), px(975));
    FrameFeatureOptions->hide();
    FeatureLine1 = named(
        new LineControl(palette().color(QPalette::Dark), FrameFeatureOptions), "FeatureLine1");
    FeatureLine2 = named(
        new LineControl(palette().color(QPalette::Light), FrameFeatureOptions), "FeatureLine2");
    FeatureLine1->setSpan(0, FrameFeatureOptions->width(), 0);
    FeatureLine2->setSpan(0, FrameFeatureOptions->width(), 1);

    PicSpecial = pictureBox(PicToolbox, "PicSpecial");
    ScrollSpecial = verticalBar(PicSpecial, "ScrollSpecial");
    PicTilePalette = pictureBox(PicToolbox, "PicTilePalette");
    ScrollTiles = verticalBar(PicTilePalette, "ScrollTiles");

    PicHeightPalette = pictureBox(PicToolbox, "PicHeightPalette");
    TabHeight = named(new TabStrip(PicHeightPalette), "TabHeight");
    TabHeight->Add(QString(), "Height Editing");
    TabHeight->setGeometry(0, 0, px(1995), px(4155));
    PicHeightEditing = pictureBox(PicHeightPalette, "PicHeightEditing");
    PicHeightEditing->setGeometry(px(60), px(360), px(1875), px(3735));

    PicSectionPalette = pictureBox(PicToolbox, "PicSectionPalette");
    TabSectionWorld = named(new TabStrip(PicSectionPalette), "TabSectionWorld");
    TabSectionWorld->Add(QString(), "Sections");
    TabSectionWorld->setGeometry(0, 0, px(2235), px(1875));
    PicSections = pictureBox(PicSectionPalette, "PicSections");
    PicSections->setGeometry(px(60), px(360), px(2115), px(1455));
    TabSectionCategory = named(new TabStrip(PicSections), "TabSectionCategory");
    TabSectionCategory->setGeometry(0, 0, PicSections->width(), TabSectionCategory->rowHeight());
    // ScrollSections is the last bar made here; the loop after it hides it along with the feature
    // and tile bars, while ScrollSpecial keeps the visibility it was created with.
    ScrollSections = verticalBar(PicSections, "ScrollSections");
    // The palettes show their bars once they have something to scroll.
    for (ScrollBar* bar : { ScrollFeatures, ScrollSections, ScrollTiles })
        bar->hide();

    for (PictureBox* box : { PicSections, PicFeatures, PicSpecial })
        box->setBackColor(Qt::white);
    // These run only after every palette picture above exists, including FrameFeatureOptions and
    // PicHeightEditing.
    createFeatureOptions();
    createHeightEditing();

    // The section palette belongs to the first tool; the others show when their tool is chosen.
    PicFeaturePalette->hide();
    PicSpecial->hide();
    PicTilePalette->hide();
    PicHeightPalette->hide();
}

void FrmQuorvane::createCanvas()
{
    // Canvas must be a CanvasPicture, because connectCanvasInput static_casts it to reach the
    // scrollKey signal.
    Canvas = named(new CanvasPicture(mClient), "Canvas");
    placeTwips(Canvas, 2580, 720, 5595, 5895);
    Canvas->setBackColor(Qt::black);
    // The timer is owned by the canvas and, once a press starts it, ticks every 100 ms.
    // AutoScrollStep moves at most 2 per axis on each tick, so a pointer held near the right or
    // bottom edge scrolls at most 20 a second.
    AutoScroll = named(new QTimer(Canvas), "AutoScroll");
    AutoScroll->setInterval(100);
    CanvasVScroll = verticalBar(Canvas, "CanvasVScroll");
    CanvasHScroll = named(new ScrollBar(Qt::Horizontal, Canvas), "CanvasHScroll");
    CanvasHScroll->resize(100, ScrollBarThickness);
    CanvasHScroll->setFocusPolicy(Qt::NoFocus);
    PicScroll = pictureBox(Canvas, "PicScroll");
    // Without a map the bars have nothing to scroll.
    CanvasVScroll->hide();
    CanvasHScroll->hide();
    PicScroll->hide();
}

void FrmQuorvane::createStatusBar()
{
    Status = named(new QStatusBar(mClient), "Status");
    Status->setSizeGripEnabled(false);
    // Panels are numbered 1 to 8 and stored at those same indexes, so StatusPanels needs at least
    // nine slots, and slot 0 is left untouched.
    for (int i = 1; i <= 8; ++i) {
        auto* panel = new QLabel(Status);
        panel->setObjectName(QString("StatusPanel_%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Panel 5 only fills the room the others leave.
        Status->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels[size_t(i)] = panel;
    }
}

bool FrmQuorvane::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the client are acted on; Form_Resize runs before the event goes on to the
    // base class's filter.
    if (watched == mClient && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}
