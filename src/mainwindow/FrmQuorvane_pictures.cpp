// The pictures of the toolbar and toolbox buttons: the desktop's icon theme where a standard
// icon fits, the editor's own drawings otherwise and for the editor's own tools.
#include "mainwindow/FrmQuorvane.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>

// The drawings are a resource of the application's library, which the linker keeps only when
// it is asked for by name.
static void loadPictures() { Q_INIT_RESOURCE(pictures); }

namespace {

constexpr QSize PictureSize(20, 20);

// A drawing rendered once, at the size the toolbars show it on a screen of that pixel ratio;
// menus scale it down.
QIcon drawing(const QString& name, qreal pixelRatio)
{
    QSvgRenderer svg(":/pictures/" + name + ".svg");
    if (!svg.isValid())
        return QIcon();
    QPixmap pixmap(PictureSize * pixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        svg.render(&painter);
    }
    pixmap.setDevicePixelRatio(pixelRatio);
    return QIcon(pixmap);
}

struct ButtonPicture
{
    const char* key;
    const char* theme; // a standard icon name, or null for the editor's own
};

constexpr ButtonPicture ToolbarPictures[]
    = { { "new", "document-new" }, { "open", "document-open" }, { "save", "document-save" },
          { "options", "preferences-system" }, { "cut", "edit-cut" }, { "copy", "edit-copy" },
          { "paste", "edit-paste" }, { "compress", nullptr }, { "fill", nullptr },
          { "map", "document-properties" }, { "overgrid", nullptr }, { "overheight", nullptr },
          { "overcontour", nullptr }, { "gridsettings", nullptr }, { "heightsettings", nullptr },
          { "overfeatures", nullptr }, { "overstarting", nullptr }, { "default", nullptr },
          { "region", nullptr }, { "regionsettings", nullptr } };

} // namespace

void FrmQuorvane::applyToolbarPictures()
{
    loadPictures();
    const qreal ratio = devicePixelRatioF();
    for (const ButtonPicture& entry : ToolbarPictures) {
        QAction* button = action(entry.key);
        // The editor's own drawing only where the desktop has no picture of its own.
        const bool themed = entry.theme && QIcon::hasThemeIcon(entry.theme);
        button->setIcon(themed ? QIcon::fromTheme(entry.theme) : drawing(entry.key, ratio));
    }
    for (int position = 2; position <= 6; ++position) {
        QAction* button = ToolboxButton(position);
        button->setIcon(drawing("tool-" + button->objectName().toLower(), ratio));
    }
    for (QToolBar* bar : { Toolbar, Toolbox }) {
        bar->setIconSize(PictureSize);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}
