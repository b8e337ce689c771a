// Number boxes of the dialogs: a text box paired with an up-down control holding an integer.
#include "widgets/number_box.h"

#include "platform/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// QLocale::FloatingPointShortest with 'f' gives the fewest digits that read back as the same
// double, so 0.4 shows as "0.4" and 3.0 as "3", never with a trailing binary tail.
QString shortestText(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

// The digits after the decimal point of v's shortest text.
int decimalsOf(double v)
{
    const QString text = shortestText(v);
    const qsizetype point = text.indexOf('.');
    // For "12.25" the point is at index 2 and the size is 5, so 5 - 2 - 1 = 2 decimals; "3" has no
    // point and gives 0.
    return point < 0 ? 0 : int(text.size() - point - 1);
}

} // namespace

double boxNumber(const QString& text) { return text::leadingNumber(text::toCp1252(text)); }

int32_t clampedBoxNumber(const QString& text, int32_t min, int32_t max)
{
    // Compared before rounding: 255.5 is above 255 and stays 255.
    const double v = boxNumber(text);
    // The range is checked on the double, so a number too large for int32_t is never converted.
    if (v < min)
        return min;
    if (v > max)
        return max;
    return int32_t(text::roundHalfEven(v));
}

std::optional<double> wholeNumber(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // The user's locale is tried first, then the C locale, so a dot-decimal text still reads where
    // the locale writes decimals otherwise.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// mMax is raised to min when given below it, so the range is never empty and std::clamp in
// setValue keeps its rule that low is not above high.
UpDown::UpDown(int32_t min, int32_t max, QWidget* parent)
    : QWidget(parent)
    , mMin(min)
    , mMax(std::max(min, max))
    , mValue(min)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(arrow(Qt::UpArrow, 1));
    layout->addWidget(arrow(Qt::DownArrow, -1));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QToolButton* UpDown::arrow(Qt::ArrowType type, int32_t step)
{
    auto* button = new QToolButton(this);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    // The arrows leave the focus in the box they serve.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(17, 12);
    // Stepped follows any Change, so an owner that rewrites its box on Stepped sees the new value;
    // at an end of the range setValue changes nothing, but Stepped still fires.
    connect(button, &QToolButton::clicked, this, [this, step] {
        if (!mOwnerSteps)
            setValue(mValue + step);
        emit Stepped(step);
    });
    return button;
}

void UpDown::setValue(int32_t value)
{
    const int32_t v = std::clamp(value, mMin, mMax);
    // An unchanged value raises no Change, so a caller that must rewrite its box does so itself,
    // as NumberBox::setValue and the Stepped handler do.
    if (v == mValue)
        return;
    mValue = v;
    emit Change(mValue);
}

NumberBox::NumberBox(
    const QString& boxName, const QString& upDownName, int32_t min, int32_t max, QWidget* parent)
    : QWidget(parent)
    , mBox(new QLineEdit(this))
    , mUpDown(new UpDown(min, max, this))
{
    mBox->setObjectName(boxName);
    mUpDown->setObjectName(upDownName);
    // Focus leaving the box reaches eventFilter, which clamps it.
    mBox->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(mBox, 1);
    layout->addWidget(mUpDown);
    connect(mUpDown, &UpDown::Change, this, [this](int32_t v) {
        writeBox();
        emit Change(v);
    });
    // A step at an end of the range changes no value, but the box then shows the end.
    connect(mUpDown, &UpDown::Stepped, this, [this](int32_t step) {
        if (mFractions)
            stepShown(step);
        else
            writeBox();
    });
}

int32_t NumberBox::value() const { return mUpDown->value(); }

void NumberBox::setValue(int32_t value)
{
    mUpDown->setValue(value);
    writeBox();
}

QString NumberBox::text() const { return mBox->text(); }

void NumberBox::setText(const QString& text) { mBox->setText(text); }

// Before load runs, mLoadedText is empty, so every text counts as changed and clamp always acts.
bool NumberBox::changedSinceLoad() const { return !mLoadedText || mBox->text() != *mLoadedText; }

void NumberBox::clamp()
{
    if (!changedSinceLoad())
        return;
    const double v = boxNumber(mBox->text());
    // Range 0 to 10 with fractions: "3.7" stays shown and the up-down takes 4; "12.5" becomes 10
    // through clampedBoxNumber and setValue rewrites the box.
    if (mFractions && v >= mUpDown->minimum() && v <= mUpDown->maximum())
        showFraction(v);
    else
        setValue(clampedBoxNumber(mBox->text(), mUpDown->minimum(), mUpDown->maximum()));
}

void NumberBox::showFractions()
{
    mFractions = true;
    mUpDown->leaveStepsToOwner();
    if (mDigitsOnly)
        setDigitsValidator();
}

void NumberBox::stepShown(int32_t step)
{
    const double low = mUpDown->minimum(), high = mUpDown->maximum();
    // Text "1.4" stepped by -1: one decimal, 1.4 - 1 rounds to "0.4", so the box shows 0.4 and the
    // up-down 0.
    const double shown = std::clamp(boxNumber(mBox->text()), low, high);
    // Kept to the decimals shown, so that 1.4 stepped down shows 0.4, not the binary sum.
    const int decimals = decimalsOf(shown);
    const double next = std::clamp(shown + step, low, high);
    showFraction(QString::number(next, 'f', decimals).toDouble());
}

void NumberBox::showFraction(double v)
{
    mUpDown->setValue(int32_t(text::roundHalfEven(v)));
    mBox->setText(shortestText(v));
}

void NumberBox::load(const QString& stored)
{
    // A blank is kept as it was, and mLoadedText records it so clamp leaves the box empty until it
    // is changed.
    if (stored.trimmed().isEmpty()) {
        mBox->setText(stored);
    } else {
        setValue(clampedBoxNumber(stored, mUpDown->minimum(), mUpDown->maximum()));
        const double v = boxNumber(stored);
        // Stored "2.5" in 0 to 10: setValue takes 2 (half to even) and writes "2", then the
        // fraction replaces it; ends of the range and whole numbers keep the written integer.
        if (mFractions && v > mUpDown->minimum() && v < mUpDown->maximum() && v != std::floor(v))
            mBox->setText(shortestText(v));
    }
    // Recorded after the box is written, so an untouched box compares equal and clamp leaves it
    // alone.
    mLoadedText = mBox->text();
}

void NumberBox::clampOnEnter()
{
    connect(mBox, &QLineEdit::returnPressed, this, &NumberBox::clamp);
}

void NumberBox::setDigitsOnly()
{
    mDigitsOnly = true;
    setDigitsValidator();
}

void NumberBox::setDigitsValidator()
{
    const QRegularExpression allowed(
        mFractions ? QStringLiteral("[0-9]*\\.?[0-9]*") : QStringLiteral("[0-9]*"));
    // When showFractions runs after setDigitsOnly, the box's one validator only changes its
    // pattern.
    if (mValidator) {
        mValidator->setRegularExpression(allowed);
        return;
    }
    mValidator = new QRegularExpressionValidator(allowed, mBox);
    mBox->setValidator(mValidator);
}

void NumberBox::setReadOnlySuffix(const QString& suffix)
{
    mSuffix = suffix;
    mBox->setReadOnly(true);
    // A read-only box takes no typing, so focus loss no longer runs clamp.
    mBox->removeEventFilter(this);
    writeBox();
}

void NumberBox::writeBox() { mBox->setText(QString::number(mUpDown->value()) + mSuffix); }

bool NumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mBox && event->type() == QEvent::FocusOut)
        clamp();
    // The base filter does not stop the event, so the line edit still handles its FocusOut.
    return QWidget::eventFilter(watched, event);
}
