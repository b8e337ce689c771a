// The About box: the program's name and version, its credits and two links.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Modal; made when it opens and destroyed when it closes. The links' addresses come from the
// settings group "Links" ("HomePage", and "Email" for the mail address); a link without an
// address is shown disabled.
class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // Opens the box and waits until OK closes it.
    static void Show(QWidget* parent);

    void BtnOK_Click(int Index);
    void LblHomePage_Click();
    void LblEmail_Click();

    QLabel* Image1;
    QLabel* Label6;
    QLabel* Label7;
    QPlainTextEdit* TxtInfo;
    QLabel* LblHomePage;
    QLabel* LblEmail;
    QPushButton* BtnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* link(const char* name, const QString& caption, bool enabled);
};
