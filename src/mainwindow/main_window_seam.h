// The main window as core code reaches it: the real implementation of the window seam.
#pragma once

#include "platform/ui/window.h"

class FrmQuorvane;
class PictureBox;
class ScrollBar;
class TabStrip;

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
    void enableInterface(bool enabled) override;
    bool interfaceEnabled() const override;
    QImage* picture(ui::Surface surface) override;
    void pictureChanged(ui::Surface surface, const QRegion& changed) override;
    bool canvasScrolled(const QRect& area, QPoint delta) override;
    void viewChanged() override;
    void canvasScrollBarsChanged() override;
    void setMinimapViewFrame(const QRect& frame, bool visible) override;
    void canvasShapesChanged(const QRegion& area) override;
    void canvasPointerChanged() override;
    void showRegionTools() override;

    void setSeaLevelSlider(int32_t value) override;
    QImage* seaLevelPicture() override;
    void seaLevelPictureChanged() override;

    std::optional<int32_t> selectedWorldSlot(ui::Surface palette) const override;
    std::optional<int32_t> selectedCategorySlot(ui::Surface palette) const override;
    void redrawPalette(ui::Surface palette) override;
    void scrollPaletteTo(ui::Surface palette, int32_t value) override;
    void clearPaletteTabs(ui::Surface palette, ui::PaletteTabs strip) override;
    void addPaletteTab(
        ui::Surface palette, ui::PaletteTabs strip, int32_t slot, const QString& caption) override;
    void selectPaletteTab(ui::Surface palette, ui::PaletteTabs strip, int32_t slot) override;
    void showPalette(ui::Surface palette, ui::PaletteTabs from, bool shown) override;
    int32_t paletteTabHeight(ui::Surface palette) const override;
    int32_t paletteScrollValue(ui::Surface palette) const override;
    void setPaletteScrollRange(ui::Surface palette, int32_t max, int32_t largeChange) override;
    void showPaletteScrollBar(ui::Surface palette, bool shown) override;
    int32_t paletteScrollBarWidth(ui::Surface palette) const override;
    void showFeatureOptions(bool shown) override;
    void layOutWindow() override;

private:
    // A palette's controls; the start-position and tile palettes have no tab strips.
    struct PaletteControls
    {
        TabStrip* world = nullptr;
        TabStrip* category = nullptr;
        PictureBox* picture = nullptr;
        ScrollBar* bar = nullptr;
    };
    PaletteControls controls(ui::Surface palette) const;
    TabStrip* strip(ui::Surface palette, ui::PaletteTabs which) const;

    FrmQuorvane& mWindow;
};
