// Moving what a widget shows on the X display itself, so that a scroll sends the display only
// what comes into view.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QWidget;
class QWindow;
class SharedPictures;

// Moves pixels of one widget within its window on the X display, which copies them itself. The
// window's backing store keeps the pixels as they were painted, so what it holds of the moved
// part is painted again before the window would show it from there (an expose, the widget
// moved within the window). Pixels the display could not copy, because another window covered
// them, are painted again when the display reports them.
class DisplayCopy : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit DisplayCopy(QWidget& widget);
    ~DisplayCopy() override;
    DisplayCopy(const DisplayCopy&) = delete;
    DisplayCopy& operator=(const DisplayCopy&) = delete;

    // Whether the widget is shown on an X display, unscaled, so that its pixels can be moved
    // there now.
    bool available() const;
    // Moves the pixels within rect (widget pixels) by delta on the display; those the move
    // uncovers are the caller's to paint. What the window has still to paint is painted first.
    void move(const QRect& rect, QPoint delta);
    // The widget was painted within region: the backing store holds it as shown again.
    void painted(const QRegion& region);
    // 32-bit pictures (QImage::Format_RGB32) in memory the display reads itself, one for each
    // rectangle of area (widget pixels) in order, to be painted with what the widget shows there
    // and put on the display straight with putShared, past the backing store: then what comes
    // into view after a move goes out behind the move with no wait for the display between
    // them. None where the display cannot take them so (on another machine, in other pixels).
    std::vector<QImage> sharedPictures(const QRegion& area);
    // Puts the pictures of the last sharedPictures on the display.
    void putShared();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A move sent to the display whose report (copied whole, or the pixels it could not
    // copy) has not come back yet.
    struct Sent
    {
        uint16_t sequence;
        QPoint delta;
    };

    QWidget* host() const;
    // The window's own drawable: a graphics context for it, and what its pixels look like.
    bool useDrawable();
    void watch();
    void paintStale();
    void notCopied(uint16_t sequence, const QRect& inHost, bool last);
    void answered(uint16_t sequence);

    QWidget& mWidget;
    // The window the moves copy within, the graphics context created for it, and the widgets
    // and window whose moves and exposes are watched.
    uint32_t mDrawable = 0;
    uint32_t mContext = 0;
    // The depth pictures are put with, 0 when the display's pixels are not the picture's; the
    // shared memory they lie in, and where the last ones go.
    uint8_t mPutDepth = 0;
    std::unique_ptr<SharedPictures> mShared;
    QRegion mSharedArea;
    QPointer<QWindow> mWatchedWindow;
    bool mAncestorsWatched = false;
    // What the backing store holds of the widget that the display no longer shows.
    QRegion mStale;
    std::deque<Sent> mSent;
};
