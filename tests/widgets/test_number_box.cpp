// The number boxes of the dialogs: the number a box's text reads as, clamped into the up-down's
// range; the up-down's arrows; a box left, loaded with a stored value or a blank, read-only with
// a suffix, or taking digits only.
#include "support/program_test.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <vector>

namespace {

using NumberBoxText = ProgramTest;

// A number box in a shown window beside a second box, so that the focus can leave it.
class NumberBoxInWindow : public ProgramTest
{
protected:
    QWidget window;
    NumberBox* box = new NumberBox("TxtValue", "ScrollValue", 1, 255);
    QLineEdit* other = new QLineEdit;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Types text into the empty box, as the user does, and moves the focus on to the other box.
    void typeAndLeave(const QString& text)
    {
        box->box()->setFocus();
        box->box()->selectAll();
        QTest::keyClick(box->box(), Qt::Key_Backspace);
        QTest::keyClicks(box->box(), text);
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
    }

    // The up-down's arrow that steps by step.
    QToolButton* arrow(int step) const
    {
        const auto arrows = box->upDown()->findChildren<QToolButton*>();
        for (QToolButton* button : arrows) {
            if (button->arrowType() == (step > 0 ? Qt::UpArrow : Qt::DownArrow))
                return button;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(NumberBoxText, ATextIsClampedBeforeItIsRoundedHalvesToEven)
{
    struct Case
    {
        const char* text;
        int32_t value;
    } cases[] = {
        { "12", 12 },
        { "  42abc", 42 }, // the leading number, blanks before it skipped
        { "2.5", 2 }, // halves go to the even neighbour
        { "3.5", 4 },
        { "254.5", 254 },
        { "255.5", 255 }, // above the maximum before rounding: the maximum
        { "0.5", 1 }, // below the minimum before rounding: the minimum
        { "abc", 1 }, // no number reads as 0, below the minimum
        { "", 1 },
        { "-7", 1 },
        { "1e3", 255 },
        { "1e400", 255 }, // an infinity is beyond either end too
        { "-1e400", 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampedBoxNumber(c.text, 1, 255), c.value) << c.text;
    EXPECT_EQ(clampedBoxNumber("-2147483648", std::numeric_limits<int32_t>::min(), 0),
        std::numeric_limits<int32_t>::min());
}

TEST_F(NumberBoxText, AWholeNumberIsTheWholeTextOrNothing)
{
    EXPECT_EQ(wholeNumber(" 12.5 "), 12.5);
    EXPECT_EQ(wholeNumber("-3"), -3.0);
    for (const char* text : { "", " ", "12abc", "1 2", "abc" })
        EXPECT_EQ(wholeNumber(text), std::nullopt) << '"' << text << '"';
}

TEST_F(NumberBoxInWindow, TheArrowsStepTheValueWithinItsRangeAndTheBoxFollows)
{
    box->setValue(254);
    QSignalSpy changes(box, &NumberBox::Change);
    ASSERT_NE(arrow(1), nullptr);
    ASSERT_NE(arrow(-1), nullptr);
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->value(), 255);
    EXPECT_EQ(box->text(), "255");
    // At the top the arrow changes nothing and raises nothing.
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->value(), 255);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toInt(), 255);
    QTest::mouseClick(arrow(-1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "254");
    // A value set from code is clamped into the range.
    box->setValue(-40);
    EXPECT_EQ(box->value(), 1);
    EXPECT_EQ(box->text(), "1");
    box->setValue(1000);
    EXPECT_EQ(box->text(), "255");
}

TEST_F(NumberBoxInWindow, LeavingTheBoxClampsWhatWasTypedAndShowsTheValue)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    } cases[] = { { "40", "40" }, { "300", "255" }, { "0", "1" }, { "12.5", "12" }, { "7abc", "7" },
        { "", "1" } };
    for (const Case& c : cases) {
        typeAndLeave(c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_EQ(box->value(), box->text().toInt()) << c.typed;
    }
    // A clamp that leaves the value where it was still rewrites the box.
    box->setValue(255);
    typeAndLeave("900");
    EXPECT_EQ(box->text(), "255");
}

TEST_F(NumberBoxInWindow, ALoadedBlankStaysBlankUntilTheUserTypesOrSteps)
{
    box->setValue(30);
    box->load("");
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->changedSinceLoad());
    // Leaving it untouched keeps the blank: it stands for no value.
    box->box()->setFocus();
    other->setFocus();
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->changedSinceLoad());

    typeAndLeave("9");
    EXPECT_EQ(box->text(), "9");
    EXPECT_TRUE(box->changedSinceLoad());

    box->load("  ");
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "10");
    EXPECT_TRUE(box->changedSinceLoad());
}

TEST_F(NumberBoxInWindow, AStoredValueIsShownClampedAndIsTheUsersOnlyOnceChanged)
{
    box->load("300");
    EXPECT_EQ(box->text(), "255");
    EXPECT_EQ(box->value(), 255);
    EXPECT_FALSE(box->changedSinceLoad()) << "the clamp is what load showed";
    // Entered and left untouched, the box is still as loaded.
    box->box()->setFocus();
    other->setFocus();
    EXPECT_FALSE(box->changedSinceLoad());
    typeAndLeave("200");
    EXPECT_TRUE(box->changedSinceLoad());
    box->load("12.5");
    EXPECT_EQ(box->text(), "12");
    EXPECT_FALSE(box->changedSinceLoad());
}

TEST_F(NumberBoxInWindow, ABoxBroughtBackToWhatItShowedStandsForTheStoredValue)
{
    box->load("200");
    QTest::mouseClick(arrow(-1), Qt::LeftButton);
    EXPECT_TRUE(box->changedSinceLoad());
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "200");
    EXPECT_FALSE(box->changedSinceLoad()) << "stepped down and back up";
    typeAndLeave("7");
    typeAndLeave("200");
    EXPECT_FALSE(box->changedSinceLoad()) << "typed back";

    // A box that shows fractions shows a number within its range as stored, and leaving it
    // keeps it; a step goes by one from the number shown, within the range.
    box->showFractions();
    const struct
    {
        const char* stored;
        const char* shown;
        int step;
        const char* stepped;
    } cases[] = { { "1.4", "1.4", -1, "1" }, { "12.5", "12.5", 1, "13.5" },
        { "1.3", "1.3", 1, "2.3" }, { "0.000000", "1", 1, "2" }, { "300.5", "255", 1, "255" },
        { "254.75", "254.75", 1, "255" } };
    for (const auto& c : cases) {
        box->load(c.stored);
        EXPECT_EQ(box->text(), c.shown) << c.stored;
        box->box()->setFocus();
        other->setFocus();
        EXPECT_EQ(box->text(), c.shown) << c.stored;
        EXPECT_FALSE(box->changedSinceLoad()) << c.stored;
        QTest::mouseClick(arrow(c.step), Qt::LeftButton);
        EXPECT_EQ(box->text(), c.stepped) << c.stored;
        EXPECT_EQ(box->changedSinceLoad(), std::string(c.stepped) != c.shown) << c.stored;
    }
    // Stepped there and back, the decimals shown come back (not 1.2999999999999998), and so
    // does the stored value.
    box->load("1.3");
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    QTest::mouseClick(arrow(-1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "1.3");
    EXPECT_EQ(box->value(), 1);
    EXPECT_FALSE(box->changedSinceLoad());
}

TEST_F(NumberBoxInWindow, ABoxThatShowsFractionsKeepsOneTypedAndStepsFromIt)
{
    box->setDigitsOnly();
    box->showFractions();
    box->load("40");
    const struct
    {
        const char* typed;
        const char* shown;
        int32_t value;
    } cases[] = { { "2.25", "2.25", 2 }, { "12.50", "12.5", 12 }, { "7.", "7", 7 },
        { "254.5", "254.5", 254 }, { "255.5", "255", 255 }, { ".5", "1", 1 },
        { "1.2.3", "1.23", 1 } };
    for (const auto& c : cases) {
        typeAndLeave(c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_EQ(box->value(), c.value) << c.typed;
    }
    // A fraction typed and stepped before the box is left steps from what it shows.
    box->box()->setFocus();
    box->box()->selectAll();
    QTest::keyClicks(box->box(), "3.75");
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "4.75");
    EXPECT_EQ(box->value(), 5);
    // A whole number typed back is the stored one.
    typeAndLeave("40");
    EXPECT_FALSE(box->changedSinceLoad());
}

TEST_F(NumberBoxInWindow, ADigitsOnlyBoxRefusesOtherKeysAndASuffixBoxIsReadOnly)
{
    box->setDigitsOnly();
    box->box()->setFocus();
    box->box()->clear();
    QTest::keyClicks(box->box(), "1a-2.3");
    EXPECT_EQ(box->text(), "123");

    box->setValue(64);
    box->setReadOnlySuffix(" kb");
    EXPECT_EQ(box->text(), "64 kb");
    EXPECT_TRUE(box->box()->isReadOnly());
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    EXPECT_EQ(box->text(), "65 kb");
    // Leaving it does not read " kb" as a number to clamp.
    box->box()->setFocus();
    other->setFocus();
    EXPECT_EQ(box->text(), "65 kb");
    EXPECT_EQ(box->value(), 65);
}
