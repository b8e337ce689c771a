// The main window's per-user settings, read once at the end of start-up and written once at exit:
// its place and state, the splitter, the status bar, the minimap size, two options, the extra
// game folders and the start folders of the file dialogs.
#include "mainwindow/FrmQuorvane.h"

#include "archive_index/index_globals.h"
#include "canvas/tool_state.h"
#include "features/feature_globals.h"
#include "mainwindow/modInterface.h"
#include "mainwindow/window_place.h"
#include "platform/ui/qt/window_units.h"
#include "platform/ui/settings.h"
#include "widgets/controls.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

#include <optional>

namespace {

namespace keys = main_window_settings;

// A stored place or size in twips; nothing when none is stored or it is 0.
std::optional<int32_t> storedTwips(const ui::NumberSetting& key)
{
    const std::optional<int32_t> value = key.read();
    if (value == 0)
        return std::nullopt;
    return value;
}

int64_t twips(int pixels) { return int64_t(pixels) * Twips; }

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return screens;
}

// The stored form of a window state: 0 normal, 1 minimised, 2 maximised.
int storedState(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

} // namespace

void FrmQuorvane::SettingsLoad()
{
    if (const std::optional<int32_t> left = storedTwips(keys::SliderLeft))
        mSplitterLeft = *left;
    loadWindowPlace();
    // Only the four sizes of the menu are sizes of the minimap.
    const std::optional<int32_t> size = keys::Minisize.read();
    if (size == 64 || size == 128 || size == 256 || size == 512)
        MiniSize = int16_t(*size);
    CheckMinimapSizeMenu();
    const bool status = keys::Status.read();
    Status->setVisible(status);
    action("mnuViewStatusBar")->setChecked(status);
    loadWindowState();
    RetainFeatures = keys::KeepFeatureImages.read();
    HeightColorsSwitched = keys::HeightSwitchColors.read();
    loadGameFolders();
    InitFileOpenDir = keys::OpenFolder.read();
    InitFileSaveDir = keys::SaveFolder.read();
    refreshHelpLinks();
    Form_Resize();
}

void FrmQuorvane::loadWindowPlace()
{
    const std::optional<int32_t> left = storedTwips(keys::Left), top = storedTwips(keys::Top),
                                 width = storedTwips(keys::Width),
                                 height = storedTwips(keys::Height);
    if (!left && !top && !width && !height)
        return;
    QRect place(pos(), size());
    if (left)
        place.moveLeft(toPixels(*left));
    if (top)
        place.moveTop(toPixels(*top));
    if (width > 0)
        place.setWidth(toPixels(*width));
    if (height > 0)
        place.setHeight(toPixels(*height));
    // A place kept from a screen that is gone comes back onto one that is there, frame and all
    // (the place's corner is the frame's, its size the inside's).
    const QSize frame = frameGeometry().size() - geometry().size();
    place = restoredPlace(QRect(place.topLeft(), place.size() + frame), availableScreens());
    // A maximised window takes a place only as its normal one; the state comes back after it.
    const Qt::WindowStates state = windowState();
    setWindowState(Qt::WindowNoState);
    move(place.topLeft());
    resize(place.size() - frame);
    setWindowState(state);
}

void FrmQuorvane::loadWindowState()
{
    const std::optional<int32_t> state = keys::WindowState.read();
    // A window closed while minimised opens as a normal window, where the user can see it.
    if (state == 0 || state == 1)
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    else if (state == 2)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void FrmQuorvane::loadGameFolders()
{
    // The game's folder and the program's stay first; an empty key names no folder and is
    // passed over, the first missing key ends the list.
    TADirectories.resize(2);
    for (size_t n = 0; keys::GameFolders.isStored(n); ++n) {
        const QString folder = keys::GameFolders.read(n);
        if (!folder.isEmpty())
            TADirectories.push_back(folder.toStdString());
    }
}

void FrmQuorvane::SettingsSave()
{
    // One write of the file for all the keys, and one message when it fails.
    ui::SettingsBatch written;
    const int state = storedState(windowState());
    // The place of a maximised or minimised window would not be the one it comes back to.
    if (state == 0)
        saveWindowPlace();
    keys::WindowState.write(state);
    keys::SliderLeft.write(twipsGeometry(PicToolSize).left());
    keys::Status.write(!Status->isHidden());
    keys::Minisize.write(MiniSize);
    keys::KeepFeatureImages.write(RetainFeatures);
    keys::HeightSwitchColors.write(HeightColorsSwitched);
    saveGameFolders();
    keys::OpenFolder.write(InitFileOpenDir);
    keys::SaveFolder.write(InitFileSaveDir);
}

void FrmQuorvane::saveWindowPlace()
{
    keys::Left.write(twips(x()));
    keys::Top.write(twips(y()));
    keys::Width.write(twips(width()));
    keys::Height.write(twips(height()));
}

void FrmQuorvane::saveGameFolders()
{
    size_t n = 0;
    for (size_t i = 2; i < TADirectories.size(); ++i) {
        if (!TADirectories[i].empty())
            keys::GameFolders.write(n++, QString::fromStdString(TADirectories[i]));
    }
    // The keys of an earlier, longer list go, or they would be read back after the new end.
    for (; keys::GameFolders.isStored(n); ++n)
        keys::GameFolders.remove(n);
}
