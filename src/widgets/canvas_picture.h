// The canvas's picture box: the map's view painted from the canvas surface with the outlines of
// the view over it, and the wheel and the scrolling keys handed to the window. It keeps no
// picture of its own: what it shows is converted from the surface as it is painted.
#pragma once

#include "widgets/controls.h"

#include <memory>

class DisplayCopy;

class CanvasPicture : public PictureBox
{
    Q_OBJECT

public:
    explicit CanvasPicture(QWidget* parent = nullptr);
    ~CanvasPicture() override;

    // Paints the area again, but not where the canvas's scroll bars and corner box cover it:
    // they keep their pixels unless they changed themselves.
    void paintAgain(const QRegion& area) override;
    // Moves what the canvas shows of the area by delta, as its picture is about to move, but
    // not under the scroll bars and the corner box: on an X display the display copies the
    // pixels itself. False when nothing was moved (the area is then to be painted whole).
    // What comes into view, and the outlines that moved along, are painted as told after.
    bool moveShown(const QRect& area, QPoint delta);
    // Shows no map: the background colour only.
    void Cls() override;

signals:
    // An arrow key, Page Up or Page Down.
    void scrollKey(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Converts what the canvas shows within area and puts it on the display straight; false
    // when the display cannot take it so.
    bool putStraight(const QRegion& area);

    // On an X display: the pixels moved there.
    std::unique_ptr<DisplayCopy> mDisplayCopy;
    // The display moved the canvas's pixels, and what to paint after the move goes to it
    // straight: through the window's backing store it would wait for the move to end first.
    bool mPutAfterMove = false;
};
