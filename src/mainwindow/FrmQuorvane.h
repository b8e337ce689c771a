// The editor's main window: start-up, shut-down and the place every command starts from.
#pragma once

#include <QMainWindow>

#include <cstdint>

class FrmQuorvane : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmQuorvane(QWidget* parent = nullptr);
    ~FrmQuorvane() override;

    // Answer of the save-changes prompt: 0 while waiting, -1 go on, anything else cancel.
    int16_t Flag = 0;
    bool QuickLoad = false;

    void InitializePalette();

    // The folder the palette file is read from (the program's folder).
    static QString programFolder();

private:
    bool mPaletteWarned = false;
};

// The one main window, while it exists.
extern FrmQuorvane* MainWindow;
