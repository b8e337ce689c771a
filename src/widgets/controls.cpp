// Small controls of the editor's windows.
#include "widgets/controls.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Keeps a picture box's pixel memory alive for every image that lies over it.
void releaseStore(void* store) { delete static_cast<QImage*>(store); }

// The size a box's pixel memory is made for when it must be made anew: a quarter more than the
// box, as far as its screen reaches, so that the steps of a window being maximised find room.
QSize roomFor(QSize wanted, const QScreen* screen)
{
    QSize room(wanted.width() + wanted.width() / 4, wanted.height() + wanted.height() / 4);
    if (screen)
        room = room.boundedTo(screen->size());
    return room.expandedTo(wanted);
}

// The w x h block of picture at (x, y), over the same pixels.
QImage block(QImage& picture, int x, int y, int w, int h)
{
    return QImage(
        picture.scanLine(y) + qsizetype(x) * 4, w, h, picture.bytesPerLine(), picture.format());
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , mBackColor(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PictureBox::image()
{
    fitImage();
    // Whoever asks for the drawing may read any of it.
    for (const QRect& rect : std::exchange(mUnfilled, QRegion()))
        block(mImage, rect.x(), rect.y(), rect.width(), rect.height()).fill(mBackColor);
    return mImage;
}

void PictureBox::Cls()
{
    fitImage();
    mImage.fill(mBackColor);
    mUnfilled = QRegion();
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    mBackColor = color;
    Cls();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& rect : paintUnfilled(painter, event->region()))
        painter.drawImage(rect.topLeft(), mImage, rect);
}

QRegion PictureBox::paintUnfilled(QPainter& painter, const QRegion& area)
{
    fitImage();
    const QRegion unfilled = area.intersected(mUnfilled);
    for (const QRect& rect : unfilled)
        painter.fillRect(rect, mBackColor);
    return area.subtracted(unfilled);
}

void PictureBox::wheelEvent(QWheelEvent* event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&PictureBox::wheelTurned))) {
        event->ignore();
        return;
    }
    emit wheelTurned(event->angleDelta(), event->modifiers());
    event->accept();
}

void PictureBox::paintAgain(const QRegion& area) { update(area); }

void PictureBox::fitImage()
{
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (mImage.size() == wanted)
        return;
    // New memory when the box grows past its memory, or shrinks far below it for good (the
    // size a box has before its window is laid out), or when someone else holds a copy of the
    // drawing, which keeps its pixels.
    const bool shared = !mImage.isNull() && !mImage.isDetached();
    const bool tooSmall = mStore.width() < wanted.width() || mStore.height() < wanted.height();
    const bool farTooLarge
        = int64_t(wanted.width()) * wanted.height() * 4 < int64_t(mStore.width()) * mStore.height();
    const QImage old = mImage;
    if (shared || tooSmall || farTooLarge)
        mStore = QImage(roomFor(wanted, screen()), QImage::Format_RGB32);
    mImage = QImage(const_cast<uchar*>(mStore.constBits()), wanted.width(), wanted.height(),
        mStore.bytesPerLine(), QImage::Format_RGB32, releaseStore, new QImage(mStore));
    // The drawing is kept where it fits; new room takes the background colour once it is
    // painted or asked for, since a box that grows step by step is mostly drawn over whole.
    const QSize kept = old.isNull() ? QSize(0, 0) : old.size().boundedTo(wanted);
    if (!old.isNull() && old.constBits() != mImage.constBits()) {
        QPainter painter(&mImage);
        painter.drawImage(0, 0, old);
    }
    mUnfilled = mUnfilled.intersected(QRect(QPoint(0, 0), kept))
        + QRegion(mImage.rect()).subtracted(QRect(QPoint(0, 0), kept));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->buttons(), event->position());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event->buttons(), event->position());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->button(), event->buttons(), event->position());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    emit dblClick();
}

LineControl::LineControl(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , mColor(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setSpan(int x1, int x2, int y)
{
    mX1 = x1;
    mX2 = x2;
    mY = y;
    // The end point is left out, so the span covers x1 .. x2 - 1.
    setGeometry(x1, y, std::max(0, x2 - x1), 1);
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mColor);
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ScrollBar::event(QEvent* event)
{
    const bool handled = QScrollBar::event(event);
    // The bar paints every pixel, on the window's colour, so what lies under it is never painted
    // for it; a style's polish may have said otherwise.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

bool ScrollBar::setValueChecked(int value)
{
    if (value < minimum() || value > maximum())
        return false;
    setValue(value);
    return true;
}

void ScrollBar::stepBy(int64_t steps)
{
    if (steps == 0)
        return;
    setValue(int(std::clamp<int64_t>(int64_t(value()) + steps, minimum(), maximum())));
}

void ScrollBar::turnWheel(int angleDelta) { stepBy(-mWheel.take(angleDelta)); }

void ScrollBar::paintEvent(QPaintEvent* event)
{
    // While a part is held down only Qt's own painting knows which one, and shows it pressed.
    if (isSliderDown() || repeatAction() != SliderNoAction)
        return QScrollBar::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (underMouse())
        option.activeSubControls = style()->hitTestComplexControl(
            QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), palette().window());
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    mThumb = thumb();
    mAtEnds = atEnds();
}

QRect ScrollBar::thumb() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ScrollBar::sliderChange(SliderChange change)
{
    const QPoint steps(singleStep(), pageStep());
    if (change == SliderStepsChange && steps == mSteps)
        return;
    mSteps = steps;
    // A bar that shows itself only while it moves paints itself whole.
    if (change != SliderValueChange
        || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
        return QScrollBar::sliderChange(change);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A style may draw a thumb's frame a pixel or two beyond its place.
    constexpr int Frame = 2;
    QRegion changed = QRegion(mThumb.adjusted(-Frame, -Frame, Frame, Frame))
        + thumb().adjusted(-Frame, -Frame, Frame, Frame);
    // The arrows show whether the bar can move further.
    if (atEnds() != mAtEnds) {
        for (const QStyle::SubControl arrow :
            { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine })
            changed += style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, this);
    }
    mThumb = thumb();
    mAtEnds = atEnds();
    update(changed);
}

std::pair<bool, bool> ScrollBar::atEnds() const
{
    return { value() == minimum(), value() == maximum() };
}

int64_t WheelSteps::take(int angleDelta)
{
    // A wheel's notch, in eighths of a degree.
    constexpr int Notch = 120;
    const int lines = std::max(QApplication::wheelScrollLines(), 1);
    const int64_t eighths = int64_t(mRest) + int64_t(angleDelta) * lines;
    const int64_t steps = eighths / Notch;
    mRest = int(eighths - steps * Notch);
    return steps;
}

Slider::Slider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    // The value follows the thumb only when the drag ends; Scroll reports it meanwhile.
    setTracking(false);
    connect(this, &QSlider::sliderMoved, this, &Slider::Scroll);
    connect(this, &QSlider::valueChanged, this, &Slider::Change);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit Click();
}

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent)
    , mBar(new QTabBar(this))
{
    // A layout gives the row its height and no more; a strip placed by hand keeps its own.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mBar->setDrawBase(false);
    mBar->setUsesScrollButtons(true);
    // Keyboard focus stays with the palettes and the canvas.
    mBar->setFocusPolicy(Qt::NoFocus);
    connect(mBar, &QTabBar::currentChanged, this, [this](int) {
        if (!mQuiet)
            emit Click();
    });
    // A click on the tab already selected changes nothing, but is still a click.
    connect(mBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (!mQuiet && index >= 0 && index == mBar->currentIndex())
            emit Click();
    });
}

void TabStrip::Clear()
{
    mQuiet = true;
    while (mBar->count() > 0)
        mBar->removeTab(mBar->count() - 1);
    mQuiet = false;
    updateGeometry();
}

void TabStrip::Add(const QString& key, const QString& caption)
{
    mQuiet = true;
    int index = mBar->addTab(caption);
    mBar->setTabData(index, key);
    mQuiet = false;
    updateGeometry();
}

QString TabStrip::keyAt(int index) const { return mBar->tabData(index).toString(); }

int TabStrip::indexOfKey(const QString& key) const
{
    for (int i = 0; i < mBar->count(); ++i) {
        if (keyAt(i) == key)
            return i;
    }
    return -1;
}

QString TabStrip::selectedKey() const
{
    return mBar->currentIndex() < 0 ? QString() : keyAt(mBar->currentIndex());
}

void TabStrip::Select(int index)
{
    if (index < 0 || index >= mBar->count())
        return;
    mQuiet = true;
    mBar->setCurrentIndex(index);
    mQuiet = false;
    emit Click();
}

void TabStrip::SelectKey(const QString& key) { Select(indexOfKey(key)); }

int TabStrip::count() const { return mBar->count(); }

QString TabStrip::tabText(int index) const { return mBar->tabText(index); }

int TabStrip::currentIndex() const { return mBar->currentIndex(); }

void TabStrip::setCurrentIndex(int index) { mBar->setCurrentIndex(index); }

int TabStrip::rowHeight() const
{
    // The row's height does not depend on the captions: one made-up tab measures it, once for
    // each font and style.
    if (mRowHeight == 0) {
        QTabBar probe;
        probe.setFont(mBar->font());
        probe.addTab(QStringLiteral("Xg"));
        mRowHeight = probe.sizeHint().height();
    }
    return mRowHeight;
}

QSize TabStrip::sizeHint() const { return { mBar->sizeHint().width(), rowHeight() }; }

QSize TabStrip::minimumSizeHint() const { return { mBar->minimumSizeHint().width(), rowHeight() }; }

void TabStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        mRowHeight = 0;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    // The tabs keep their own row height, so that scrolling through them works at any size.
    mBar->setGeometry(0, 0, width(), std::min(height(), rowHeight()));
}

void TabStrip::paintEvent(QPaintEvent*)
{
    const int row = mBar->height();
    if (height() <= row + 2)
        return;
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, row - 1, width(), height() - row + 1);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void centreOnScreen(QWidget& window)
{
    QWidget* owner = window.parentWidget();
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.adjustSize();
    // The inside is placed: its frame, not known before the window is shown, goes round it evenly.
    QRect place = window.geometry();
    place.moveCenter(screen->availableGeometry().center());
    window.setGeometry(place);
}

void makeChosenPathBox(QLineEdit& box)
{
    box.setReadOnly(true);
    box.setFocusPolicy(Qt::NoFocus);
    QPalette shown = box.palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    box.setPalette(shown);
}
