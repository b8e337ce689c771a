// The options dialog: what is loaded at start-up, keeping feature images, extra game folders.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class TabStrip;

// Modal; made afresh from TADirectories and the settings at each opening. OK writes the two
// start-up keys and the folder list; Cancel and the close box change nothing.
class FrmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit FrmOptions(QWidget* parent = nullptr);

    // Opens the dialog and waits; true when OK applied the options.
    static bool Show(QWidget* parent);

    void Form_Load();
    void CmdAdd_Click();
    void CmdRemove_Click();
    void CmdOK_Click();
    void CmdCancel_Click();

    TabStrip* TabOptions;
    QWidget* PicStartup;
    QCheckBox* ChkSections;
    QCheckBox* ChkFeatures;
    QCheckBox* ChkRetainFeatures;
    QListWidget* LstLocations;
    QPushButton* CmdAdd;
    QPushButton* CmdRemove;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
