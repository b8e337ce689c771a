// The main window as core code reaches it: the real implementation of the window seam.
#pragma once

#include "platform/ui/window.h"

class FrmQuorvane;

// Answers the documents, libraries and views with the main window's controls. Owned by the
// main window and installed for as long as it lives. A new tool, palette or dialog overrides
// here what it adds to ui::Window.
class MainWindowSeam : public ui::Window
{
public:
    explicit MainWindowSeam(FrmQuorvane& window);

    void setStatusText(const QString& text) override;
    void updateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight,
        int32_t SelWidth, int32_t SelHeight, const QString& ItemName) override;
    void refreshMapTabs() override;
    void refreshInterface() override;
    QImage* picture(ui::Surface surface) override;
    void pictureChanged(ui::Surface surface, const QRect& changed) override;
    void canvasScrollBarsChanged() override;
    void setMinimapViewFrame(const QRect& frame, bool visible) override;
    void canvasShapesChanged(const QRegion& area) override;
    void canvasPointerChanged() override;

private:
    FrmQuorvane& mWindow;
};
