// The Feature Filters dialog: the height range and padding of feature spraying and filling.
#pragma once

#include <QDialog>

class NumberBox;
class QLineEdit;
class QPushButton;

// Modal; made when it opens and destroyed when it closes, so every opening starts from
// FeatureFill and the current map's sea level. FeatureFill changes only on OK.
class FrmFeatureFill : public QDialog
{
    Q_OBJECT

public:
    explicit FrmFeatureFill(QWidget* parent = nullptr);

    // Opens the dialog and waits; true when OK stored the values.
    static bool Show(QWidget* parent);

    void Form_Load();
    void CmdOK_Click();
    void CmdCancel_Click();

    NumberBox* MinHeight;
    NumberBox* MaxHeight;
    NumberBox* Padding;
    QLineEdit* TxtSealevel;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
