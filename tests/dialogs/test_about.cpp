// The About box: its texts, its two links and their addresses from the settings.
#include "dialogs/FrmAbout.h"
#include "support/program_test.h"
#include "modal_dialog.h"
#include "platform/ui/settings.h"
#include "platform/version.h"
#include "support/scripted_ui.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Sends a press and then a release at (2, 2) straight to the widget. sendEvent delivers both
// synchronously, so the click works without a real pointer or the label being on screen.
void clickOn(QWidget* label)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
}

} // namespace

using AboutBox = ProgramTest;

TEST_F(AboutBox, ItsLinksOpenTheStoredAddressesAndLeaveItOpen)
{
    // ScriptedUi collects the addresses the links open, and openedUrls reads them back.
    ScriptedUi user;
    // The links are stored before the box is made. The next test shows the box decides at
    // construction whether each link is enabled.
    ui::SaveSetting("Links", "HomePage", "https://maps.example.org/");
    ui::SaveSetting("Links", "Email", "maker@example.org");
    EXPECT_TRUE(whileModal<FrmAbout>([] { FrmAbout::Show(nullptr); },
        [](FrmAbout& box) {
            EXPECT_EQ(box.windowTitle(), "About Map Quorvane");
            EXPECT_TRUE(box.isModal());
            EXPECT_EQ(box.Label6->text(), QStringLiteral("Quorvane %1").arg(QuorvaneVersion))
                << "the version the archives are made with";
            EXPECT_TRUE(box.Label6->font().bold());
            EXPECT_TRUE(box.TxtInfo->isReadOnly());
            EXPECT_FALSE(box.TxtInfo->toPlainText().isEmpty());
            EXPECT_FALSE(box.Image1->pixmap().isNull());
            clickOn(box.LblHomePage);
            clickOn(box.LblEmail);
            EXPECT_TRUE(box.isVisible()) << "the links leave the box open";
            box.findChild<QPushButton*>("BtnOK_1")->click();
        }));
    // The home page address is opened as stored, while the e-mail address gets a mailto: prefix.
    EXPECT_EQ(user.openedUrls(),
        (QStringList { "https://maps.example.org/", "mailto:maker@example.org" }));
    // Removes the stored links so the settings do not carry into later tests.
    ui::DeleteSetting("Links", "HomePage");
    ui::DeleteSetting("Links", "Email");
}

TEST_F(AboutBox, ALinkWithoutAnAddressIsDisabled)
{
    ScriptedUi user;
    ui::DeleteSetting("Links", "HomePage");
    // An address of only a space counts as no address, just like a missing setting.
    ui::SaveSetting("Links", "Email", " ");
    FrmAbout box;
    EXPECT_FALSE(box.LblHomePage->isEnabled());
    EXPECT_FALSE(box.LblEmail->isEnabled());
    // Calling the click handlers directly, past the disabled labels, still opens nothing.
    box.LblHomePage_Click();
    box.LblEmail_Click();
    EXPECT_TRUE(user.openedUrls().isEmpty());
    ui::DeleteSetting("Links", "Email");
}
