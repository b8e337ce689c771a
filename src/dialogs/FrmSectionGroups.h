// The Edit Sections dialog: the section library as a tree of worlds, categories and sections,
// to add, remove and rename them.
#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Modal. Every change goes into the library at once; closing clears the section palette's
// choice and rebuilds its tabs from the edited library.
class FrmSectionGroups : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSectionGroups(QWidget* parent = nullptr);

    // Opens the dialog and waits until it is closed; refused while a long operation runs.
    static void Show(QWidget* parent);

    // The slot numbers a node key names ("w2c1s14": 2, 1, 14); -1 for a part the key lacks.
    static int32_t GetWorld(const QString& Key);
    static int32_t GetCategory(const QString& Key);
    static int32_t GetSection(const QString& Key);

    void Form_Load();
    void CmdAddGroup_Click();
    void CmdAddCategory_Click();
    void CmdRemove_Click();
    void CmdOK_Click();
    // The label of item was edited: its item is renamed, or the name is refused and the label
    // goes back.
    void TreeSections_AfterLabelEdit(QTreeWidgetItem* item);
    void Form_Unload();

    // The node of that key; null when there is none.
    QTreeWidgetItem* node(const QString& key) const;
    static QString keyOf(const QTreeWidgetItem* item);

    QTreeWidget* TreeSections;
    QPushButton* CmdAddGroup;
    QPushButton* CmdAddCategory;
    QPushButton* CmdRemove;
    QPushButton* CmdOK;

protected:
    void done(int result) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
        int16_t image, int16_t selectedImage);
    void startEditing(QTreeWidgetItem* item);

    bool mUnloaded = false;
};
