// The minimap window: where it is placed, the current map's minimap shown in it, a click or drag
// in it moving the main view, and its close box switching the minimap off.
#include "file_commands_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/classMinimap.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/window_place.h"
#include "platform/ui/settings.h"
#include "support/palette_colours.h"
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QAction>
#include <QMouseEvent>
#include <QScreen>

namespace {

class MinimapWindow : public WindowWithMaps
{
protected:
    FrmMiniMap& minimap() { return *window->MiniMapWindow; }
    classTAMap& current() { return *currentDocument(); }

    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at)
    {
        PictureBox* picture = minimap().PicMiniMap;
        QMouseEvent event(
            type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
        QApplication::processEvents();
    }
    void click(Qt::MouseButton button, QPoint at)
    {
        mouse(QEvent::MouseButtonPress, button, button, at);
        mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
    }
};

} // namespace

using MinimapPlaces = ProgramTest;

TEST_F(MinimapPlaces, StoredPlacesAndTheScreensEdges)
{
    // Twips; a screen of 1280 x 1024 pixels, a window of 128 x 143.
    struct Case
    {
        const char* name;
        QString left, top;
        std::optional<int> wantLeft, wantTop;
    } cases[] = {
        { "first run: beside the canvas", QString(), QString(), 2830, 1020 },
        { "a stored place", "3000", "4500.5", 3000, 4500 },
        { "0 keeps the window where it is", "0", "0", std::nullopt, std::nullopt },
        { "no number reads 0", "left", "", std::nullopt, std::nullopt },
        { "past the right and bottom edges", "30000", "20000", 19200 - 1920 - 100,
            15360 - 2145 - 500 },
        // However large: past the edges; however small: as far left and up as a place goes.
        { "numbers beyond 32 bits", "3e9", "1e300", 19200 - 1920 - 100, 15360 - 2145 - 500 },
        { "negative numbers beyond 32 bits", "-3e9", "-1e300", -2147483647 - 1, -2147483647 - 1 },
    };
    // Each text is stored as the window would find it (a null one not at all) and read back
    // through the window's keys.
    const auto stored = [](const ui::NumberSetting& key, const QString& text) {
        if (text.isNull())
            ui::DeleteSetting(key.Section, key.Name);
        else
            ui::SaveSetting(key.Section, key.Name, text);
        return key.read();
    };
    for (const Case& c : cases) {
        const MinimapPlacement place = minimapPlacement(stored(minimap_settings::MiniLeft, c.left),
            stored(minimap_settings::MiniTop, c.top), 2830, 1020, 19200, 15360, 1920, 2145);
        EXPECT_EQ(place.left, c.wantLeft) << c.name;
        EXPECT_EQ(place.top, c.wantTop) << c.name;
    }
}

TEST_F(MinimapPlaces, TheWindowEndsUpWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1000);
    const QSize window(128, 143);
    EXPECT_EQ(whollyInside(screen, QPoint(100, 200), window), QPoint(100, 200));
    EXPECT_EQ(whollyInside(screen, QPoint(-50, -3000), window), QPoint(0, 0));
    EXPECT_EQ(whollyInside(screen, QPoint(1200, 950), window), QPoint(1152, 857))
        << "the top-left corner on the screen, the rest of the window not";
    EXPECT_EQ(whollyInside(QRect(1280, 0, 1024, 768), QPoint(100, 100), window), QPoint(1280, 100))
        << "on the screen it belongs to";
    EXPECT_EQ(whollyInside(QRect(0, 0, 100, 100), QPoint(40, 40), window), QPoint(0, 0));
}

TEST_F(MinimapWindow, ShowsTheCurrentMapsMinimapAndAClickScrollsTheMainView)
{
    EXPECT_FALSE(minimap().isVisible()) << "no map open yet";
    NewMap(64, 64);
    QApplication::processEvents();
    ASSERT_TRUE(minimap().isVisible());
    EXPECT_EQ(minimap().windowTitle(), "Minimap");
    EXPECT_EQ(minimap().PicMiniMap->size(), QSize(MiniSize, MiniSize));
    // A tool window's title bar with the close box alone: without the customize hint the window
    // system would add its minimise and maximise buttons. Its size is the minimap's, fixed.
    const Qt::WindowFlags flags = minimap().windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    run("mnuViewMiniMapSizeLarge");
    EXPECT_EQ(minimap().minimumSize(), QSize(256, 256));
    EXPECT_EQ(minimap().maximumSize(), QSize(256, 256));
    run("mnuViewMiniMapSizeMedium");
    // The draft of the new map, stretched over the picture.
    const QImage& shown = minimap().PicMiniMap->image();
    EXPECT_EQ(shown.pixel(5, 5), currentColour(current().Minimap.data()[0]));
    EXPECT_TRUE(minimap().View->isVisible());

    // A left click centres the view rectangle on the point: the main view moves right and down,
    // and the rectangle follows the scroll bars.
    click(Qt::LeftButton, QPoint(90, 90));
    EXPECT_GT(current().ViewX, 0);
    EXPECT_GT(current().ViewY, 0);
    EXPECT_EQ(current().ViewX, MapCanvas.HScroll.Value);
    EXPECT_EQ(minimap().View->geometry(),
        QRect(MinimapViewShape.Left, MinimapViewShape.Top, MinimapViewShape.Width,
            MinimapViewShape.Height));
    EXPECT_TRUE(minimap().View->isVisible());

    // Dragging with the left button alone follows the pointer back to the top-left corner.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(90, 90));
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(2, 2));
    EXPECT_EQ(current().ViewX, 0);
    EXPECT_EQ(current().ViewY, 0);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, QPoint(90, 90));
    EXPECT_EQ(current().ViewX, 0) << "with the right button held too the view stays";

    // Other buttons, and any button while the interface is off, do not move the view.
    click(Qt::RightButton, QPoint(90, 90));
    EXPECT_EQ(current().ViewX, 0);
    EnableInterface(false);
    click(Qt::LeftButton, QPoint(90, 90));
    EXPECT_EQ(current().ViewX, 0);
    EnableInterface(true);
}

TEST_F(MinimapWindow, CloseBoxTurnsTheMinimapOffAndViewMinimapBringsItBack)
{
    NewMap(16, 16);
    QApplication::processEvents();
    ASSERT_TRUE(minimap().isVisible());
    minimap().move(minimap().pos() + QPoint(20, 30));
    const QPoint placed = minimap().pos();

    minimap().close();
    QApplication::processEvents();
    EXPECT_FALSE(minimap().isVisible());
    EXPECT_FALSE(ShowMinimap);
    QAction* item = window->action("mnuViewMinimap");
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(ui::GetSetting("Startup", "MiniLeft"), QString::number(placed.x() * 15));
    EXPECT_EQ(ui::GetSetting("Startup", "MiniTop"), QString::number(placed.y() * 15));

    // Switching the map or the layout does not bring it back; View > Minimap does.
    RefreshInterface();
    EXPECT_FALSE(minimap().isVisible());
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ShowMinimap);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(minimap().isVisible());
    EXPECT_EQ(minimap().pos(), placed) << "placed where it was closed";

    item->trigger();
    EXPECT_FALSE(minimap().isVisible());
    EXPECT_FALSE(ShowMinimap);
}

TEST_F(MinimapWindow, AStoredPlaceOfAnySizeOpensTheWindowOnTheScreen)
{
    NewMap(16, 16);
    QApplication::processEvents();
    const QRect screen = minimap().screen()->availableGeometry();
    const struct
    {
        const char* left;
        const char* top;
        bool farEdges; // at the right and bottom edges, else at the left and top
    } cases[] = { { "3e9", "1e300", true }, { "-3e9", "-1e300", false },
        { "2147483647", "99999999999999999999", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ", " + c.top);
        minimap().close();
        QApplication::processEvents();
        ui::SaveSetting("Startup", "MiniLeft", c.left);
        ui::SaveSetting("Startup", "MiniTop", c.top);
        run("mnuViewMinimap");
        const QRect placed = minimap().frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        if (c.farEdges) {
            EXPECT_GT(placed.right(), screen.right() - 40);
            EXPECT_GT(placed.bottom(), screen.bottom() - 60);
        } else {
            EXPECT_EQ(placed.topLeft(), screen.topLeft());
        }
    }
}

TEST_F(MinimapWindow, GrowingToLargeOrHugeKeepsTheWindowWhollyOnTheScreen)
{
    NewMap(16, 16);
    QApplication::processEvents();
    const QRect screen = minimap().screen()->availableGeometry();
    const struct
    {
        const char* item;
        int side;
    } sizes[] = { { "mnuViewMiniMapSizeLarge", 256 }, { "mnuViewMinimapSizeHuge", 512 } };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.item);
        // Left at the screen's bottom-right corner at Medium.
        run("mnuViewMiniMapSizeMedium");
        minimap().move(
            whollyInside(screen, screen.bottomRight(), minimap().frameGeometry().size()));
        QApplication::processEvents();
        ASSERT_EQ(minimap().frameGeometry().bottomRight(), screen.bottomRight());

        window->action(s.item)->trigger();
        QApplication::processEvents();
        const QRect placed = minimap().frameGeometry();
        EXPECT_EQ(minimap().size(), QSize(s.side, s.side));
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_EQ(placed.bottomRight(), screen.bottomRight()) << "moved no further than it must";
    }

    // A window that has room to grow stays where it is.
    run("mnuViewMiniMapSizeSmall");
    minimap().move(screen.topLeft() + QPoint(10, 20));
    QApplication::processEvents();
    const QPoint before = minimap().pos();
    run("mnuViewMiniMapSizeLarge");
    EXPECT_EQ(minimap().pos(), before);
}
