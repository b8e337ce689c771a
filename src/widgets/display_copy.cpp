// Moving what a widget shows on the X display itself.
#include "widgets/display_copy.h"

#include "widgets/shared_pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace {

// Moves whose report has not come back yet, at most; past that the oldest is forgotten, and a
// report about it has the whole widget painted again.
constexpr size_t MostSent = 64;

// The room a picture takes in the shared memory: its 32-bit pixels, up to a whole cache line.
size_t pictureBytes(const QRect& r)
{
    return (size_t(r.width()) * size_t(r.height()) * 4 + 63) / 64 * 64;
}

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

DisplayCopy::DisplayCopy(QWidget& widget)
    : mWidget(widget)
{
    if (connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

DisplayCopy::~DisplayCopy()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (mShared)
        mShared->detach();
    if (mContext != 0)
        xcb_free_gc(c, mContext);
}

QWidget* DisplayCopy::host() const
{
    return mWidget.internalWinId() ? &mWidget : mWidget.nativeParentWidget();
}

bool DisplayCopy::available() const
{
    if (!connection() || !mWidget.isVisible() || !mWidget.updatesEnabled()
        || mWidget.devicePixelRatioF() != 1.0)
        return false;
    const QWidget* h = host();
    const QWindow* window = h ? h->windowHandle() : nullptr;
    return window && window->isExposed();
}

void DisplayCopy::move(const QRect& rect, QPoint delta)
{
    xcb_connection_t* c = connection();
    QWidget* h = host();
    if (!c || !h)
        return;
    // What the window has still to paint is painted now, from the picture as it stands: the
    // display then shows what is moved.
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(mWidget.window(), &update);
    if (!useDrawable())
        return;
    const QRect to = rect.translated(delta).intersected(rect);
    if (to.isEmpty())
        return;
    const QRect from = to.translated(-delta);
    const QPoint at = mWidget.mapTo(h, QPoint());
    const xcb_void_cookie_t sent = xcb_copy_area(c, mDrawable, mDrawable, mContext,
        int16_t(from.x() + at.x()), int16_t(from.y() + at.y()), int16_t(to.x() + at.x()),
        int16_t(to.y() + at.y()), uint16_t(to.width()), uint16_t(to.height()));
    xcb_flush(c);
    mSent.push_back({ uint16_t(sent.sequence), delta });
    if (mSent.size() > MostSent)
        mSent.pop_front();
    mStale += to;
    watch();
}

bool DisplayCopy::useDrawable()
{
    xcb_connection_t* c = connection();
    QWidget* h = host();
    if (!c || !h)
        return false;
    const auto drawable = uint32_t(h->winId());
    if (drawable == mDrawable)
        return true;
    if (mContext != 0)
        xcb_free_gc(c, mContext);
    mContext = xcb_generate_id(c);
    // The display reports what it could not copy, or that it copied everything.
    const uint32_t exposures = 1;
    xcb_create_gc(c, mContext, drawable, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    mDrawable = drawable;
    mSent.clear();
    mPutDepth = 0;
    // A picture's 32-bit pixels lie in memory as blue, green, red and a spare byte: the
    // display takes them as they are when its pixels of the window's depth are 32 bits wide,
    // least significant byte first, red, green and blue in that order from the top.
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, drawable), nullptr);
    if (!attributes)
        return true;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool lowFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST
        && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    uint8_t depth = 0;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem && depth == 0;
         xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem && depth == 0;
             xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                const xcb_visualtype_t& visual = *v.data;
                if (visual.visual_id == attributes->visual && visual.red_mask == 0xff0000
                    && visual.green_mask == 0xff00 && visual.blue_mask == 0xff)
                    depth = d.data->depth;
            }
        }
    }
    std::free(attributes);
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth && f.data->bits_per_pixel == 32 && lowFirst)
            mPutDepth = depth;
    }
    return true;
}

std::vector<QImage> DisplayCopy::sharedPictures(const QRegion& area)
{
    mSharedArea = QRegion();
    xcb_connection_t* c = connection();
    if (!c || !available() || !useDrawable() || mPutDepth == 0)
        return {};
    if (!mShared)
        mShared = std::make_unique<SharedPictures>(c);
    size_t bytes = 0;
    for (const QRect& r : area)
        bytes += pictureBytes(r);
    uint8_t* memory = mShared->reserve(bytes);
    if (!memory)
        return {};
    std::vector<QImage> pictures;
    pictures.reserve(size_t(area.rectCount()));
    for (const QRect& r : area) {
        pictures.emplace_back(
            memory, r.width(), r.height(), qsizetype(r.width()) * 4, QImage::Format_RGB32);
        memory += pictureBytes(r);
    }
    mSharedArea = area;
    return pictures;
}

void DisplayCopy::putShared()
{
    xcb_connection_t* c = connection();
    QWidget* h = host();
    if (!c || !h || !mShared || mSharedArea.isEmpty())
        return;
    const QPoint at = mWidget.mapTo(h, QPoint());
    const QRegion area = std::exchange(mSharedArea, QRegion());
    uint32_t offset = 0;
    int left = area.rectCount();
    xcb_void_cookie_t last {};
    for (const QRect& r : area) {
        const auto w = uint16_t(r.width()), height = uint16_t(r.height());
        // The display reports when it has read the last, and with it every picture before.
        last = xcb_shm_put_image(c, mDrawable, mContext, w, height, 0, 0, w, height,
            int16_t(r.x() + at.x()), int16_t(r.y() + at.y()), mPutDepth, XCB_IMAGE_FORMAT_Z_PIXMAP,
            --left == 0 ? 1 : 0, mShared->segment(), offset);
        offset += uint32_t(pictureBytes(r));
    }
    mStale += area;
    mShared->sent(last.sequence);
    xcb_flush(c);
    watch();
}

void DisplayCopy::painted(const QRegion& region)
{
    if (!mStale.isEmpty())
        mStale -= region;
}

void DisplayCopy::watch()
{
    QWindow* window = host() ? host()->windowHandle() : nullptr;
    if (window != mWatchedWindow) {
        if (mWatchedWindow)
            mWatchedWindow->removeEventFilter(this);
        mWatchedWindow = window;
        if (window)
            window->installEventFilter(this);
    }
    if (mAncestorsWatched)
        return;
    // A move of the widget or of a container of it within the window may copy what the backing
    // store holds to the widget's new place.
    for (QWidget* w = &mWidget; w && !w->isWindow(); w = w->parentWidget())
        w->installEventFilter(this);
    mAncestorsWatched = true;
}

bool DisplayCopy::eventFilter(QObject* watched, QEvent* event)
{
    const bool exposed = event->type() == QEvent::Expose && watched == mWatchedWindow;
    if (exposed || event->type() == QEvent::Move)
        paintStale();
    return false;
}

void DisplayCopy::paintStale()
{
    if (mStale.isEmpty())
        return;
    mWidget.update(mStale);
    mStale = QRegion();
}

bool DisplayCopy::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (mDrawable == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_GRAPHICS_EXPOSURE: {
        const auto* lost = static_cast<const xcb_graphics_exposure_event_t*>(message);
        if (lost->drawable == mDrawable)
            notCopied(lost->sequence, QRect(lost->x, lost->y, lost->width, lost->height),
                lost->count == 0);
        break;
    }
    case XCB_NO_EXPOSURE: {
        const auto* copied = static_cast<const xcb_no_exposure_event_t*>(message);
        if (copied->drawable == mDrawable)
            answered(copied->sequence);
        break;
    }
    default:
        if (mShared)
            mShared->take(*event);
        break;
    }
    return false;
}

void DisplayCopy::notCopied(uint16_t sequence, const QRect& inHost, bool last)
{
    auto sent = mSent.begin();
    while (sent != mSent.end() && sent->sequence != sequence)
        ++sent;
    QRegion lost(mWidget.rect());
    if (sent != mSent.end() && host()) {
        // Covered when it was copied, the part was moved further by the moves sent after.
        lost = QRegion(inHost.translated(-mWidget.mapTo(host(), QPoint())));
        for (auto later = sent + 1; later != mSent.end(); ++later)
            lost += lost.translated(later->delta);
    }
    mWidget.update(lost.intersected(mWidget.rect()));
    if (last)
        answered(sequence);
}

void DisplayCopy::answered(uint16_t sequence)
{
    for (auto sent = mSent.begin(); sent != mSent.end(); ++sent) {
        if (sent->sequence == sequence) {
            mSent.erase(mSent.begin(), sent + 1);
            return;
        }
    }
}
