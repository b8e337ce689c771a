// The About box: the program's name and version, its credits and two links.
#include "dialogs/FrmAbout.h"

#include "dialogs/dialog_frame.h"
#include "dialogs/web_links.h"
#include "platform/ui/ui.h"
#include "platform/version.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The credits TxtInfo shows read-only; its lines are separated by \r\n.
const char* const Credits
    = "Quorvane is a map editor for Total Annihilation and its expansion. It opens, edits and "
      "saves the game's own maps, archives, sections and features.\r\n"
      "\r\n"
      "Written by the Quorvane developers.\r\n"
      "\r\n"
      "Thanks to:\r\n"
      "- the map makers who tried the editor and sent maps, sections and bug reports;\r\n"
      "- everyone who worked out the game's file formats and shared what they found;\r\n"
      "- the makers and publisher of Total Annihilation, for the game and its world.\r\n";

// The mail address the About box offers.
constexpr ui::TextSetting Email { "Links", "Email" };

} // namespace

// Builds every widget first, then lays them out on one grid and fixes the dialog's size; the links
// get their enabled state from the addresses the settings hold when the box is made.
FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmAbout");
    setWindowTitle("About Map Quorvane");
    auto* layout = new QGridLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // Without an application window icon the style's standard computer icon is shown instead, both
    // at 16 by 16, so the picture cell is never empty.
    Image1->setPixmap(QApplication::windowIcon().isNull()
            ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16)
            : QApplication::windowIcon().pixmap(16, 16));
    Label6 = new QLabel(QStringLiteral("Quorvane %1").arg(QuorvaneVersion), this);
    Label6->setObjectName("Label6");
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    Label7 = new QLabel("A map editor for Total Annihilation", this);
    Label7->setObjectName("Label7");
    TxtInfo = new QPlainTextEdit(Credits, this);
    TxtInfo->setObjectName("TxtInfo");
    TxtInfo->setReadOnly(true);
    TxtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text's background takes the dialog's button colour, so the read-only credits look like
    // part of the dialog rather than an edit box.
    QPalette face = TxtInfo->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    TxtInfo->setPalette(face);
    TxtInfo->setMinimumSize(360, 160);
    LblHomePage = link(
        "LblHomePage", "Ostrel Map Design", !web_links::address(web_links::HomePage).isEmpty());
    const QString mail = web_links::address(Email);
    // With a mail address set, the label shows the address itself; without one it reads "E-mail"
    // and is disabled.
    LblEmail = link("LblEmail", mail.isEmpty() ? QString("E-mail") : mail, !mail.isEmpty());
    BtnOK = dialog_frame::button(this, "BtnOK_1", "OK", true);
    // The index passed to BtnOK_Click is not used.
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOK_Click(1); });

    // The icon spans the two rows of the name and the subtitle; the credits, the links and the
    // button row span both columns, and column 1 takes the spare width.
    layout->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Label6, 0, 1);
    layout->addWidget(Label7, 1, 1);
    layout->addWidget(TxtInfo, 2, 0, 1, 2);
    layout->addWidget(LblHomePage, 3, 0, 1, 2);
    layout->addWidget(LblEmail, 4, 0, 1, 2);
    layout->addLayout(dialog_frame::buttonRow({ BtnOK }), 5, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    dialog_frame::fixSize(this);
}

// Makes a label that looks like a link when enabled (underlined, blue, hand cursor). The event
// filter is installed on each label, enabled or not, and routes its clicks to the handlers.
QLabel* FrmAbout::link(const char* name, const QString& caption, bool enabled)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setEnabled(enabled);
    if (enabled) {
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        QPalette blue = label->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(blue);
        label->setCursor(Qt::PointingHandCursor);
    }
    label->installEventFilter(this);
    return label;
}

// The box lives on the stack: exec blocks until it closes, and it is destroyed on return.
void FrmAbout::Show(QWidget* parent)
{
    FrmAbout box(parent);
    box.exec();
}

// A click counts when the left button is released over a link label. The event is still handed to
// QDialog::eventFilter, so the filter does not consume it.
bool FrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LblHomePage)
            LblHomePage_Click();
        else if (watched == LblEmail)
            LblEmail_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void FrmAbout::BtnOK_Click(int) { accept(); }

void FrmAbout::LblHomePage_Click() { web_links::open(web_links::HomePage); }

// An address without the scheme gets "mailto:" put in front of it; one that already starts with
// it, in any case, is opened as it is. No address means nothing opens.
void FrmAbout::LblEmail_Click()
{
    const QString address = web_links::address(Email);
    if (address.isEmpty())
        return;
    ui::OpenUrl(address.startsWith("mailto:", Qt::CaseInsensitive) ? address : "mailto:" + address);
}
