// Small controls of the editor's windows: a picture box that keeps its drawing, a separator
// line, a scroll bar that refuses values out of range and a tab strip that reports every
// selection made from code.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QWidget>

#include <cstdint>
#include <utility>

class QLineEdit;
class QPainter;

// A panel that keeps what was drawn on it in an image of its own size and paints it back; the
// image follows the box's size when it is painted or asked for, not at every step of a resize.
// Mouse presses, moves and releases are reported with the position in pixels; the wheel is
// reported while someone listens, and otherwise goes on to the panel's parent. The image lies
// over pixel memory with room to spare: a box made smaller and larger again, or a little larger
// than it was, keeps its memory.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The retained drawing, as large as the box.
    QImage& image();
    // The retained drawing changed within area: it is painted again.
    void pictureChanged(const QRegion& area) { paintAgain(area); }
    // Paints the area of the box again.
    virtual void paintAgain(const QRegion& area);
    // Clears the retained drawing to the background colour.
    virtual void Cls();
    void setBackColor(const QColor& color);
    QColor backColor() const { return mBackColor; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos);
    void mouseMove(Qt::MouseButtons buttons, QPointF pos);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos);
    // After the second press of a double click, which is reported as a press too.
    void dblClick();
    void wheelTurned(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Fits the drawing to the box and paints the part of area that holds no drawing yet in the
    // background colour; returns the rest, which the drawing shows.
    QRegion paintUnfilled(QPainter& painter, const QRegion& area);
    // The drawing as it stands, without filling what it has not taken yet; for painting.
    const QImage& drawing() const { return mImage; }

private:
    void fitImage();

    // The pixel memory, at least as large as the box; mImage lies over its top-left part.
    QImage mStore;
    QImage mImage;
    // The room the box grew by that neither a drawing nor the background colour took yet.
    QRegion mUnfilled;
    QColor mBackColor;
};

// A one-pixel horizontal rule from x1 up to, not including, x2 at height y of its container.
class LineControl : public QWidget
{
public:
    LineControl(const QColor& color, QWidget* parent = nullptr);
    void setSpan(int x1, int x2, int y);
    int x1() const { return mX1; }
    int x2() const { return mX2; }
    int y() const { return mY; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mColor;
    int mX1 = 0, mX2 = 0, mY = 0;
};

// Turns a wheel's turns, in the eighths of a degree the wheel reports, into whole steps: each
// notch is as many steps as the desktop's lines per notch, and a touchpad's small turns add up
// until they make a step.
class WheelSteps
{
public:
    // The whole steps of this turn, positive for a turn away from the user; the rest is kept.
    int64_t take(int angleDelta);

private:
    int mRest = 0;
};

// A scroll bar whose value is set only when it lies within the range; otherwise the position
// stays (Qt's own bar would clamp it).
class ScrollBar : public QScrollBar
{
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    // False, with the value unchanged, when value lies outside minimum..maximum.
    bool setValueChecked(int value);
    // Moves the value by steps (negative towards the minimum), held within the range.
    void stepBy(int64_t steps);
    // A wheel turned over what the bar scrolls: a turn away from the user scrolls towards the
    // minimum, by the desktop's lines per notch.
    void turnWheel(int angleDelta);

protected:
    // Paints what Qt's bar paints, on the window's colour, clipped to what is to be painted: the
    // style then fills only that, not the whole bar, which along a wide canvas costs as much as
    // the picture's new strip. What lies under the bar is never painted for it.
    void paintEvent(QPaintEvent* event) override;
    // A new value paints the thumb where it was and is, and the arrows when the bar reaches or
    // leaves an end, not the whole bar; steps set again as they were paint nothing.
    void sliderChange(SliderChange change) override;
    // The style's own setting whether the bar paints every pixel gives way to the bar's.
    bool event(QEvent* event) override;

private:
    QRect thumb() const;
    // Whether the bar stands at its minimum and at its maximum.
    std::pair<bool, bool> atEnds() const;

    WheelSteps mWheel;
    // The thumb as last painted or asked to be painted, and the steps it was painted with.
    QRect mThumb;
    QPoint mSteps;
    // Where it stood as to its ends when last painted or asked to be.
    std::pair<bool, bool> mAtEnds;
};

// A slider with the three events the editor's handlers use: Scroll while its thumb is dragged
// (with the thumb's position), Change when its value has changed (once a drag ends, not during
// it) and Click when a mouse button is released on it, after the value has followed.
class Slider : public QSlider
{
    Q_OBJECT

public:
    explicit Slider(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void Scroll(int position);
    void Change(int value);
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A tab strip whose tabs carry keys. Filling it raises nothing; a selection made from code
// raises Click exactly once, also when the tab was already selected, and so does a user's
// click on any tab. The row of tabs lies along its top; below the row, a strip taller than it
// frames what is placed over it. In a layout it asks for the row alone, at its full height.
class TabStrip : public QWidget
{
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);

    void Clear();
    void Add(const QString& key, const QString& caption);
    QString keyAt(int index) const;
    int indexOfKey(const QString& key) const;
    QString selectedKey() const;
    // Selects the tab and raises Click once; a missing tab selects nothing and raises nothing.
    void Select(int index);
    void SelectKey(const QString& key);

    int count() const;
    QString tabText(int index) const;
    int currentIndex() const;
    // Selects the tab as a user's click on it would.
    void setCurrentIndex(int index);
    // The height of the row of tabs.
    int rowHeight() const;
    QTabBar* tabBar() const { return mBar; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTabBar* mBar;
    bool mQuiet = false;
    // The row height measured for the present font and style; 0 until measured.
    mutable int mRowHeight = 0;
};

// Puts a window's middle on the middle of its screen (its owner's, else the main one), leaving
// out the desktop's panels; for windows placed on the screen rather than over their owner.
void centreOnScreen(QWidget& window);

// A path box filled only by choosing a file: read-only, taking no focus so that it shows no
// text cursor to type at, and drawn on the window's colour so that it does not look editable.
void makeChosenPathBox(QLineEdit& box);
