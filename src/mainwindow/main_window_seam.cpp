// The main window as core code reaches it.
#include "mainwindow/main_window_seam.h"

#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#include "widgets/controls.h"

#include <QLabel>

MainWindowSeam::MainWindowSeam(FrmQuorvane& window)
    : mWindow(window)
{ }

void MainWindowSeam::setStatusText(const QString& text) { mWindow.StatusPanels[1]->setText(text); }

void MainWindowSeam::updateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight,
    int32_t SelWidth, int32_t SelHeight, const QString& ItemName)
{
    UpdateStatusBar(Which, PosX, PosY, PosHeight, SelWidth, SelHeight, ItemName);
}

void MainWindowSeam::refreshMapTabs() { RefreshMapTabs(); }

void MainWindowSeam::refreshInterface() { RefreshInterface(); }

QImage* MainWindowSeam::picture(ui::Surface surface)
{
    // The palettes' pictures come with the palettes.
    switch (surface) {
    case ui::Surface::Canvas:
        return &mWindow.Canvas->image();
    case ui::Surface::Minimap:
        return &mWindow.MiniMapWindow->PicMiniMap->image();
    default:
        return nullptr;
    }
}

void MainWindowSeam::pictureChanged(ui::Surface surface, const QRect& changed)
{
    if (surface == ui::Surface::Canvas)
        mWindow.Canvas->update(changed);
    else if (surface == ui::Surface::Minimap)
        mWindow.MiniMapWindow->PicMiniMap->update(changed);
}

void MainWindowSeam::canvasScrollBarsChanged() { mWindow.showCanvasScrollBars(); }

void MainWindowSeam::setMinimapViewFrame(const QRect& frame, bool visible)
{
    mWindow.MiniMapWindow->setViewFrame(frame, visible);
}

void MainWindowSeam::canvasShapesChanged(const QRegion& area) { mWindow.Canvas->update(area); }

void MainWindowSeam::canvasPointerChanged() { mWindow.showCanvasPointer(); }
