// The Import BMP dialog: a 256-colour bitmap, and optionally its height map, chosen to become a
// new section of the section palette's category.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Modal. The two boxes show the chosen files and take no typing; each file is checked when it
// is chosen, and OK imports them into the library.
class FrmImportBMP : public QDialog
{
    Q_OBJECT

public:
    explicit FrmImportBMP(QWidget* parent = nullptr);

    // Opens the dialog and waits until it is closed; refused while a long operation runs.
    static void Show(QWidget* parent);

    // Index 0 chooses the bitmap, 1 its height map.
    void CmdBrowse_Click(int Index);
    void CheckEnableOK();
    void CmdOK_Click();
    void CmdCancel_Click();

    // Tile columns and rows of the chosen bitmap; 0 until one is chosen.
    std::array<int32_t, 2> BitmapTiles { 0, 0 };

    QGroupBox* FrameBitmap;
    QLabel* Label6;
    QLabel* Label7;
    std::array<QLineEdit*, 2> TxtFilename;
    std::array<QPushButton*, 2> CmdBrowse;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
