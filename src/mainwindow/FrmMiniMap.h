// The minimap window: the current map's minimap with the rectangle of the part the main view
// shows; a click or drag with the left button moves the main view there.
#pragma once

#include "platform/ui/settings.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class PictureBox;
class QScreen;

// The minimap window's place on the screen, its left and top edges in twips. A number beyond
// what a place holds reads as the nearer end, and is pulled back onto the screen when placed.
namespace minimap_settings {
inline constexpr ui::NumberSetting MiniLeft { "Startup", "MiniLeft",
    ui::NumberReading::ClampedTo32Bits };
inline constexpr ui::NumberSetting MiniTop { "Startup", "MiniTop",
    ui::NumberReading::ClampedTo32Bits };
} // namespace minimap_settings

// The rectangle over the minimap picture that marks the main view: its border shows each
// pixel of the picture beneath inverted, so it stands out on any colour.
class MinimapViewFrame : public QWidget
{
public:
    explicit MinimapViewFrame(PictureBox* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureBox* mPicture;
};

// Where the window goes, in twips: the stored place (as its keys read), or the default beside
// the canvas when none is stored; a place beyond the screen's right or bottom edge is pulled
// back in. An axis whose place reads 0 keeps the window where it is (nothing in the result).
struct MinimapPlacement
{
    std::optional<int> left, top;
};
MinimapPlacement minimapPlacement(std::optional<int> storedLeft, std::optional<int> storedTop,
    int defaultLeft, int defaultTop, int screenWidth, int screenHeight, int windowWidth,
    int windowHeight);

class FrmMiniMap : public QWidget
{
    Q_OBJECT

public:
    // A tool window of owner, which it stays above and is hidden with.
    explicit FrmMiniMap(QWidget* owner);

    PictureBox* PicMiniMap = nullptr;
    MinimapViewFrame* View = nullptr;

    // Places the window from the stored place, then wholly onto the screen it is on.
    void SettingsLoad();
    // Stores the window's place.
    void SettingsSave();
    // The window's load handler: placed, sized and refreshed; shown only when a map is open.
    void Form_Load();
    // The window's unload handler: its place stored, the minimap switched off. Hides it.
    void Form_Unload();
    bool isLoaded() const { return mLoaded; }
    // Makes the picture side x side pixels; a window grown past the screen's edge moves back
    // until it is wholly on the screen again.
    void setPictureSize(int side);

    // Places the view rectangle (picture pixels) and shows or hides it.
    void setViewFrame(const QRect& frame, bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PicMiniMap_MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos);
    void PicMiniMap_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    void moveMainView(QPointF pos);
    // The screen the window is on, or the first one; null without screens.
    const QScreen* placeScreen() const;
    // The window's outer size when its picture is inner: the window system's frame added, or
    // the title bar's 15 pixels while the frame is not known yet.
    QSize outerSize(QSize inner) const;

    bool mLoaded = false;
};
