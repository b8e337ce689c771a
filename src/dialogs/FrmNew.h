// The New Map dialog: a blank map of a chosen size in tiles, or a map cut from an 8-bit bitmap
// with an optional height map.
#pragma once

#include "dialogs/map_size.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class ScrollBar;
class TabStrip;

// Modeless and owned by the main window; it deletes itself when it closes, so every opening
// starts afresh at 64 x 64 tiles on the Map tab.
class FrmNew : public QDialog
{
    Q_OBJECT

public:
    explicit FrmNew(QWidget* parent = nullptr);

    // Opens the dialog modeless, owned by owner (the one already open is brought forward), and
    // returns it.
    static FrmNew* Show(QWidget* owner);

    // The smallest and largest box values, and the largest side a map can have, in tiles.
    static constexpr int32_t MinTiles = map_size::MinTiles;
    static constexpr int32_t MaxTiles = map_size::MaxTiles;
    static constexpr int32_t MapSideTiles = map_size::MapSideTiles;

    // "<width units> x <height units>" of 512 pixels from the two boxes, each rounded up.
    void UpdateSizeLabel();
    // The size units of a box's text: its number of tiles times 32 pixels over 512, rounded up.
    static int64_t SizeUnits(const QString& text);

    void TabNewMap_Click();
    // Clamps the box into its up-down (index 0 width, 1 height) and writes the value back.
    void ClampBox(int Index);
    void Scroll_Change(int Index);
    void CmdBrowse_Click(int Index);
    void BtnOK_Click();
    void BtnCancel_Click();

    TabStrip* TabNewMap;
    QWidget* FrameMap;
    QWidget* FrameBitmap;
    QLineEdit* TxtWidth;
    QLineEdit* TxtHeight;
    ScrollBar* Scroll[2];
    QLabel* LblMapSize;
    QLineEdit* TxtExtractBMP;
    QLineEdit* TxtHeightMap;
    QPushButton* CmdBrowse[2];
    QLabel* Status;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createMapFrame();
    QWidget* createBitmapFrame();
    QLineEdit* box(int Index) const { return Index == 0 ? TxtWidth : TxtHeight; }
    // The blank map; false (after telling the user) for a size no map can have.
    bool newBlankMap();
    void newMapFromBitmap();
};
