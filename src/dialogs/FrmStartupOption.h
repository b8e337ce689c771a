// The start-up choice, asked when the program is started with a file: open it at once (quick
// load) or after building the libraries.
#pragma once

#include <QDialog>

class QRadioButton;
class QPushButton;

class FrmStartupOption : public QDialog
{
    Q_OBJECT

public:
    explicit FrmStartupOption(QWidget* parent = nullptr);

    // Shows the choice modally; true for quick load, also when it is closed with its close box.
    static bool Ask(QWidget* parent);

    bool QuickLoad = true;

private:
    void CmdOK_Click();

    QRadioButton* optQuickLoad;
    QRadioButton* optCompleteLoad;
    QPushButton* CmdOK;
};
