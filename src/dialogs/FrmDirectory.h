// The folder picker: one folder chosen from the drives and their folders, or a new one made.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The picker's result: the chosen folder ending in "/", or empty when it was cancelled.
extern QString SelectedDirectory;

// Modal, without a close box: it is left through OK or Cancel (Escape cancels too). Made when it
// opens and destroyed when it closes.
class FrmDirectory : public QDialog
{
    Q_OBJECT

public:
    explicit FrmDirectory(QWidget* parent = nullptr);

    // Opens the picker and waits; the result is left in SelectedDirectory.
    static void Show(QWidget* parent);

    void Form_Load();
    void Drive_Change();
    void Dir_Change();
    // The folder list shows the folders of path; LblPath follows.
    void setFolder(const QString& path);
    QString folder() const { return mPath; }
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdMakeDir_Click();

    QLabel* LblPath;
    QListWidget* Dir;
    QComboBox* Drive;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;
    QPushButton* CmdMakeDir;

    // The item of the folder list that goes up one folder.
    static constexpr const char* UpItem = "..";

public slots:
    void reject() override;

private:
    void fillDrives();
    void openItem(QListWidgetItem* item);

    QString mPath;
};
