// The canvas of the started editor through a series of redraws of a map with features, the grid,
// start positions and a floating selection: the picture it keeps, the widget painted and what
// reached the screen stay what a fresh redraw of the same view shows; a redraw paints what
// changed and leaves the scroll bars be; the canvas keeps its picture's memory while the window
// shrinks and grows back.
#include "canvas_map_fixture.h"

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "features/classFeature.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"
#include "view/current_map_view.h"
#include "widgets/controls.h"

#include <QCryptographicHash>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The paints a widget gets, with the pixels they cover.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

class CanvasPaint : public CanvasMapTest
{
protected:
    // The editor with a map of 40 x 30 tiles, its canvas 640 x 400 pixels.
    void start()
    {
        startWithMap("wood.tnt", 40, 30);
        sizeCanvas(QSize(640, 400));
    }
    void sizeCanvas(QSize size)
    {
        for (int tries = 0; tries < 4 && window->Canvas->size() != size; ++tries) {
            window->resize(window->size() + size - window->Canvas->size());
            QApplication::processEvents();
        }
        ASSERT_EQ(window->Canvas->size(), size);
    }

    // Trees, rocks and towers from a sprite archive of the test's, on every third cell at
    // heights that lift them; the grid in 50-pixel squares; four start positions.
    void dressMap()
    {
        const std::string archive = QDir(dir.path()).filePath("sprites.hpi").toStdString();
        std::vector<uint8_t> tree(12 * 20, 40);
        for (size_t i = 0; i < tree.size(); i += 5)
            tree[i] = classFeature::TransparentIndex;
        const auto sprites = fixture::writeGaf({
            { "Tree", { fixture::gafRawFrame(12, 20, tree, 6, 18) } },
            { "Rock", { fixture::gafRawFrame(8, 6, std::vector<uint8_t>(48, 90), 4, 3) } },
            { "Tower", { fixture::gafRawFrame(6, 70, std::vector<uint8_t>(420, 60), 3, 68) } },
        });
        ASSERT_TRUE(fixture::writeGameArchive(
            archive, { { "anims\\wood.gaf", std::string(sprites.begin(), sprites.end()) } }));
        classTAMap& m = map();
        for (const char* name : { "Tree", "Rock", "Tower" }) {
            auto f = spriteFeature(archive, "anims\\wood.gaf", name);
            ASSERT_GT(f->Width, 0) << name;
            m.MapFeatures.push_back(f);
        }
        for (size_t cell = 3; cell < m.FeatureMap.size(); cell += 3) {
            m.FeatureMap[cell] = int16_t(cell % 3);
            m.Heights[cell] = uint8_t(cell % 90);
        }
        ShowGrid = true;
        GridWidth = GridHeight = 50;
        for (size_t i = 1; i <= 4; ++i) {
            m.StartX[i] = int32_t(60 + i * 130);
            m.StartZ[i] = int32_t(40 + i * 70);
        }
        // As every command that changes the map, it is drawn again.
        DrawCurrentMap();
    }

    // A block of tiles lifted by a drag in selection mode, as the map maker lifts one.
    void liftBlock(QPoint from, QPoint to)
    {
        Mode = CursorMode::Selection;
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        Mode = CursorMode::Default;
        QApplication::processEvents();
    }

    // What the canvas paints of its map, outlines aside.
    QImage picture() const { return canvasPicture(); }

    // What the canvas shows of its picture: the outlines over it.
    QImage shownPicture() const
    {
        QImage shown = picture().copy();
        for (const CanvasShape* shape :
            { &MapCanvas.Selected, &MapCanvas.CanvasCursor, &MapCanvas.Rubber })
            shape->xorInto(shown, QPoint(0, 0));
        return shown;
    }
    // The canvas as the widget paints itself.
    QImage grabbed() const
    {
        return window->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The part of the canvas its scroll bars and corner box leave free.
    QRegion uncovered() const
    {
        QRegion free(window->Canvas->rect());
        for (QWidget* control : { static_cast<QWidget*>(window->CanvasHScroll),
                 static_cast<QWidget*>(window->CanvasVScroll),
                 static_cast<QWidget*>(window->PicScroll) })
            if (control->isVisible())
                free -= control->geometry();
        return free;
    }
    // The first pixel of the free part where the two differ, as text; empty when none.
    std::string firstDifference(const QImage& a, const QImage& b) const
    {
        if (a.size() != b.size())
            return "sizes differ";
        for (const QRect& r : uncovered())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return std::to_string(x) + "," + std::to_string(y);
        return {};
    }
    static std::string digest(const QImage& image)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int y = 0; y < image.height(); ++y)
            hash.addData(QByteArrayView(image.constScanLine(y), image.width() * 4));
        return hash.result().toHex().left(16).toStdString();
    }
};

} // namespace

TEST_F(CanvasPaint, EveryRedrawShowsWhatAFreshRedrawOfTheSameViewShows)
{
    start();
    dressMap();
    window->CanvasHScroll->setValue(3);
    window->CanvasVScroll->setValue(2);
    liftBlock(QPoint(70, 40), QPoint(200, 150));
    ASSERT_TRUE(map().OverlayArea.Usable);

    // Each step as the map maker reaches it: a scroll bar moved, an edit redrawn, a view
    // switched. The digests are those of the canvas picture as the editor drew it before its
    // redraw took only what changed, and before a scroll moved the picture.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        const char* digest;
    };
    classTAMap& m = map();
    const Step steps[] = {
        { "at an offset, the block lifted", [] {}, "6f482110a89f83b2" },
        { "scrolled right and down",
            [&] {
                window->CanvasHScroll->setValue(5);
                window->CanvasVScroll->setValue(3);
            },
            "b6b2875dde8f104f" },
        { "a feature taken away",
            [&] {
                size_t cell = size_t((3 * 2 + 12) * m.Width() + 5 * 2 + 16);
                while (m.FeatureMap[cell] < 0)
                    ++cell;
                m.FeatureMap[cell] = classTAMap::NoFeature;
                DrawCurrentMap();
            },
            "d2ad763bdea0003a" },
        { "the block moved",
            [&] {
                m.OverlayArea.Left += 1;
                DrawCurrentMap();
            },
            "8f90ec33d2c3409e" },
        { "a start position moved",
            [&] {
                m.StartX[3] += 20;
                DrawCurrentMap();
            },
            "6cea51781128791c" },
        { "the grid switched off",
            [&] {
                ShowGrid = false;
                DrawCurrentMap();
            },
            "4dc9b87049763a0c" },
        // A tile at a time, as the arrow keys step it, the block's outline over the view.
        { "scrolled a tile left", [&] { window->CanvasHScroll->setValue(4); }, nullptr },
        { "scrolled a tile up", [&] { window->CanvasVScroll->setValue(2); }, nullptr },
        { "scrolled to the map's far corner",
            [&] {
                window->CanvasHScroll->setValue(window->CanvasHScroll->maximum());
                window->CanvasVScroll->setValue(window->CanvasVScroll->maximum());
            },
            "918621f901c214a4" },
    };
    for (const Step& step : steps) {
        step.change();
        QApplication::processEvents();
        SCOPED_TRACE(step.name);
        if (step.digest) {
            EXPECT_EQ(digest(picture()), step.digest);
        }
        ASSERT_EQ(picture(), freshPicture());
        const QImage shown = shownPicture();
        EXPECT_EQ(firstDifference(grabbed(), shown), "");
        EXPECT_EQ(firstDifference(canvasOnScreen(), shown), "");
    }
}

TEST_F(CanvasPaint, ARedrawPaintsWhatChangedAndLeavesTheScrollBarsBe)
{
    start();
    dressMap();
    DrawCurrentMap();
    QApplication::processEvents();
    PaintCounter canvas, bars;
    window->Canvas->installEventFilter(&canvas);
    window->CanvasHScroll->installEventFilter(&bars);
    window->CanvasVScroll->installEventFilter(&bars);

    // One feature taken away: the canvas paints about its place alone, as far as a cell's
    // drawing can reach when raised to the greatest height.
    classTAMap& m = map();
    size_t cell = size_t(10 * m.Width() + 20);
    while (m.FeatureMap[cell] < 0)
        ++cell;
    m.setFeature(cell, classTAMap::NoFeature);
    m.drawChanges();
    QApplication::processEvents();
    EXPECT_EQ(canvas.paints, 1);
    const QRect around = canvas.painted.boundingRect();
    const QPoint place = QPoint(int(cell % size_t(m.Width())), int(cell / size_t(m.Width()))) * 16
        - QPoint(m.ViewX, m.ViewY) * 32;
    EXPECT_TRUE(around.contains(QRect(place, QSize(16, 16)))) << around.x() << "," << around.y();
    EXPECT_LE(around.width(), 64);
    const QSize whole = window->Canvas->size();
    EXPECT_LE(
        int64_t(around.width()) * around.height() * 20, int64_t(whole.width()) * whole.height())
        << around.height() << " of " << whole.height();
    EXPECT_EQ(bars.paints, 0);

    // The grid switched off across the view: its lines are painted where the bars leave the
    // canvas free, the bars not.
    canvas.painted = QRegion();
    ShowGrid = false;
    DrawCurrentMap();
    QApplication::processEvents();
    EXPECT_FALSE(canvas.painted.isEmpty());
    EXPECT_TRUE(canvas.painted.subtracted(uncovered()).isEmpty());
    EXPECT_EQ(bars.paints, 0);
    EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");

    // The tool cursor moved along the bottom edge, its outline partly under the bar.
    ToolType = Tool::Tiles;
    Mode = CursorMode::Default;
    const QRect bar = window->CanvasHScroll->geometry();
    bool underTheBar = false;
    for (int x = 40; x < 400; x += 37) {
        send(QEvent::MouseMove, QPointF(x, bar.top() - 3), Qt::NoButton, Qt::NoButton);
        underTheBar = underTheBar || MapCanvas.CanvasCursor.outline().intersects(bar);
    }
    QApplication::processEvents();
    EXPECT_TRUE(underTheBar);
    EXPECT_EQ(bars.paints, 0);
    EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");

    // A scroll moves the bars, which then paint themselves.
    window->CanvasHScroll->setValue(4);
    // The view is drawn as the act ends, and painted with the events after it.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(bars.paints, 0);
    EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");

    // The cursor over the scrolled view: its outline inverts the map the scroll brought in.
    for (int x = 60; x < 500; x += 53)
        send(QEvent::MouseMove, QPointF(x, 90), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");
    EXPECT_EQ(firstDifference(grabbed(), shownPicture()), "");
}

TEST_F(CanvasPaint, TheCanvasSurfaceKeepsItsMemoryWhileTheWindowShrinksAndGrowsBack)
{
    start();
    sizeCanvas(QSize(800, 500));
    const uint8_t* memory = FastWins[0].addrBits;
    for (const QSize size : { QSize(700, 450), QSize(760, 420), QSize(800, 500) }) {
        sizeCanvas(size);
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        EXPECT_EQ(FastWins[0].addrBits, memory);
        ASSERT_EQ(picture().size(), size);
        EXPECT_EQ(picture(), freshPicture());
        EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");
    }
    // Far larger than it ever was, the surface grows, and the canvas shows the map all the same.
    sizeCanvas(QSize(2100, 700));
    EXPECT_NE(FastWins[0].addrBits, memory);
    EXPECT_EQ(picture(), freshPicture());
    EXPECT_EQ(firstDifference(canvasOnScreen(), shownPicture()), "");

    // The canvas resized apart from the window's layout, as the window system may resize it: a
    // view drawn at the smaller size, then the canvas grown back, shows the view at its size.
    sizeCanvas(QSize(800, 500));
    window->Canvas->resize(600, 380);
    toolbarButton("overgrid");
    act([this] { window->Canvas->resize(800, 500); }, "the canvas grown back");
}
