// The Grid Size dialog: the width and height of the grid drawn over the map, in pixels.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

// Modal; made when it opens and destroyed when it closes, so both boxes always open at "32".
class FrmGridSize : public QDialog
{
    Q_OBJECT

public:
    explicit FrmGridSize(QWidget* parent = nullptr);

    // Opens the dialog and waits; true when it was closed with OK (which sets GridWidth and
    // GridHeight), false for the close box, which leaves them as they were.
    static bool Show(QWidget* parent);

    // The grid side a box's text gives: its number rounded, at least 32; nothing when the
    // number does not fit a 16-bit value, so that direction keeps its size.
    static std::optional<int16_t> gridSide(const QString& text);

    void CmdOK_Click();

    QLineEdit* TxtX;
    QLineEdit* TxtY;
    QPushButton* CmdOK;
};
