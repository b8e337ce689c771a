// The Resize Map dialog: a new width and height of the current map in tiles.
#pragma once

#include <QDialog>

class NumberBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

// Modal; made when it opens and destroyed when it closes, so it always starts from the current
// map's size.
class FrmMapResize : public QDialog
{
    Q_OBJECT

public:
    explicit FrmMapResize(QWidget* parent = nullptr);

    // Opens the dialog over the current map and waits; true when the map was resized. With no
    // map loaded nothing opens.
    static bool Show(QWidget* parent);

    // Fills the boxes from the current map; false when no map is loaded.
    bool Form_Load();
    // "<width units> x <height units>" of 512 pixels from the two boxes.
    void UpdateResizeLabel();
    void CmdOK_Click();
    void CmdCancel_Click();

    NumberBox* Width;
    NumberBox* Height;
    QLineEdit* TxtWidth;
    QLineEdit* TxtHeight;
    UpDown* Scroll[2];
    QLabel* LblMapSize;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
