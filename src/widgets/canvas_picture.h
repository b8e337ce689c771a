// The canvas's picture box: the map's view painted from the canvas surface with the outlines of
// the view over it, and the wheel and the scrolling keys handed to the window. It keeps no
// picture of its own: what it shows is converted from the surface as it is painted.
#pragma once

#include "widgets/controls.h"

class CanvasPicture : public PictureBox
{
    Q_OBJECT

public:
    explicit CanvasPicture(QWidget* parent = nullptr);

    // Paints the area again, but not where the canvas's scroll bars and corner box cover it:
    // they keep their pixels unless they changed themselves.
    void paintAgain(const QRegion& area) override;
    // Moves what the canvas shows of the area by delta, as its picture is about to move, but
    // not under the scroll bars and the corner box. False when nothing was moved (the area is
    // then to be painted whole). What comes into view, and the outlines that moved along, are
    // painted as told after.
    bool moveShown(const QRect& area, QPoint delta);
    // Shows no map: the background colour only.
    void Cls() override;

signals:
    // An arrow key, Page Up or Page Down.
    void scrollKey(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
