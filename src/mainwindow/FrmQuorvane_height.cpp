// The height palette: brush interval and size, the sea level, the height slider for floating
// selections and pasted sections, void, set height and slope, and the checks of its boxes.
#include "mainwindow/FrmQuorvane.h"

#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/text.h"
#include "platform/ui/qt/window_units.h"
#include "platform/ui/ui.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <optional>

namespace {

constexpr int Margin = 4;
constexpr int SmallBox = 40;
constexpr int NumberBoxWidth = 58;
constexpr int SeaLevelHeight = 13;
// The slope's words stand over its two boxes, which are placed under them; the runs of spaces
// are as short as the toolbox's width asks.
constexpr const char* SlopeCaption = "Base Slope   Peak";

} // namespace

// Builds the height palette's controls on PicHeightEditing with their starting values (interval 4,
// cursor size 1, Solid chosen, Set Height and slope unchecked, slope 0 to 80), and ends by reading
// the boxes so HeightBrush starts out matching them.
void FrmQuorvane::createHeightEditing()
{
    QWidget* p = PicHeightEditing;
    LblHeightInterval = named(new QLabel("Interval", p), "LblHeightInterval");
    // The interval takes 0 to 255, so the uint8_t cast in connectHeightEditing keeps every value;
    // the cursor size takes 1 to 64, which likewise fits its int16_t.
    mInterval = new NumberBox("TxtInterval", "ScrollInterval", 0, 255, p);
    mInterval->setValue(4);
    Label3 = named(new QLabel("Cursor size", p), "Label3");
    mCursorSize = new NumberBox("TxtHeightCursorSize", "ScrollHeightCursorSize", 1, 64, p);
    mCursorSize->setValue(1);
    for (NumberBox* box : { mInterval, mCursorSize })
        box->clampOnEnter();
    // The inner box and up-down of each NumberBox are kept in the form's own fields, so
    // connectHeightEditing can connect to the up-downs' Change signal.
    TxtInterval = mInterval->box();
    ScrollInterval = mInterval->upDown();
    TxtHeightCursorSize = mCursorSize->box();
    ScrollHeightCursorSize = mCursorSize->upDown();

    Label2 = named(new QLabel("Sea level", p), "Label2");
    SliderSeaLevel = named(new Slider(Qt::Horizontal, p), "SliderSeaLevel");
    SliderSeaLevel->setRange(0, 255);
    PicSeaLevel = named(new PictureBox(p), "PicSeaLevel");
    PicSeaLevel->setBackColor(Qt::black);

    Label1 = named(new QLabel("Area editing", p), "Label1");
    LblHeight = named(new QLabel("0", p), "LblHeight");
    LblHeight->setFrameShape(QFrame::Panel);
    LblHeight->setFrameShadow(QFrame::Sunken);
    LblHeight->setAlignment(Qt::AlignCenter);
    ScrollHeight = named(new Slider(Qt::Horizontal, p), "ScrollHeight");
    // The slider starts in the Solid range 0 to 255 to match optSolid being checked;
    // optOffset_Click widens it to -255 to 255 for section offsets.
    ScrollHeight->setRange(0, 255);
    optSolid = named(new QRadioButton("Solid", p), "optSolid");
    optSolid->setChecked(true);
    optOffset = named(new QRadioButton("Offset", p), "optOffset");

    ChkVoid = named(new QCheckBox("&Void Height", p), "ChkVoid");
    ChkAbsoluteHeight = named(new QCheckBox("Set Height", p), "ChkAbsoluteHeight");
    txtAbsoluteHeight = named(new QLineEdit("0", p), "txtAbsoluteHeight");
    Label4 = named(new QLabel("Random Height", p), "Label4");
    txtRandomHeight = named(new QLineEdit("0", p), "txtRandomHeight");
    ChkSlope = named(new QCheckBox(SlopeCaption, p), "ChkSlope");
    TxtSlopeBase = named(new QLineEdit("0", p), "TxtSlopeBase");
    TxtSlopePeak = named(new QLineEdit("80", p), "TxtSlopePeak");
    Command1 = named(new QPushButton("Swap", p), "Command1");
    // Indices 1 to 6 make three pairs that layoutHeightEditing places with rule(1), rule(3) and
    // rule(5); odd indices take the Dark colour and even ones Light, so each pair is a dark line
    // with a light line one pixel under it.
    for (int i = 1; i <= 6; ++i) {
        // Pairs of a dark and a light rule, an etched line between the groups.
        const QColor colour = palette().color(i % 2 ? QPalette::Dark : QPalette::Light);
        HeightLines[size_t(i)] = new LineControl(colour, p);
        HeightLines[size_t(i)]->setObjectName(QString("HeightLine%1").arg(i));
    }
    readHeightBrush();
}

// Stacks the palette's rows from the top in pixels, using the width that layoutPalettePanels has
// just given PicHeightEditing, and advances y by each row plus a 2-pixel gap.
void FrmQuorvane::layoutHeightEditing()
{
    const int W = PicHeightEditing->width();
    // A row is at least 22 pixels, or the font's height plus 8 if that is taller.
    const int row = std::max(22, fontMetrics().height() + 8);
    const int inner = W - 2 * Margin;
    int y = Margin;
    // The label takes the left part and the control is right-aligned at the given width; with W
    // 200 the inner width is 192, so a 58-wide box sits at x 138 and its label is 132 wide
    // starting at x 4.
    auto labelled = [&](QWidget* label, QWidget* control, int width) {
        label->setGeometry(Margin, y, inner - width - 2, row);
        control->setGeometry(W - Margin - width, y, width, row);
        y += row + 2;
    };
    auto full = [&](QWidget* control, int height) {
        control->setGeometry(Margin, y, inner, height);
        y += height + 2;
    };
    // A rule uses 7 pixels in all: 2 above, the two one-pixel lines, then 5 below.
    auto rule = [&](int first) {
        y += 2;
        HeightLines[size_t(first)]->setSpan(Margin, W - 2 * Margin, y);
        HeightLines[size_t(first + 1)]->setSpan(Margin, W - 2 * Margin, y + 1);
        y += 5;
    };
    labelled(LblHeightInterval, mInterval, NumberBoxWidth);
    labelled(Label3, mCursorSize, NumberBoxWidth);
    rule(1);
    full(Label2, row);
    full(SliderSeaLevel, row);
    full(PicSeaLevel, SeaLevelHeight);
    rule(3);
    labelled(Label1, LblHeight, SmallBox);
    full(ScrollHeight, row);
    // The second radio button takes the remainder of the halving, so an odd inner width of 191
    // splits into 95 and 96 and still fills the row.
    optSolid->setGeometry(Margin, y, inner / 2, row);
    optOffset->setGeometry(Margin + inner / 2, y, inner - inner / 2, row);
    y += row + 2;
    rule(5);
    full(ChkVoid, row);
    labelled(ChkAbsoluteHeight, txtAbsoluteHeight, SmallBox);
    labelled(Label4, txtRandomHeight, SmallBox);
    full(ChkSlope, row);
    // The two boxes sit under the words of the check box's caption.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const QFontMetrics fm = ChkSlope->fontMetrics();
    const QString caption = SlopeCaption;
    const int base = Margin + indicator;
    // The Peak box is placed where the caption's "Peak" begins: the check indicator and its
    // spacing, plus the text width of everything before that word.
    const int peak
        = Margin + indicator + fm.horizontalAdvance(caption.left(caption.indexOf("Peak")));
    TxtSlopeBase->setGeometry(base, y, SmallBox, row);
    // If the caption is too narrow, the Peak box is pushed right so it always starts 2 pixels past
    // the Base box's right edge.
    TxtSlopePeak->setGeometry(std::max(peak, base + SmallBox + 2), y, SmallBox, row);
    y += row + 2;
    // The Swap button sits under the slope boxes, right-aligned, two small boxes wide and 2 pixels
    // taller than a row.
    Command1->setGeometry(W - Margin - 2 * SmallBox, y, 2 * SmallBox, row + 2);
}

void FrmQuorvane::connectHeightEditing()
{
    // The up-downs write straight into the shared tool settings; their ranges keep the casts
    // lossless.
    connect(ScrollInterval, &UpDown::Change, this, [](int32_t v) { HeightInterval = uint8_t(v); });
    connect(ScrollHeightCursorSize, &UpDown::Change, this,
        [](int32_t v) { HeightCursorSize = int16_t(v); });
    // Set Height and slope exclude each other; clicked comes only from the user, so unchecking the
    // other box here fires no second handler, and readHeightBrush then takes both checks.
    connect(ChkAbsoluteHeight, &QCheckBox::clicked, this, [this] {
        if (ChkAbsoluteHeight->isChecked())
            ChkSlope->setChecked(false);
        readHeightBrush();
    });
    connect(ChkSlope, &QCheckBox::clicked, this, [this] {
        if (ChkSlope->isChecked())
            ChkAbsoluteHeight->setChecked(false);
        readHeightBrush();
    });
    connect(ChkVoid, &QCheckBox::clicked, this, [this] { VoidHeight = ChkVoid->isChecked(); });
    // Any edit of the four text boxes re-reads all six brush fields, so HeightBrush always follows
    // the text as typed.
    for (QLineEdit* box : { txtAbsoluteHeight, txtRandomHeight, TxtSlopeBase, TxtSlopePeak })
        connect(box, &QLineEdit::textChanged, this, [this] { readHeightBrush(); });
    // Only the set height (up to 255) and the random height (up to 63) are checked when editing
    // ends; the slope boxes are read as they stand.
    connect(txtAbsoluteHeight, &QLineEdit::editingFinished, this,
        [this] { validateHeightBox(txtAbsoluteHeight, 255); });
    connect(txtRandomHeight, &QLineEdit::editingFinished, this,
        [this] { validateHeightBox(txtRandomHeight, 63); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(optSolid, &QRadioButton::clicked, this, [this] { optSolid_Click(); });
    connect(optOffset, &QRadioButton::clicked, this, [this] { optOffset_Click(); });
    connect(ScrollHeight, &Slider::Click, this, [this] { ScrollHeight_Click(); });
    // Both the live drag and the final change set and redraw the sea level, so the map follows the
    // slider while it moves.
    connect(SliderSeaLevel, &Slider::Scroll, this, [this](int v) { SliderSeaLevel_Scroll(v); });
    connect(SliderSeaLevel, &Slider::Change, this, [this](int v) { SliderSeaLevel_Change(v); });
}

// Copies the palette's checks and boxes into the shared HeightBrush; the text boxes go through
// boxNumber.
void FrmQuorvane::readHeightBrush()
{
    HeightBrush.AbsoluteHeight = ChkAbsoluteHeight->isChecked();
    HeightBrush.Height = boxNumber(txtAbsoluteHeight->text());
    HeightBrush.Randomness = boxNumber(txtRandomHeight->text());
    HeightBrush.Slope = ChkSlope->isChecked();
    HeightBrush.SlopeBase = boxNumber(TxtSlopeBase->text());
    HeightBrush.SlopePeak = boxNumber(TxtSlopePeak->text());
}

// The checks run in order: no number, above the limit, below zero, then a fraction. With limit 63,
// "70" becomes "63", "-3" and "abc" become "0", and "2.5" rounds half to even to "2" while "3.5"
// gives "4"; "300.7" with limit 255 is caught first as above the limit and becomes "255".
void FrmQuorvane::validateHeightBox(QLineEdit* box, int limit)
{
    const QString message = QString("Please Enter An Integer Between 0 And %1.").arg(limit);
    const std::optional<double> number = wholeNumber(box->text());
    QString corrected;
    if (!number)
        corrected = "0";
    else if (*number > limit)
        corrected = QString::number(limit);
    else if (*number < 0)
        corrected = "0";
    else if (*number != std::floor(*number))
        corrected = QString::number(int16_t(text::roundHalfEven(*number)));
    // A whole number within range leaves corrected null, so the text stays as it is and no message
    // is shown.
    if (corrected.isNull())
        return;
    // Setting the text raises textChanged, so readHeightBrush picks up the corrected value.
    box->setText(corrected);
    // Shown once the focus has settled where it was going: a message box in the middle of a
    // focus change would take the focus back and the check would run again.
    QTimer::singleShot(0, this, [message] { ui::MsgBox(message, ui::vbOKOnly); });
}

// Swaps the slope boxes: the base's number is saved, the base takes the peak's text as it is, and
// the peak takes the saved number, so base "10" and peak "80" become "80" and "10".
void FrmQuorvane::Command1_Click()
{
    const std::optional<double> base = wholeNumber(TxtSlopeBase->text());
    const std::optional<int16_t> value = base ? text::toInt16(*base) : std::nullopt;
    if (!value)
        return; // a base that is no 16-bit number leaves both boxes as they are
    // Each setText re-reads the brush; only after the second one does HeightBrush hold the swapped
    // pair.
    TxtSlopeBase->setText(TxtSlopePeak->text());
    TxtSlopePeak->setText(QString::number(*value));
}

// In Offset mode the same slider edits SectionHeightOffset, so it gets the signed range and shows
// the stored offset.
void FrmQuorvane::optOffset_Click()
{
    ScrollHeight->setRange(-255, 255);
    ScrollHeight->setValue(SectionHeightOffset);
    LblHeight->setText(QString::number(SectionHeightOffset.value()));
}

void FrmQuorvane::optSolid_Click()
{
    // The range returns to 0 to 255 before the label is set, so the label shows the slider's value
    // as it stands after the range change.
    ScrollHeight->setRange(0, 255);
    LblHeight->setText(QString::number(ScrollHeight->value()));
}

// In Solid mode the value becomes the current map's overlay height, clamped into 0 to 255 before
// the uint8_t cast, so -10 gives 0; with no map open only the label changes. In Offset mode the
// value is stored as the section height offset.
void FrmQuorvane::ScrollHeight_Click()
{
    const int value = ScrollHeight->value();
    LblHeight->setText(QString::number(value));
    if (optSolid->isChecked()) {
        if (classTAMap* map = currentDocument())
            map->OverlaySetHeight(uint8_t(std::clamp(value, 0, 255)));
        return;
    }
    SectionHeightOffset = int16_t(value);
}

// Without an open map the slider moves but nothing is set.
void FrmQuorvane::SliderSeaLevel_Scroll(int position)
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    map->SetSealevel(position);
    map->DrawSeaLevel();
}

void FrmQuorvane::SliderSeaLevel_Change(int value)
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    map->SetSealevel(value);
    map->DrawSeaLevel();
}
