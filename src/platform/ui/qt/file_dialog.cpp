// The editor's open and save dialogs: their size and their columns.
#include "platform/ui/qt/file_dialog.h"

#include "platform/ui/file_types.h"
#include "platform/ui/qt/window_units.h"
#include "platform/ui/settings.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace ui {

namespace {

// The columns of the detailed list: name, size, type, date modified.
constexpr int NameColumn = 0;
constexpr int LastColumn = 3;
// Room for the sidebar of places, the frame and the scroll bar beside the list, in characters.
constexpr int SidebarChars = 26;
constexpr int NameChars = 36;
// The size the user last left a file dialog at, in twips.
constexpr NumberSetting FileDialogWidth { "Startup", "FileDialogWidth" };
constexpr NumberSetting FileDialogHeight { "Startup", "FileDialogHeight" };
constexpr int LinesShown = 34;

QRect screenRoom(const QFileDialog& dialog)
{
    const QWidget* owner = dialog.parentWidget();
    const QScreen* screen = owner && owner->screen() ? owner->screen() : dialog.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The widest type the list may show: the editor's own file types and a folder's.
int typeWidth(const QFontMetrics& metrics)
{
    int widest = metrics.horizontalAdvance(QStringLiteral("File Folder"));
    for (const file_types::FileType& type : file_types::editorFileTypes())
        widest = std::max(widest, metrics.horizontalAdvance(type.Description));
    return widest;
}

std::optional<QSize> storedSize()
{
    const std::optional<int32_t> width = FileDialogWidth.read();
    const std::optional<int32_t> height = FileDialogHeight.read();
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return QSize(*width / Twips, *height / Twips);
}

void storeSize(QSize size)
{
    FileDialogWidth.write(int64_t(size.width()) * Twips);
    FileDialogHeight.write(int64_t(size.height()) * Twips);
}

// The name takes the room the others leave; size, type and date take what they show, each time
// a folder has been read.
void fitColumns(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    // A dialog of the desktop's own has neither and sizes itself.
    if (!list || !files)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
        for (int column = NameColumn + 1; column <= LastColumn; ++column)
            list->resizeColumnToContents(column);
    });
}

} // namespace

QSize defaultFileDialogSize(const QFileDialog& dialog)
{
    const QFontMetrics metrics(dialog.font());
    const int chars = metrics.averageCharWidth();
    const QString date = QLocale::system().toString(
        QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const int columns = NameChars * chars + metrics.horizontalAdvance(QStringLiteral("1023.9 KiB"))
        + typeWidth(metrics) + metrics.horizontalAdvance(date);
    // Each column has a margin on either side of its text.
    const QSize wanted(SidebarChars * chars + columns + 8 * chars, LinesShown * metrics.height());
    const QRect room = screenRoom(dialog);
    return room.isEmpty() ? wanted : wanted.boundedTo(room.size());
}

bool execFileDialog(QFileDialog& dialog)
{
    const QSize opened = storedSize().value_or(defaultFileDialogSize(dialog));
    const QRect room = screenRoom(dialog);
    dialog.resize(room.isEmpty() ? opened : opened.boundedTo(room.size()));
    fitColumns(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Only a size the user gave is kept: the default follows the font of the day.
    if (dialog.size() != opened)
        storeSize(dialog.size());
    return chosen;
}

} // namespace ui
