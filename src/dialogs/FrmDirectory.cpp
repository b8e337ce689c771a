// The folder picker: one folder chosen from the drives and their folders, or a new one made.
#include "dialogs/FrmDirectory.h"

#include "dialogs/dialog_frame.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

// Cleared when a picker loads and on Cancel, set only by OK.
QString SelectedDirectory;

// Title and customize hints without a close-button hint leave the window with no close box.
FrmDirectory::FrmDirectory(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::CustomizeWindowHint)
{
    setObjectName("FrmDirectory");
    setWindowTitle("Select a directory");
    auto* layout = new QGridLayout(this);
    LblPath = new QLabel(this);
    LblPath->setObjectName("LblPath");
    LblPath->setMinimumWidth(300);
    LblPath->setWordWrap(true);
    Dir = new QListWidget(this);
    Dir->setObjectName("Dir");
    Dir->setMinimumHeight(220);
    Drive = new QComboBox(this);
    Drive->setObjectName("Drive");
    CmdOk = dialog_frame::button(this, "CmdOk", "OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    CmdMakeDir = dialog_frame::button(this, "CmdMakeDir", "Make Dir", false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);
    buttons->addWidget(CmdMakeDir);
    buttons->addStretch(1);
    layout->addWidget(LblPath, 0, 0);
    layout->addWidget(Dir, 1, 0);
    layout->addWidget(Drive, 2, 0);
    layout->addLayout(buttons, 0, 1, 3, 1);
    dialog_frame::fixSize(this);
    connect(
        Dir, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { openItem(item); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(CmdMakeDir, &QPushButton::clicked, this, [this] { CmdMakeDir_Click(); });
    // Runs before the Drive box's change signal is connected, so filling the drives and selecting
    // the current one does not call Drive_Change; the list starts at the current folder, not at
    // its drive's root.
    Form_Load();
    connect(Drive, &QComboBox::currentIndexChanged, this, [this] { Drive_Change(); });
}

void FrmDirectory::Show(QWidget* parent)
{
    FrmDirectory picker(parent);
    picker.exec();
}

void FrmDirectory::Form_Load()
{
    // Cleared first, so a picker left any way but OK leaves no result.
    SelectedDirectory.clear();
    fillDrives();
    setFolder(QDir::currentPath());
}

// "/" is always listed; each volume that is valid, ready and not already listed adds its root, and
// the roots are sorted by name.
void FrmDirectory::fillDrives()
{
    // The roots of the mounted volumes stand for the drives; the current one is shown.
    QStringList roots { "/" };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.sort();
    Drive->addItems(roots);
    // Selects the root of the current folder's volume when the list holds it.
    Drive->setCurrentText(QStorageInfo(QDir::currentPath()).rootPath());
}

// Opens the root the Drive box now shows; setFolder ignores one that cannot be read.
void FrmDirectory::Drive_Change() { setFolder(Drive->currentText()); }

// CmdOK_Click reads the chosen path from this label, so it must follow mPath.
void FrmDirectory::Dir_Change() { LblPath->setText(mPath); }

void FrmDirectory::setFolder(const QString& path)
{
    const QDir dir(path);
    // A folder that cannot be read keeps the list where it was.
    if (!dir.exists() || !dir.isReadable())
        return;
    // cleanPath drops a trailing slash except on the root: "/a/b/" becomes "/a/b", and "/" stays
    // "/".
    mPath = QDir::cleanPath(dir.absolutePath());
    Dir->clear();
    // NoDotAndDotDot keeps the real ".." out of the list, so the only ".." entry is UpItem, and it
    // is left out at a root.
    if (!dir.isRoot())
        Dir->addItem(UpItem);
    // Hidden folders are listed too: the game often lives below one.
    Dir->addItems(dir.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
    Dir_Change();
}

void FrmDirectory::openItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString name = item->text();
    // UpItem opens the parent: for "/a/b", QFileInfo::path gives "/a". Any other entry is a child
    // of mPath.
    setFolder(name == UpItem ? QFileInfo(mPath).path() : QDir(mPath).filePath(name));
}

void FrmDirectory::CmdOK_Click()
{
    const QString path = LblPath->text();
    if (path.isEmpty())
        return;
    // The result always ends in "/": "/a/b" gives "/a/b/", and "/" is kept as it is.
    SelectedDirectory = path.endsWith('/') ? path : path + '/';
    accept();
}

void FrmDirectory::CmdCancel_Click()
{
    SelectedDirectory.clear();
    // Calls the base reject directly: reject() is overridden to come back here and would recurse.
    QDialog::reject();
}

// Escape and any other rejection go through Cancel, so SelectedDirectory is cleared for them too.
void FrmDirectory::reject() { CmdCancel_Click(); }

// An empty name does nothing; a name already used by a folder is refused with a message. After a
// successful mkdir the list opens the new folder.
void FrmDirectory::CmdMakeDir_Click()
{
    const QString name = ui::InputBox("Enter the name of a new directory", "New Dir");
    if (name.isEmpty())
        return;
    const QString path = QDir(mPath).filePath(name);
    if (QFileInfo(path).isDir()) {
        ui::MsgBox("Directory already exists.", ui::vbOKOnly, "Dir Error");
        return;
    }
    // A folder that could not be made is said so, rather than seeming made.
    if (!QDir(mPath).mkdir(name) || !QFileInfo(path).isDir()) {
        ui::MsgBox(QString("The directory %1 could not be created.").arg(path), ui::vbExclamation,
            "Dir Error");
        return;
    }
    setFolder(path);
}
