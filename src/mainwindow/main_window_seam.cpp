// The main window as core code reaches it.
#include "mainwindow/main_window_seam.h"

#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/FrmPopup.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "view/current_map_view.h"
#include "widgets/canvas_picture.h"
#include "widgets/controls.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

MainWindowSeam::MainWindowSeam(FrmQuorvane& window)
    : mWindow(window)
{ }

// Panel 1 holds the status text; UpdateStatusBar also resets it to "Ready".
void MainWindowSeam::setStatusText(const QString& text) { mWindow.StatusPanels[1]->setText(text); }

void MainWindowSeam::updateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight,
    int32_t SelWidth, int32_t SelHeight, const QString& ItemName)
{
    UpdateStatusBar(Which, PosX, PosY, PosHeight, SelWidth, SelHeight, ItemName);
}

void MainWindowSeam::refreshMapTabs() { RefreshMapTabs(); }

void MainWindowSeam::refreshInterface() { RefreshInterface(); }

void MainWindowSeam::enableInterface(bool enabled) { EnableInterface(enabled); }

bool MainWindowSeam::interfaceEnabled() const { return InterfaceEnabled; }

// Callers test every pointer of the result, so a control a surface lacks turns their call into
// nothing. The start-position and tile palettes get only a picture and a bar, the canvas only its
// picture box, and the minimap all nulls.
MainWindowSeam::PaletteControls MainWindowSeam::controls(ui::Surface palette) const
{
    FrmQuorvane& w = mWindow;
    switch (palette) {
    case ui::Surface::SectionPalette:
        return { w.TabSectionWorld, w.TabSectionCategory, w.PicSections, w.ScrollSections };
    case ui::Surface::FeaturePalette:
        return { w.TabFeatureWorld, w.TabFeatureCategory, w.PicFeatures, w.ScrollFeatures };
    case ui::Surface::StartPalette:
        return { nullptr, nullptr, w.PicSpecial, w.ScrollSpecial };
    case ui::Surface::TilePalette:
        return { nullptr, nullptr, w.PicTilePalette, w.ScrollTiles };
    case ui::Surface::Canvas:
        return { nullptr, nullptr, w.Canvas, nullptr };
    case ui::Surface::Minimap:
        break;
    }
    return {};
}

TabStrip* MainWindowSeam::strip(ui::Surface palette, ui::PaletteTabs which) const
{
    const PaletteControls c = controls(palette);
    // Any value other than World selects the category strip.
    return which == ui::PaletteTabs::World ? c.world : c.category;
}

QImage* MainWindowSeam::picture(ui::Surface surface)
{
    // The minimap's picture belongs to the minimap window, not to the palette controls.
    if (surface == ui::Surface::Minimap)
        return &mWindow.MiniMapWindow->PicMiniMap->image();
    // The canvas keeps no picture: it paints from its surface.
    if (surface == ui::Surface::Canvas)
        return nullptr;
    PictureBox* box = controls(surface).picture;
    // A surface without a picture box gives null.
    return box ? &box->image() : nullptr;
}

void MainWindowSeam::pictureChanged(ui::Surface surface, const QRegion& changed)
{
    // The minimap is told through its own window; any other surface with a picture box, the canvas
    // included, is told through that box.
    if (surface == ui::Surface::Minimap)
        mWindow.MiniMapWindow->PicMiniMap->pictureChanged(changed);
    else if (PictureBox* box = controls(surface).picture)
        box->pictureChanged(changed);
}

bool MainWindowSeam::canvasScrolled(const QRect& area, QPoint delta)
{
    // The canvas control is cast to CanvasPicture to reach moveShown, whose answer is returned as
    // is.
    return static_cast<CanvasPicture*>(mWindow.Canvas)->moveShown(area, delta);
}

void MainWindowSeam::viewChanged()
{
    // Queued: the view is drawn once the event that changed it has been handled, however many
    // changes it recorded; what the drawing changed is then painted at once, as a paint of
    // the window right after the event would paint it, not a pass of the event loop later.
    QMetaObject::invokeMethod(
        &mWindow,
        [this] {
            // The changes recorded so far are drawn, then UpdateRequest is sent directly rather
            // than posted, so the window handles it inside this call.
            DrawViewChanges();
            QEvent paint(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&mWindow, &paint);
        },
        Qt::QueuedConnection);
}

void MainWindowSeam::canvasScrollBarsChanged() { mWindow.showCanvasScrollBars(); }

void MainWindowSeam::setMinimapViewFrame(const QRect& frame, bool visible)
{
    mWindow.MiniMapWindow->setViewFrame(frame, visible);
}

void MainWindowSeam::setSeaLevelSlider(int32_t value)
{
    Slider* slider = mWindow.SliderSeaLevel;
    // While its thumb is dragged the slider leads; otherwise it shows the map's sea level,
    // and the strip follows a level that changed.
    if (slider->isSliderDown() || slider->value() == value)
        return;
    {
        // The blocker keeps valueChanged from firing, so a value set from the map is not taken
        // back as a move by the user.
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    }
    // With a current map its sea-level strip is drawn again for the new value; without one only
    // the slider moves.
    if (classTAMap* map = currentDocument())
        map->DrawSeaLevel();
}

QImage* MainWindowSeam::seaLevelPicture() { return &mWindow.PicSeaLevel->image(); }

void MainWindowSeam::seaLevelPictureChanged() { mWindow.PicSeaLevel->update(); }

std::optional<int32_t> MainWindowSeam::selectedWorldSlot(ui::Surface palette) const
{
    // Without a world strip, as for the start-position and tile palettes, there is no slot.
    const TabStrip* tabs = strip(palette, ui::PaletteTabs::World);
    // The strip's first caption, before the library fills it, names no slot.
    if (!tabs || tabs->selectedKey().isEmpty())
        return std::nullopt;
    // The key was made by TabKey, so "t3" reads back as slot 3.
    return TabKeyIndex(tabs->selectedKey());
}

std::optional<int32_t> MainWindowSeam::selectedCategorySlot(ui::Surface palette) const
{
    const TabStrip* tabs = strip(palette, ui::PaletteTabs::Category);
    if (!tabs || tabs->selectedKey().isEmpty())
        return std::nullopt;
    return TabKeyIndex(tabs->selectedKey());
}

void MainWindowSeam::redrawPalette(ui::Surface palette)
{
    // Only the section, feature and start-position palettes are redrawn here; any other surface is
    // ignored. The section and feature palettes are rebuilt by their libraries.
    if (palette == ui::Surface::SectionPalette)
        SectionLibrary.CreatePalette();
    else if (palette == ui::Surface::FeaturePalette)
        FeatureLibrary.CreatePalette();
    else if (palette == ui::Surface::StartPalette)
        mWindow.DrawStartPositionPalette();
}

void MainWindowSeam::scrollPaletteTo(ui::Surface palette, int32_t value)
{
    if (ScrollBar* bar = controls(palette).bar)
        bar->setValueChecked(value);
}

void MainWindowSeam::clearPaletteTabs(ui::Surface palette, ui::PaletteTabs which)
{
    if (TabStrip* tabs = strip(palette, which))
        tabs->Clear();
}

void MainWindowSeam::addPaletteTab(
    ui::Surface palette, ui::PaletteTabs which, int32_t slot, const QString& caption)
{
    // Tabs are keyed by TabKey, so slot 2 is stored as "t2" and read back by TabKeyIndex.
    if (TabStrip* tabs = strip(palette, which))
        tabs->Add(TabKey(slot), caption);
}

void MainWindowSeam::selectPaletteTab(ui::Surface palette, ui::PaletteTabs which, int32_t slot)
{
    if (TabStrip* tabs = strip(palette, which))
        tabs->SelectKey(TabKey(slot));
}

void MainWindowSeam::showPalette(ui::Surface palette, ui::PaletteTabs from, bool shown)
{
    const PaletteControls c = controls(palette);
    // The world strip follows shown only when from is World; the category strip and the picture
    // follow it either way, so a call with from set to Category leaves the world strip as it was.
    if (from == ui::PaletteTabs::World && c.world)
        c.world->setVisible(shown);
    for (QWidget* control : { static_cast<QWidget*>(c.category), static_cast<QWidget*>(c.picture) })
        if (control)
            control->setVisible(shown);
}

int32_t MainWindowSeam::paletteTabHeight(ui::Surface palette) const
{
    const TabStrip* tabs = strip(palette, ui::PaletteTabs::Category);
    // Palettes without a category strip answer 0.
    return tabs ? tabs->height() : 0;
}

int32_t MainWindowSeam::paletteScrollValue(ui::Surface palette) const
{
    const ScrollBar* bar = controls(palette).bar;
    // Palettes without a scroll bar answer 0.
    return bar ? bar->value() : 0;
}

void MainWindowSeam::setPaletteScrollRange(ui::Surface palette, int32_t max, int32_t largeChange)
{
    ScrollBar* bar = controls(palette).bar;
    if (!bar)
        return;
    bar->setMaximum(max);
    // A largeChange of 0 or less keeps the bar's page step; the maximum is set either way.
    if (largeChange > 0)
        bar->setPageStep(largeChange);
}

void MainWindowSeam::showPaletteScrollBar(ui::Surface palette, bool shown)
{
    if (ScrollBar* bar = controls(palette).bar)
        bar->setVisible(shown);
}

int32_t MainWindowSeam::paletteScrollBarWidth(ui::Surface palette) const
{
    // The bar's own width once laid out; before that, the width the style gives it.
    const ScrollBar* bar = controls(palette).bar;
    if (!bar)
        return 0;
    return bar->isVisible() ? bar->width() : bar->sizeHint().width();
}

void MainWindowSeam::showFeatureOptions(bool shown)
{
    mWindow.FrameFeatureOptions->setVisible(shown);
}

void MainWindowSeam::layOutWindow() { mWindow.Form_Resize(); }

void MainWindowSeam::canvasShapesChanged(const QRegion& area) { mWindow.Canvas->paintAgain(area); }

void MainWindowSeam::canvasPointerChanged() { mWindow.showCanvasPointer(); }

void MainWindowSeam::showRegionTools()
{
    // The region tools menu pops up where the pointer is now, in global screen coordinates.
    FrmPopup::instance().mnuRegionTools->popup(QCursor::pos());
}
