// The minimap window: the picture, the view rectangle, its place on the screen and the mouse.
#include "mainwindow/FrmMiniMap.h"

#include "canvas/classMinimap.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "mainwindow/FrmPopup.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#include "mainwindow/window_place.h"
#include "platform/ui/qt/window_units.h"
#include "widgets/controls.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

MinimapViewFrame::MinimapViewFrame(PictureBox* picture)
    : QWidget(picture)
    , mPicture(picture)
{
    setObjectName("View");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void MinimapViewFrame::paintEvent(QPaintEvent*)
{
    // Each edge is the strip of the picture beneath it, inverted.
    const QImage& picture = mPicture->image();
    const QRect r = geometry();
    const QRect edges[]
        = { { r.left(), r.top(), r.width(), 1 }, { r.left(), r.bottom(), r.width(), 1 },
              { r.left(), r.top(), 1, r.height() }, { r.right(), r.top(), 1, r.height() } };
    QPainter painter(this);
    for (const QRect& edge : edges) {
        QImage strip = picture.copy(edge);
        strip.invertPixels();
        painter.drawImage(edge.topLeft() - r.topLeft(), strip);
    }
}

MinimapPlacement minimapPlacement(std::optional<int> storedLeft, std::optional<int> storedTop,
    int defaultLeft, int defaultTop, int screenWidth, int screenHeight, int windowWidth,
    int windowHeight)
{
    MinimapPlacement place;
    int left = storedLeft.value_or(defaultLeft);
    if (screenWidth < left)
        left = screenWidth - windowWidth - 100;
    if (left != 0)
        place.left = left;
    int top = storedTop.value_or(defaultTop);
    if (screenHeight < top)
        top = screenHeight - windowHeight - 500;
    if (top != 0)
        place.top = top;
    return place;
}

FrmMiniMap::FrmMiniMap(QWidget* owner)
    // A tool window's small title bar with a close box only; the window system is asked for no
    // other button and, the size being fixed, for no resizing border.
    : QWidget(
        owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("FrmMiniMap");
    setWindowTitle("Minimap");
    PicMiniMap = new PictureBox(this);
    PicMiniMap->setObjectName("PicMiniMap");
    PicMiniMap->setBackColor(Qt::black);
    View = new MinimapViewFrame(PicMiniMap);
    connect(PicMiniMap, &PictureBox::mouseDown, this, &FrmMiniMap::PicMiniMap_MouseDown);
    connect(PicMiniMap, &PictureBox::mouseMove, this, &FrmMiniMap::PicMiniMap_MouseMove);
    // Placed as designed until the stored place moves it.
    move(10650 / Twips, 2340 / Twips);
    setFixedSize(1890 / Twips, 1890 / Twips);
}

const QScreen* FrmMiniMap::placeScreen() const
{
    return screen() ? screen() : QGuiApplication::primaryScreen();
}

QSize FrmMiniMap::outerSize(QSize inner) const
{
    const QSize frame = frameGeometry().size() - size();
    return inner + (frame.isNull() ? QSize(0, 15) : frame);
}

void FrmMiniMap::SettingsLoad()
{
    const QScreen* screen = placeScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    int defaultLeft = 0, defaultTop = 0;
    if (MainWindow) {
        const QRect canvas = MainWindow->twipsGeometry(MainWindow->Canvas);
        defaultLeft = canvas.left() + MainWindow->x() * Twips + 250;
        defaultTop = canvas.top() + MainWindow->y() * Twips + 300;
    }
    const QSize outer = frameGeometry().size();
    const MinimapPlacement place = minimapPlacement(minimap_settings::MiniLeft.read(),
        minimap_settings::MiniTop.read(), defaultLeft, defaultTop, desktop.width() * Twips,
        desktop.height() * Twips, outer.width() * Twips, outer.height() * Twips);
    QPoint at = pos();
    if (place.left)
        at.setX(*place.left / Twips);
    if (place.top)
        at.setY(*place.top / Twips);
    // Wholly on the screen, so a window left on a screen no longer there can be found.
    move(whollyInside(screen->availableGeometry(), at, outer));
}

void FrmMiniMap::setPictureSize(int side)
{
    const QSize inner(side, side);
    const QSize outer = outerSize(inner);
    setFixedSize(inner);
    // The window grows from its top-left corner; it stays wherever it still fits.
    if (const QScreen* screen = placeScreen())
        move(whollyInside(screen->availableGeometry(), pos(), outer));
}

void FrmMiniMap::SettingsSave()
{
    ui::SettingsBatch written;
    minimap_settings::MiniLeft.write(int64_t(x()) * Twips);
    minimap_settings::MiniTop.write(int64_t(y()) * Twips);
}

void FrmMiniMap::Form_Load()
{
    mLoaded = true;
    if (!ShowMinimap)
        hide();
    SettingsLoad();
    // Sizing the window draws the current map's minimap in it.
    ResizeMinimapWindow();
    if (currentDocument())
        show();
    else
        hide();
}

void FrmMiniMap::Form_Unload()
{
    if (!mLoaded)
        return;
    mLoaded = false;
    SettingsSave();
    ShowMinimap = false;
    if (MainWindow) {
        if (QAction* item = MainWindow->action("mnuViewMinimap"))
            item->setChecked(false);
    }
    hide();
}

void FrmMiniMap::setViewFrame(const QRect& frame, bool visible)
{
    View->setGeometry(frame);
    View->setVisible(visible);
    View->update();
}

void FrmMiniMap::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void FrmMiniMap::resizeEvent(QResizeEvent*) { PicMiniMap->setGeometry(rect()); }

void FrmMiniMap::PicMiniMap_MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos)
{
    if (!InterfaceEnabled)
        return;
    // Any other button shows the minimap's pop-up menu.
    if (button != Qt::LeftButton) {
        FrmPopup::instance().mnuPopupMinimap->popup(QCursor::pos());
        return;
    }
    if (buttons != Qt::LeftButton)
        return;
    moveMainView(pos);
}

void FrmMiniMap::PicMiniMap_MouseMove(Qt::MouseButtons buttons, QPointF pos)
{
    if (InterfaceEnabled && buttons == Qt::LeftButton)
        moveMainView(pos);
}

void FrmMiniMap::moveMainView(QPointF pos)
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    map->MiniMapUpdateView(float(pos.x()), float(pos.y()), false);
    View->update();
}
