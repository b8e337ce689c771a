// Number boxes of the dialogs: a text box paired with an up-down control holding an integer.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QRegularExpressionValidator;
class QToolButton;

// The number a box's text begins with, read as the platform reads numbers from text (0 when the
// text does not begin with one).
double boxNumber(const QString& text);
// The value an up-down takes from a text: below min it is min, above max it is max, otherwise
// the number rounded to the nearest integer, a half to the even neighbour.
int32_t clampedBoxNumber(const QString& text, int32_t min, int32_t max);
// The number a text holds when the whole of it (blanks around it aside) reads as one, by the
// user's conventions or the plain ones; nothing otherwise.
std::optional<double> wholeNumber(const QString& text);

// An up-down control: an integer within its range, stepped by one by its two arrows. Every
// change of the value raises Change, and every press of an arrow Stepped with its step (1 or
// -1), also at an end of the range; a value set from code is clamped into the range. An owner
// that steps from a value of its own leaves the arrows to raise Stepped alone.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    UpDown(int32_t min, int32_t max, QWidget* parent = nullptr);

    int32_t value() const { return mValue; }
    void setValue(int32_t value);
    int32_t minimum() const { return mMin; }
    int32_t maximum() const { return mMax; }
    // The arrows no longer change the value; their owner does, on Stepped.
    void leaveStepsToOwner() { mOwnerSteps = true; }

signals:
    void Change(int32_t value);
    void Stepped(int32_t step);

private:
    QToolButton* arrow(Qt::ArrowType type, int32_t step);

    int32_t mMin;
    int32_t mMax;
    int32_t mValue;
    bool mOwnerSteps = false;
};

// A text box with its up-down beside it. When the box loses the focus, or clamp() runs, the
// box's number is clamped into the up-down's range and becomes its value; every change of the
// value is written back into the box, and so are a clamp that leaves the value where it was and
// a step, so the box shows what the up-down holds. Only what load() showed stays as shown until
// the box is typed into or stepped: a blank, or a fraction in a box that shows fractions. A box
// that shows fractions keeps one typed within the range, and its arrows step by one from the
// number it shows (0.4 up is 1.4); its up-down holds that number rounded.
class NumberBox : public QWidget
{
    Q_OBJECT

public:
    NumberBox(const QString& boxName, const QString& upDownName, int32_t min, int32_t max,
        QWidget* parent = nullptr);

    QLineEdit* box() const { return mBox; }
    UpDown* upDown() const { return mUpDown; }
    int32_t value() const;
    void setValue(int32_t value);
    // The box's text, as typed or loaded; no clamp.
    QString text() const;
    void setText(const QString& text);
    // Clamps the box's number into the range, sets the up-down and rewrites the box; a box that
    // shows what load() showed is left alone.
    void clamp();
    // Shows a stored value: its number clamped into the range, or, for a blank value, an empty
    // box that stays so until the user types into it or steps it.
    void load(const QString& stored);
    // The box shows a number within the range with its fraction, as loaded, typed or stepped
    // (".4" as "0.4"); the up-down holds it rounded. A digits-only box then takes one decimal
    // point too.
    void showFractions();
    // The box shows something other than what load() showed, or was never loaded: its value is
    // the user's, not the stored one. A box typed or stepped back to what it showed stands for
    // the stored value.
    bool changedSinceLoad() const;
    // Enter in the box clamps it as leaving the box does: for a box with no dialog around it,
    // where Enter presses no default button.
    void clampOnEnter();
    // Keys other than the digits and Backspace, and one decimal point in a box that shows
    // fractions, are refused (a paste of anything else too).
    void setDigitsOnly();
    // The box shows the value followed by suffix and cannot be typed into.
    void setReadOnlySuffix(const QString& suffix);

signals:
    // The up-down's value changed (by its arrows, a clamp or code).
    void Change(int32_t value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeBox();
    void setDigitsValidator();
    // A box that shows fractions: the number it shows, stepped by step within the range.
    void stepShown(int32_t step);
    // Shows v, within the range, as its shortest decimal text; the up-down takes it rounded.
    void showFraction(double v);

    QLineEdit* mBox;
    UpDown* mUpDown;
    QString mSuffix;
    bool mFractions = false;
    bool mDigitsOnly = false;
    QRegularExpressionValidator* mValidator = nullptr;
    // What load() showed; nothing before it ran.
    std::optional<QString> mLoadedText;
};
