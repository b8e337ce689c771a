// A stand-in for the editor's windows as core code sees them: pictures the test hands out, chosen
// palette tabs, and a record of every call. Installed for the lifetime of the object.
#pragma once

#include "canvas/canvas_shapes.h"
#include "platform/ui/window.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ScriptedWindow : public ui::Window
{
public:
    ScriptedWindow()
        : mPrevious(ui::setWindow(this))
    { }
    ~ScriptedWindow() override { ui::setWindow(mPrevious); }
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;

    struct PaletteTabs
    {
        std::optional<int32_t> world;
        std::optional<int32_t> category;
    };

    // What the test hands out: a surface's picture, the sea-level strip, the palettes' tabs.
    std::array<QImage*, ui::SurfaceCount> pictures {};
    QImage* seaLevelStrip = nullptr;
    std::array<PaletteTabs, ui::SurfaceCount> tabs {};

    // The arguments of one status-bar update.
    struct StatusUpdate
    {
        int16_t Which;
        int32_t PosX, PosY, PosHeight, SelWidth, SelHeight;
        QString ItemName;
    };

    // What core code did.
    QStringList statusTexts;
    int statusBarUpdates = 0;
    std::vector<StatusUpdate> statusUpdates;
    int mapTabRefreshes = 0;
    int interfaceRefreshes = 0;
    std::vector<bool> interfaceSwitches;
    std::array<std::vector<QRegion>, ui::SurfaceCount> changedPictures {};
    int scrollBarChanges = 0;
    std::vector<int32_t> seaLevelSliders;
    int seaLevelChanges = 0;
    std::vector<std::pair<QRect, bool>> minimapFrames;
    std::array<int, ui::SurfaceCount> paletteRedraws {};
    std::array<std::vector<int32_t>, ui::SurfaceCount> paletteScrolls {};
    std::vector<QRegion> shapeChanges;
    int pointerChanges = 0;
    int regionToolsShown = 0;
    // Runs inside canvasScrollBarsChanged, when set (to look at state at that moment).
    std::function<void()> onScrollBarsChanged;
    // What the test hands out: each palette's scroll position and scroll bar width.
    std::array<int32_t, ui::SurfaceCount> scrollValues {};
    std::array<int32_t, ui::SurfaceCount> scrollBarWidths {};
    struct ScrollBarState
    {
        int32_t max = 0;
        int32_t largeChange = 0;
        std::optional<bool> shown;
    };
    std::array<ScrollBarState, ui::SurfaceCount> scrollBars {};
    // Runs inside updateStatusBar, when set (to look at state then, or to fail there).
    std::function<void()> onStatusBarUpdate;
    // Runs inside showRegionTools, when set (a menu whose item fails, say).
    std::function<void()> onRegionTools;

    // A palette's tab strip as core code filled it: (slot, caption) in order, the slot selected.
    struct Strip
    {
        std::vector<std::pair<int32_t, QString>> tabs;
        std::optional<int32_t> selected;
    };
    std::array<std::array<Strip, 2>, ui::SurfaceCount> strips {};
    // Runs inside selectPaletteTab, as the window's click handling would, when set.
    std::function<void(ui::Surface, ui::PaletteTabs)> onTabSelected;
    // Shown state of each palette from each strip down, as last set (empty: never set).
    std::array<std::array<std::optional<bool>, 2>, ui::SurfaceCount> paletteShown {};
    // What the test hands out: each palette's category strip height.
    std::array<int32_t, ui::SurfaceCount> tabHeights {};
    std::vector<bool> featureOptions;
    int layouts = 0;

    void setStatusText(const QString& text) override { statusTexts << text; }
    void updateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight,
        int32_t SelWidth, int32_t SelHeight, const QString& ItemName) override
    {
        ++statusBarUpdates;
        statusUpdates.push_back({ Which, PosX, PosY, PosHeight, SelWidth, SelHeight, ItemName });
        if (onStatusBarUpdate)
            onStatusBarUpdate();
    }
    void refreshMapTabs() override { ++mapTabRefreshes; }
    void refreshInterface() override { ++interfaceRefreshes; }
    void enableInterface(bool enabled) override { interfaceSwitches.push_back(enabled); }
    bool interfaceEnabled() const override
    {
        return interfaceSwitches.empty() || interfaceSwitches.back();
    }
    QImage* picture(ui::Surface surface) override { return pictures[index(surface)]; }
    // What the canvas shows, when the test hands one out: kept as the editor's canvas keeps
    // it, a change painted from the canvas surface.
    QImage* canvasScreen = nullptr;
    void pictureChanged(ui::Surface surface, const QRegion& changed) override
    {
        changedPictures[index(surface)].push_back(changed);
        if (surface == ui::Surface::Canvas && canvasScreen && !canvasScreen->isNull()) {
            QPainter painter(canvasScreen);
            PaintCanvas(painter, changed);
        }
    }
    // Requests to draw the view: the test draws it where the window would, once an act ends.
    int viewChangeRequests = 0;
    void viewChanged() override { ++viewChangeRequests; }
    void canvasScrollBarsChanged() override
    {
        ++scrollBarChanges;
        if (onScrollBarsChanged)
            onScrollBarsChanged();
    }
    void canvasShapesChanged(const QRegion& area) override { shapeChanges.push_back(area); }
    void canvasPointerChanged() override { ++pointerChanges; }
    void showRegionTools() override
    {
        ++regionToolsShown;
        if (onRegionTools)
            onRegionTools();
    }
    void setSeaLevelSlider(int32_t value) override { seaLevelSliders.push_back(value); }
    QImage* seaLevelPicture() override { return seaLevelStrip; }
    void seaLevelPictureChanged() override { ++seaLevelChanges; }
    void setMinimapViewFrame(const QRect& frame, bool visible) override
    {
        minimapFrames.emplace_back(frame, visible);
    }
    std::optional<int32_t> selectedWorldSlot(ui::Surface palette) const override
    {
        return tabs[index(palette)].world;
    }
    std::optional<int32_t> selectedCategorySlot(ui::Surface palette) const override
    {
        return tabs[index(palette)].category;
    }
    void redrawPalette(ui::Surface palette) override { ++paletteRedraws[index(palette)]; }
    void scrollPaletteTo(ui::Surface palette, int32_t value) override
    {
        paletteScrolls[index(palette)].push_back(value);
    }
    void clearPaletteTabs(ui::Surface palette, ui::PaletteTabs strip) override
    {
        stripOf(palette, strip) = Strip {};
        chosen(palette, strip).reset();
    }
    void addPaletteTab(
        ui::Surface palette, ui::PaletteTabs strip, int32_t slot, const QString& caption) override
    {
        stripOf(palette, strip).tabs.emplace_back(slot, caption);
    }
    void selectPaletteTab(ui::Surface palette, ui::PaletteTabs strip, int32_t slot) override
    {
        stripOf(palette, strip).selected = slot;
        chosen(palette, strip) = slot;
        if (onTabSelected)
            onTabSelected(palette, strip);
    }
    void showPalette(ui::Surface palette, ui::PaletteTabs from, bool shown) override
    {
        paletteShown[index(palette)][size_t(from)] = shown;
    }
    int32_t paletteTabHeight(ui::Surface palette) const override
    {
        return tabHeights[index(palette)];
    }
    int32_t paletteScrollValue(ui::Surface palette) const override
    {
        return scrollValues[index(palette)];
    }
    void setPaletteScrollRange(ui::Surface palette, int32_t max, int32_t largeChange) override
    {
        scrollBars[index(palette)].max = max;
        if (largeChange > 0)
            scrollBars[index(palette)].largeChange = largeChange;
    }
    void showPaletteScrollBar(ui::Surface palette, bool shown) override
    {
        scrollBars[index(palette)].shown = shown;
    }
    void showFeatureOptions(bool shown) override { featureOptions.push_back(shown); }
    void layOutWindow() override { ++layouts; }
    int32_t paletteScrollBarWidth(ui::Surface palette) const override
    {
        return scrollBarWidths[index(palette)];
    }

    // Records of the canvas, the shortest spelling for the common case.
    const std::vector<QRegion>& canvasChanges() const
    {
        return changedPictures[index(ui::Surface::Canvas)];
    }

private:
    static size_t index(ui::Surface surface) { return size_t(surface); }
    Strip& stripOf(ui::Surface palette, ui::PaletteTabs strip)
    {
        return strips[index(palette)][size_t(strip)];
    }
    std::optional<int32_t>& chosen(ui::Surface palette, ui::PaletteTabs strip)
    {
        PaletteTabs& t = tabs[index(palette)];
        return strip == ui::PaletteTabs::World ? t.world : t.category;
    }

    ui::Window* mPrevious;
};
