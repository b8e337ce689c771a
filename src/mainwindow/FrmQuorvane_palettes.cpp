// The section, feature, start-position and tile palettes of the toolbox: their tab strips,
// scroll bars, pictures and spray options, and what a click in each picks.
#include "mainwindow/FrmQuorvane.h"

#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmPopup.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QAction>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Pixel height of one row of the section palette; a click's height below the category tabs,
// divided by it, gives the row on screen.
constexpr int SectionEntryHeight = 158;
// Pixel step from one start-position row to the next, used both to lay the rows out and to turn a
// click back into a player.
constexpr int StartRowHeight = 62;
// Players are numbered 1 to this; the scroll bar's value is the count of players scrolled past, so
// the top row shows player value + 1.
constexpr int LastStartPosition = 10;
// The strip the start-position labels are printed on.
constexpr QSize LabelStrip(313, 21);

// The start-position palette's background index, which is also the marker's transparent one.
constexpr uint8_t MarkerBackground = 255;

// Palette holds four bytes per entry and only the first three, the colour, are compared; the
// fourth is ignored.
bool sameColour(uint8_t a, uint8_t b)
{
    return std::equal(
        Palette.begin() + 4 * a, Palette.begin() + 4 * a + 3, Palette.begin() + 4 * b);
}

// The darkest entry of the palette.
uint8_t darkestIndex()
{
    // Entries are ranked by the sum of their three colour bytes; the strict less-than keeps the
    // lowest index on a tie, so two pure blacks at 3 and 7 give 3.
    int best = 0, bestSum = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const int sum
            = Palette[size_t(4 * i)] + Palette[size_t(4 * i + 1)] + Palette[size_t(4 * i + 2)];
        if (sum < bestSum) {
            best = i;
            bestSum = sum;
        }
    }
    return uint8_t(best);
}

// The transparent pixels of the start marker that touch one of its own (0; the others 255): a
// rim that shows a marker drawn in the colour of its background, as player 10's is.
std::array<uint8_t, 1024> markerRim()
{
    std::array<uint8_t, 1024> rim;
    rim.fill(MarkerBackground);
    // Points outside the 32x32 marker count as not marker, so the neighbour test below needs no
    // bounds checks of its own.
    const auto markerAt = [](int x, int y) {
        return x >= 0 && x < 32 && y >= 0 && y < 32
            && StartMarker[size_t(y * 32 + x)] != MarkerBackground;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (markerAt(x, y))
                continue;
            // All eight neighbours count, diagonals included, so the rim also closes around the
            // marker's corners.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (markerAt(x + dx, y + dy))
                        rim[size_t(y * 32 + x)] = 0;
        }
    return rim;
}

QString selectedCaption(const TabStrip* tabs)
{
    // An empty caption when no tab is selected.
    return tabs->currentIndex() < 0 ? QString() : tabs->tabText(tabs->currentIndex());
}

// The button codes the libraries take: 1 left, 2 right, 4 middle; 0 for any other.
int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// A one-pixel line from (x1, y1) up to, not including, (x2, y2); horizontal or vertical.
void span(QImage& picture, int x1, int y1, int x2, int y2, const QColor& colour)
{
    // The rectangle is x2 - x1 wide or y2 - y1 high, so the end point itself is left out: span(1,
    // 5, 35, 5) fills x 1 to 34.
    QPainter p(&picture);
    if (y1 == y2)
        p.fillRect(QRect(x1, y1, x2 - x1, 1), colour);
    else
        p.fillRect(QRect(x1, y1, 1, y2 - y1), colour);
}

} // namespace

void FrmQuorvane::createFeatureOptions()
{
    // Builds the density and radius boxes of the feature spray in one row, and the hidden strips
    // the start-position labels are drawn on.
    auto* row = new QHBoxLayout(FrameFeatureOptions);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    // Wraps a box in a captioned group; clamping on Enter holds typed values to the box's range.
    auto frame = [&](const char* name, const char* caption, NumberBox* box) {
        auto* group = new QGroupBox(caption, FrameFeatureOptions);
        group->setObjectName(name);
        auto* inside = new QHBoxLayout(group);
        inside->setContentsMargins(4, 2, 4, 2);
        inside->addWidget(box);
        box->clampOnEnter();
        row->addWidget(group);
        return group;
    };
    // Density runs 1 to 10 and radius 0 to 10; these first values are replaced by the current
    // settings in showToolSettings.
    mDensity = new NumberBox("TxtDensity", "ScrollDensity", 1, 10);
    mDensity->setValue(5);
    mRadius = new NumberBox("TxtRadius", "ScrollRadius", 0, 10);
    mRadius->setValue(2);
    Frame1 = frame("Frame1", "Density", mDensity);
    Frame2 = frame("Frame2", "Radius", mRadius);
    // The box's parts are kept under the control names that connectFeaturePalette connects to, so
    // this must run before it.
    TxtDensity = mDensity->box();
    ScrollDensity = mDensity->upDown();
    TxtRadius = mRadius->box();
    ScrollRadius = mRadius->upDown();

    PicSectionsTemp = new PictureBox(PicSectionPalette);
    PicSectionsTemp->setObjectName("PicSectionsTemp");
    PicTemp = new PictureBox(mClient);
    PicTemp->setObjectName("PicTemp");
    for (PictureBox* strip : { PicSectionsTemp, PicTemp }) {
        strip->resize(LabelStrip);
        strip->setBackColor(Qt::white);
        strip->hide();
    }
}

void FrmQuorvane::connectPalettes()
{
    connectSectionPalette();
    connectFeaturePalette();
    connectHeightEditing();
    // The last value, 9, still shows player 10 in the top row.
    ScrollSpecial->setRange(0, LastStartPosition - 1);
    connect(ScrollSpecial, &QScrollBar::valueChanged, this, [this] { DrawStartPositionPalette(); });
    connect(PicSpecial, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton, Qt::MouseButtons, QPointF pos) { PicSpecial_MouseDown(pos); });
    // With no current document the tile scroll bar redraws nothing.
    connect(ScrollTiles, &QScrollBar::valueChanged, this, [] {
        if (classTAMap* map = currentDocument())
            map->TileCreatePalette();
    });
    connect(PicTilePalette, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton, Qt::MouseButtons, QPointF pos) { PicTilePalette_MouseDown(pos); });
    // The wheel over a palette scrolls its bar, as over the canvas, while it has one to show.
    const std::pair<PictureBox*, ScrollBar*> scrolled[]
        = { { PicSections, ScrollSections }, { PicFeatures, ScrollFeatures },
              { PicSpecial, ScrollSpecial }, { PicTilePalette, ScrollTiles } };
    for (const auto& entry : scrolled) {
        ScrollBar* bar = entry.second;
        // The bar is the connection's context, so the connection goes when the bar is destroyed.
        connect(entry.first, &PictureBox::wheelTurned, bar, [bar](QPoint angleDelta) {
            if (!bar->isHidden())
                bar->turnWheel(angleDelta.y());
        });
    }
}

void FrmQuorvane::connectSectionPalette()
{
    connect(TabSectionWorld, &TabStrip::Click, this, [this] { TabSectionWorld_Click(); });
    connect(TabSectionCategory, &TabStrip::Click, this, [this] { TabSectionCategory_Click(); });
    connect(
        ScrollSections, &QScrollBar::valueChanged, this, [] { SectionLibrary.CreatePalette(); });
    connect(PicSections, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton button, Qt::MouseButtons, QPointF pos) {
            PicSections_MouseDown(button, pos);
        });
    connect(PicSections, &PictureBox::dblClick, this,
        [] { FrmPopup::instance().mnuSectionPaste_Click(); });
    connect(action("mnuSectionsImportTileset"), &QAction::triggered, this,
        [] { ImportSectionTileset(); });
}

void FrmQuorvane::connectFeaturePalette()
{
    connect(TabFeatureWorld, &TabStrip::Click, this, [this] { TabFeatureWorld_Click(); });
    connect(TabFeatureCategory, &TabStrip::Click, this, [this] { TabFeatureCategory_Click(); });
    connect(
        ScrollFeatures, &QScrollBar::valueChanged, this, [] { FeatureLibrary.CreatePalette(); });
    connect(PicFeatures, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton button, Qt::MouseButtons, QPointF pos) {
            PicFeatures_MouseDown(button, pos);
        });
    connect(ScrollDensity, &UpDown::Change, this, [this](int32_t v) { ScrollDensity_Change(v); });
    // The radius has no menu to update, so only the global is set.
    connect(ScrollRadius, &UpDown::Change, this, [](int32_t v) { FeatureRadius = int16_t(v); });
}

void FrmQuorvane::showToolSettings()
{
    mDensity->setValue(FeatureDensity);
    mRadius->setValue(FeatureRadius);
    mInterval->setValue(HeightInterval);
    mCursorSize->setValue(HeightCursorSize);
    // The menu shows the density in effect, also before the first choice.
    checkDensityMenu(FeatureDensity);
}

void FrmQuorvane::ScrollDensity_Change(int32_t value)
{
    FeatureDensity = int16_t(value);
    checkDensityMenu(value);
}

// --- Sections ---

void FrmQuorvane::TabSectionWorld_Click()
{
    // The old category's picture is cleared and its bar hidden until a category is chosen.
    PicSections->Cls();
    ScrollSections->hide();
    // The world must be set and the category emptied before CreateCategoryTabs, which builds the
    // tabs for them.
    CurrentSectionWorld = text::toCp1252(selectedCaption(TabSectionWorld));
    CurrentSectionCategory.clear();
    SectionLibrary.CreateCategoryTabs();
    PicSections->setFocus();
}

void FrmQuorvane::TabSectionCategory_Click()
{
    ui::BusyPointer busy;
    // The old category's images are freed before the name changes, and LoadMemory loads for the
    // new name.
    SectionLibrary.ClearMemory();
    CurrentSectionCategory = text::toCp1252(selectedCaption(TabSectionCategory));
    SectionLibrary.LoadMemory();
    // A new category starts from its first row.
    ScrollSections->setValueChecked(0);
    // The section chosen before lets its tiles go unless a map holds it.
    SelectedSection->FreeSection();
    SelectedSection = std::make_shared<classSection>();
    SectionLibrary.CreatePalette();
    PicSections->setFocus();
}

void FrmQuorvane::PicSections_MouseDown(Qt::MouseButton button, QPointF pos)
{
    // Example: with a 24-pixel tab strip, a click at y 200 gives 176, floor(176 / 158) = 1, and
    // with the bar at 3 the row is 4; a click above the strip gives a negative row.
    const int64_t a = text::roundHalfEven(pos.y() - TabSectionCategory->height());
    const int64_t row
        = int64_t(std::floor(double(a) / SectionEntryHeight)) + ScrollSections->value();
    // A section is chosen again only when the row changes or none is held, so repeated clicks on
    // one row do not reload it.
    if (row != LastSectionRow || SelectedSection->Name.empty()) {
        ui::BusyPointer busy;
        SelectedSection->FreeSection();
        // A row outside the 16-bit range selects nothing, though the previous section is still
        // freed and the palette redrawn.
        if (row >= INT16_MIN && row <= INT16_MAX)
            SectionLibrary.SelectSection(int16_t(row));
        SectionLibrary.CreatePalette();
        LastSectionRow = int16_t(std::clamp<int64_t>(row, INT16_MIN, INT16_MAX));
    }
    // Any button but the left opens the section menu after the choice, so it acts on the row
    // clicked.
    if (button != Qt::LeftButton)
        FrmPopup::instance().mnuPopupSection->popup(QCursor::pos());
}

// --- Features ---

void FrmQuorvane::TabFeatureWorld_Click()
{
    CurrentFeatureWorld = text::toCp1252(selectedCaption(TabFeatureWorld));
    CurrentFeatureCategory.clear();
    FeatureLibrary.CreateCategoryTabs();
    PicFeatures->setFocus();
}

void FrmQuorvane::TabFeatureCategory_Click()
{
    // The images load under the progress window, which lets clicks through: the palette waits.
    ui::OperationGuard loading(mLoadingFeatures);
    if (!loading.entered())
        return;
    ui::BusyPointer busy;
    PicFeaturePalette->setEnabled(false);
    FeatureLibrary.ClearMemory();
    CurrentFeatureCategory = text::toCp1252(selectedCaption(TabFeatureCategory));
    FeatureLibrary.LoadMemory();
    PicFeaturePalette->setEnabled(true);
    ScrollFeatures->setValueChecked(0);
    FeatureLibrary.CreatePalette();
    PicFeatures->setFocus();
}

void FrmQuorvane::PicFeatures_MouseDown(Qt::MouseButton button, QPointF pos)
{
    // Buttons other than left, right and middle pick nothing.
    const int16_t code = buttonCode(button);
    if (code <= 0)
        return;
    FeatureLibrary.SelectFeature(
        int32_t(text::roundHalfEven(pos.x())), int32_t(text::roundHalfEven(pos.y())), code);
    FeatureLibrary.CreatePalette();
}

// --- Start positions ---

void FrmQuorvane::DrawStartPositionPalette()
{
    ScrollSpecial->show();
    PicSpecial->Cls();
    // Without the drawing surface the cleared picture is shown empty.
    classFastWin* surface = fastWin(ui::Surface::StartPalette);
    if (!surface) {
        PicSpecial->update();
        return;
    }
    // A 64x64 block of the background index, built once, that wipes the surface before the first
    // marker.
    static const std::array<uint8_t, 64 * 64> background = [] {
        std::array<uint8_t, 64 * 64> block {};
        block.fill(MarkerBackground);
        return block;
    }();
    surface->TileDraw(0, 0, 64, 64, background, 0);
    QImage& picture = PicSpecial->image();
    const QColor frame(128, 128, 255);
    const std::array<uint8_t, 1024> rim = markerRim();
    const uint8_t dark = darkestIndex();
    // t is the top of the current marker in the picture, 2 pixels down for the first row.
    int t = 2;
    for (int i = ScrollSpecial->value() + 1; i <= LastStartPosition; ++i) {
        const uint8_t colour = StartColors[size_t(i)];
        // The surface is reused for every player, so each marker is drawn over the last one and
        // the rim pass below then outlines or erases.
        surface->MaskTileDraw(0, 0, 32, 32, StartMarker, MarkerBackground, colour);
        // A marker in the background's own colour is outlined, else it cannot be seen; the
        // others are cleared of an outline drawn for a player before them.
        surface->MaskTileDraw(0, 0, 32, 32, rim, MarkerBackground,
            sameColour(colour, MarkerBackground) ? dark : MarkerBackground);
        {
            QPainter p(&picture);
            // The 32x32 marker goes to (2, t) in the picture, with its label 37 pixels below its
            // top.
            surface->Show(&p, 2, t, 32, 32, 0, 0, 0, 0, false);
            const QRect label(QPoint(2, t + 37), LabelStrip);
            p.fillRect(label, Qt::white);
            p.setPen(Qt::black);
            p.drawText(label, Qt::AlignLeft | Qt::AlignTop, QString("Player %1").arg(i));
        }
        // The selected player gets a one-pixel frame from (1, t - 1) to (35, t + 33), one pixel
        // clear of its 32x32 marker.
        if (i == SelectedStartPosition) {
            span(picture, 1, t - 1, 35, t - 1, frame);
            span(picture, 1, t - 1, 1, t + 33, frame);
            span(picture, 1, t + 33, 36, t + 33, frame);
            span(picture, 35, t - 1, 35, t + 33, frame);
        }
        t += StartRowHeight;
        // Drawing stops once the next row would start below the picture.
        if (t > picture.height())
            break;
    }
    PicSpecial->update();
}

void FrmQuorvane::PicSpecial_MouseDown(QPointF pos)
{
    // Example: a click at y 130 with the bar at 3 gives floor(130 / 62) = 2 and player 6.
    const int64_t player
        = int64_t(std::floor(pos.y() / StartRowHeight)) + ScrollSpecial->value() + 1;
    // Below the last row there is no player to pick.
    if (player < 1 || player > LastStartPosition)
        return;
    // The redraw moves the frame to the new player.
    SelectedStartPosition = uint8_t(player);
    DrawStartPositionPalette();
}

// --- Tiles ---

void FrmQuorvane::PicTilePalette_MouseDown(QPointF pos)
{
    classTAMap* map = currentDocument();
    // With no map open a click on the tile palette does nothing.
    if (!map)
        return;
    map->TileSelect(int32_t(text::roundHalfEven(pos.x())), int32_t(text::roundHalfEven(pos.y())));
}
