// The Edit Sections dialog: the section library as a tree of worlds, categories and sections,
// to add, remove and rename them.
#include "dialogs/FrmSectionGroups.h"

#include "dialogs/dialog_frame.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "sections/section_names.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Holds the node's key, such as "w3c1s2": world 3, category 1, section 2.
constexpr int KeyRole = Qt::UserRole;
// The label as last accepted, which a refused name gives back.
constexpr int ShownRole = Qt::UserRole + 1;

// The number of Key from `from` up to the first of `ends` (or the end); -1 when empty.
int32_t keyPart(const QString& Key, qsizetype from, const char* ends)
{
    // A start past the end, such as 1 in the key "w", gives -1.
    if (from < 0 || from > Key.size())
        return -1;
    qsizetype to = from;
    // Stops at the first stop character; for example, "w3c12s4" read from 3 with "s" gives the
    // text "12".
    while (to < Key.size() && !QLatin1String(ends).contains(Key[to]))
        ++to;
    bool ok = false;
    const int32_t value = Key.mid(from, to - from).toInt(&ok);
    // No digits, or text that is not a number, such as a trailing letter after the section, gives
    // -1.
    return ok && to > from ? value : -1;
}

// What a key names: a world (w only), a category (w and c) or a section (all three).
enum class Level { None, World, Category, Section };

// A section number without a category, or a category without a world, names nothing.
Level levelOf(int32_t w, int32_t c, int32_t s)
{
    if (w < 0)
        return Level::None;
    if (c < 0)
        return s < 0 ? Level::World : Level::None;
    return s < 0 ? Level::Category : Level::Section;
}

// Images 1 and 2 are a folder closed and open (the open one while selected), 3 a page.
QIcon treeIcon(int16_t image, int16_t selectedImage)
{
    QStyle* style = QApplication::style();
    auto pixmap = [style](int16_t n) {
        const QStyle::StandardPixmap kind = n == 3 ? QStyle::SP_FileIcon
            : n == 2                               ? QStyle::SP_DirOpenIcon
                                                   : QStyle::SP_DirClosedIcon;
        return style->standardIcon(kind).pixmap(16, 16);
    };
    QIcon icon;
    // A number of 0 or less adds no pixmap for that state; any number other than 2 or 3 draws the
    // closed folder.
    if (image > 0)
        icon.addPixmap(pixmap(image), QIcon::Normal);
    if (selectedImage > 0)
        icon.addPixmap(pixmap(selectedImage), QIcon::Selected);
    return icon;
}

} // namespace

FrmSectionGroups::FrmSectionGroups(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmSectionGroups");
    setWindowTitle("Edit Sections");
    auto* layout = new QHBoxLayout(this);
    TreeSections = new QTreeWidget(this);
    TreeSections->setObjectName("TreeSections");
    TreeSections->setHeaderHidden(true);
    TreeSections->setIconSize(QSize(16, 16));
    TreeSections->setMinimumSize(229, 253);
    layout->addWidget(TreeSections, 1);
    auto* buttons = new QVBoxLayout;
    CmdAddGroup = dialog_frame::button(this, "CmdAddGroup", "Add &Group", false);
    CmdAddCategory = dialog_frame::button(this, "CmdAddCategory", "Add &Category", false);
    CmdRemove = dialog_frame::button(this, "CmdRemove", "&Remove", false);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    for (QPushButton* b : { CmdAddGroup, CmdAddCategory, CmdRemove })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CmdOK);
    layout->addLayout(buttons);
    dialog_frame::fixSize(this);
    connect(CmdAddGroup, &QPushButton::clicked, this, [this] { CmdAddGroup_Click(); });
    connect(CmdAddCategory, &QPushButton::clicked, this, [this] { CmdAddCategory_Click(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { CmdRemove_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    // itemChanged fires for any text change, including the program's own, which is why every
    // programmatic setText is made under a QSignalBlocker.
    connect(TreeSections, &QTreeWidget::itemChanged, this,
        [this](QTreeWidgetItem* item) { TreeSections_AfterLabelEdit(item); });
    Form_Load();
}

void FrmSectionGroups::Show(QWidget* parent)
{
    // Does nothing while an operation runs, so the library is never edited during one.
    if (ui::OperationRunning())
        return;
    FrmSectionGroups dialog(parent);
    dialog.exec();
}

// Reads from just after the key's first character up to 'c'; "w3c1s2" gives 3.
int32_t FrmSectionGroups::GetWorld(const QString& Key) { return keyPart(Key, 1, "c"); }

int32_t FrmSectionGroups::GetCategory(const QString& Key)
{
    // The first 'c' starts the category; "w3c1s2" gives 1, and "w3" gives -1.
    const qsizetype c = Key.indexOf(QLatin1Char('c'));
    return c < 0 ? -1 : keyPart(Key, c + 1, "s");
}

int32_t FrmSectionGroups::GetSection(const QString& Key)
{
    const qsizetype s = Key.indexOf(QLatin1Char('s'));
    // Reads up to the end, so "w3c1s2" gives 2.
    return s < 0 ? -1 : keyPart(Key, s + 1, "");
}

QString FrmSectionGroups::keyOf(const QTreeWidgetItem* item)
{
    // A null item gives the empty key, all of whose parts are -1, so it names nothing.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem* FrmSectionGroups::node(const QString& key) const
{
    // Walks every node in the tree and returns the first with that key.
    for (QTreeWidgetItemIterator it(TreeSections); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem* FrmSectionGroups::addNode(QTreeWidgetItem* parent, const QString& key,
    const QString& text, int16_t image, int16_t selectedImage)
{
    // Blocked so that setting the text here is not taken as a rename.
    const QSignalBlocker quiet(TreeSections);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeSections);
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    // Kept so that a refused rename can put this text back.
    item->setData(0, ShownRole, text);
    item->setIcon(0, treeIcon(image, selectedImage));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void FrmSectionGroups::Form_Load()
{
    // Built before the dialog is first shown, so it opens painted and filled.
    ui::BusyPointer busy;
    SectionTree tree;
    SectionLibrary.CreateTree(tree);
    TreeSections->clear();
    // Parents come before their children, so each one is at hand when its children come.
    QHash<QString, QTreeWidgetItem*> made;
    for (const SectionTreeNode& n : tree) {
        const QString key = QString::fromStdString(n.Key);
        // A parent key not in made gives null, so that node goes at the top level, as a world
        // should.
        made.insert(key,
            addNode(made.value(QString::fromStdString(n.Parent)), key, text::fromCp1252(n.Text),
                n.Image, n.SelectedImage));
    }
}

void FrmSectionGroups::startEditing(QTreeWidgetItem* item)
{
    TreeSections->scrollToItem(item);
    TreeSections->setCurrentItem(item);
    // Opens the label editor at once, so the new "Untitled" name can be typed over.
    TreeSections->editItem(item);
}

void FrmSectionGroups::CmdAddGroup_Click()
{
    const int32_t w = SectionLibrary.AddWorld("Untitled");
    // A negative number means the library added no world, so no node is made.
    if (w < 0)
        return;
    startEditing(addNode(nullptr, QStringLiteral("w%1").arg(w), "Untitled", 1, 2));
}

void FrmSectionGroups::CmdAddCategory_Click()
{
    // The world comes from the selected node's key, so a selected category or section adds the new
    // category to its world; with nothing selected, nothing is added.
    const int32_t w = GetWorld(keyOf(TreeSections->currentItem()));
    if (w < 0)
        return;
    const int32_t c = SectionLibrary.AddCategory("Untitled", w);
    QTreeWidgetItem* world = node(QStringLiteral("w%1").arg(w));
    // No node is made when the library refused the category or the world's node cannot be found.
    if (c < 0 || !world)
        return;
    startEditing(addNode(world, QStringLiteral("w%1c%2").arg(w).arg(c), "Untitled", 1, 2));
}

void FrmSectionGroups::CmdRemove_Click()
{
    QTreeWidgetItem* item = TreeSections->currentItem();
    if (!item)
        return;
    const QString key = keyOf(item);
    const int32_t w = GetWorld(key), c = GetCategory(key), s = GetSection(key);
    // The library is told according to the key's level; at Level::None only the tree node goes.
    switch (levelOf(w, c, s)) {
    case Level::World:
        SectionLibrary.RemoveWorld(w);
        break;
    case Level::Category:
        SectionLibrary.RemoveCategory(w, c);
        break;
    case Level::Section:
        SectionLibrary.RemoveSection(w, c, s);
        break;
    case Level::None:
        break;
    }
    // Deleting the item also deletes its child nodes.
    delete item;
}

void FrmSectionGroups::TreeSections_AfterLabelEdit(QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    const int32_t w = GetWorld(key), c = GetCategory(key), s = GetSection(key);
    if (levelOf(w, c, s) == Level::None)
        return;
    QString typed = item->text(0);
    // The name is checked against the library at the node's own level.
    std::optional<QString> problem = sectionNameProblem(SectionLibrary, w, c, s, typed);
    // A section stays a section file, which the next start reads back; the name with its
    // extension must be free too.
    if (!problem && levelOf(w, c, s) == Level::Section && sectionFileName(typed) != typed) {
        // For example, a typed name whose section file name differs is checked again in that form,
        // and that form is shown and stored.
        typed = sectionFileName(typed);
        problem = sectionNameProblem(SectionLibrary, w, c, s, typed);
    }
    // The library keeps names in Cp1252, so the typed text is converted first.
    const std::string name = text::toCp1252(typed);
    if (problem) {
        const QSignalBlocker quiet(TreeSections);
        // Puts back the last accepted label under a blocker, so this handler does not run again
        // for it.
        item->setText(0, item->data(0, ShownRole).toString());
        // Told once the edit has closed: a box inside the edit's end would take its focus.
        QTimer::singleShot(0, this, [text = *problem] {
            ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Edit Sections"));
        });
        return;
    }
    {
        // Blocked so that writing the final name does not re-enter this handler; ShownRole then
        // becomes the new fallback.
        const QSignalBlocker quiet(TreeSections);
        item->setText(0, typed);
        item->setData(0, ShownRole, typed);
    }
    switch (levelOf(w, c, s)) {
    case Level::World:
        SectionLibrary.RenameWorld(w, name);
        break;
    case Level::Category:
        SectionLibrary.RenameCategory(w, c, name);
        break;
    case Level::Section:
        SectionLibrary.RenameSection(w, c, s, name);
        break;
    case Level::None:
        break;
    }
}

void FrmSectionGroups::CmdOK_Click() { accept(); }

void FrmSectionGroups::done(int result)
{
    // OK, Escape and the close box all end here; the flag keeps Form_Unload to one run even if
    // done is reached twice.
    if (!mUnloaded) {
        mUnloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void FrmSectionGroups::Form_Unload()
{
    // SelectedSection becomes a new empty classSection, and the library's tabs are rebuilt after
    // the edits.
    SelectedSection = std::make_shared<classSection>();
    SectionLibrary.CreateTabs();
}
