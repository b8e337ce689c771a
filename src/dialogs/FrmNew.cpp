// The New Map dialog: a blank map or one cut from a bitmap.
#include "dialogs/FrmNew.h"

#include "canvas/modBmp.h"
#include "dialogs/map_size.h"
#include "document/modTAMap.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <exception>

namespace {

// Goes null by itself once the dialog deletes itself on close, so Show makes a fresh dialog after
// a close and brings the same one forward while it is still open.
QPointer<FrmNew> openDialog;

// Room for a path of some length in the bitmap tab's boxes, in pixels.
constexpr int PathBoxWidth = 320;

// Shown when LoadBitmapFile returns no bitmap, whatever the reason.
const char* const BitmapMessage
    = "The bitmap must be in 256 color mode.  Use the 256 Total Annihilation color palette "
      "included in Tapalette.bmp to save your image.";

// Builds the vertical scroll bar that serves a tile box as its up-down: one tile per step,
// MinTiles to MaxTiles, starting at 64 to match the box's first text.
ScrollBar* upDown(QWidget* parent, const char* name)
{
    auto* scroll = new ScrollBar(Qt::Vertical, parent);
    scroll->setObjectName(name);
    scroll->setRange(FrmNew::MinTiles, FrmNew::MaxTiles);
    scroll->setSingleStep(1);
    scroll->setPageStep(1);
    // The upper arrow counts up, as on an up-down.
    scroll->setInvertedAppearance(true);
    // Wheel and keys are inverted too, so they move the same way as the arrows.
    scroll->setInvertedControls(true);
    scroll->setFixedSize(17, 24);
    // Set before createMapFrame connects valueChanged, so no Scroll_Change runs while the widgets
    // are still being built.
    scroll->setValue(64);
    return scroll;
}

} // namespace

FrmNew::FrmNew(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName("FrmNew");
    setWindowTitle("New Map");
    // Each close destroys the dialog, which is why openDialog goes null and the next opening
    // starts again from 64 x 64.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    TabNewMap = new TabStrip(this);
    TabNewMap->setObjectName("TabNewMap");
    TabNewMap->Add("map", "Map");
    TabNewMap->Add("bmp", "Bitmap");
    layout->addWidget(TabNewMap);
    FrameMap = createMapFrame();
    FrameBitmap = createBitmapFrame();
    layout->addWidget(FrameMap);
    layout->addWidget(FrameBitmap);
    // The dialog opens on the Map tab; TabNewMap_Click swaps the two frames later.
    FrameBitmap->hide();
    Status = new QLabel(this);
    Status->setObjectName("Status");
    // Shown once a map is being cut from a bitmap.
    Status->hide();
    layout->addWidget(Status);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    // Enter presses OK; Cancel is kept from taking the default when it gets focus.
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("&Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(TabNewMap, &TabStrip::Click, this, [this] { TabNewMap_Click(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOK_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    // Needs TxtWidth, TxtHeight and LblMapSize, which createMapFrame made above, so the label
    // shows the size of 64 x 64 from the start.
    UpdateSizeLabel();
}

QWidget* FrmNew::createMapFrame()
{
    auto* frame = new QWidget(this);
    frame->setObjectName("FrameMap");
    auto* grid = new QGridLayout(frame);
    // Accepts only digits, and the empty text too, so a box can hold an empty or out-of-range
    // number until ClampBox puts it right on focus out.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), frame);
    const char* captions[] = { "Width (tiles)", "Height (tiles)" };
    const char* boxes[] = { "TxtWidth", "TxtHeight" };
    const char* scrolls[] = { "Scroll_0", "Scroll_1" };
    for (int i = 0; i < 2; ++i) {
        auto* edit = new QLineEdit("64", frame);
        edit->setObjectName(boxes[i]);
        edit->setValidator(digits);
        // Routes the box's focus events to eventFilter, which selects its text on focus in and
        // clamps it on focus out.
        edit->installEventFilter(this);
        (i == 0 ? TxtWidth : TxtHeight) = edit;
        Scroll[i] = upDown(frame, scrolls[i]);
        grid->addWidget(new QLabel(captions[i], frame), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(Scroll[i], i, 2);
        // i is captured by value, so each up-down writes only its own box.
        connect(Scroll[i], &QScrollBar::valueChanged, this, [this, i] { Scroll_Change(i); });
    }
    auto* sizeFrame = new QGroupBox(frame);
    auto* sizeLayout = new QHBoxLayout(sizeFrame);
    sizeLayout->addWidget(new QLabel("Size:", sizeFrame));
    LblMapSize = new QLabel(sizeFrame);
    LblMapSize->setObjectName("LblMapSize");
    sizeLayout->addWidget(LblMapSize, 1);
    grid->addWidget(sizeFrame, 2, 0, 1, 3);
    return frame;
}

QWidget* FrmNew::createBitmapFrame()
{
    auto* frame = new QWidget(this);
    frame->setObjectName("FrameBitmap");
    auto* grid = new QGridLayout(frame);
    // The path takes the row; its browse button is only as wide as its three dots need.
    grid->setColumnStretch(1, 1);
    const char* captions[] = { "Bitmap", "Height Map" };
    const char* boxes[] = { "TxtExtractBMP", "TxtHeightMap" };
    const char* buttons[] = { "CmdBrowse_0", "CmdBrowse_1" };
    for (int i = 0; i < 2; ++i) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(boxes[i]);
        // Filled only through its browse button.
        makeChosenPathBox(*edit);
        edit->setMinimumWidth(PathBoxWidth);
        (i == 0 ? TxtExtractBMP : TxtHeightMap) = edit;
        CmdBrowse[i] = new QPushButton("...", frame);
        CmdBrowse[i]->setObjectName(buttons[i]);
        CmdBrowse[i]->setAutoDefault(false);
        // Three dots wide plus a 20-pixel margin for the button's frame.
        CmdBrowse[i]->setFixedWidth(CmdBrowse[i]->fontMetrics().horizontalAdvance("...") + 20);
        grid->addWidget(new QLabel(captions[i], frame), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(CmdBrowse[i], i, 2);
        connect(CmdBrowse[i], &QPushButton::clicked, this, [this, i] { CmdBrowse_Click(i); });
    }
    return frame;
}

// Focusing the width box goes through eventFilter, so its text is selected, ready to be typed
// over.
FrmNew* FrmNew::Show(QWidget* owner)
{
    if (!openDialog)
        openDialog = new FrmNew(owner);
    openDialog->show();
    openDialog->raise();
    openDialog->activateWindow();
    openDialog->TxtWidth->setFocus();
    return openDialog;
}

// Acts only on the two tile boxes, and always passes the event on to QDialog, so the boxes still
// get their own focus handling.
bool FrmNew::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != box(i))
            continue;
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, box(i), &QLineEdit::selectAll);
        else if (event->type() == QEvent::FocusOut)
            ClampBox(i);
    }
    return QDialog::eventFilter(watched, event);
}

// Delegates to map_size::SizeUnits.
int64_t FrmNew::SizeUnits(const QString& text) { return map_size::SizeUnits(text); }

void FrmNew::UpdateSizeLabel()
{
    // Built from the raw box texts, so it follows each value Scroll_Change writes.
    LblMapSize->setText(map_size::sizeLabel(TxtWidth->text(), TxtHeight->text()));
}

void FrmNew::TabNewMap_Click()
{
    // Any key other than "map" shows the bitmap frame.
    const bool map = TabNewMap->selectedKey() == "map";
    FrameMap->setVisible(map);
    FrameBitmap->setVisible(!map);
}

void FrmNew::ClampBox(int Index)
{
    // The clamped number becomes the up-down's value; valueChanged fires only when that value
    // changes, and in that case Scroll_Change runs twice with the same text.
    Scroll[Index]->setValue(clampedBoxNumber(box(Index)->text(), MinTiles, MaxTiles));
    // The box is written also when the up-down kept its value and so reports no change.
    Scroll_Change(Index);
}

void FrmNew::Scroll_Change(int Index)
{
    // Writes the up-down's value into its box as a plain decimal, then refreshes the size label.
    box(Index)->setText(QString::number(Scroll[Index]->value()));
    UpdateSizeLabel();
}

void FrmNew::CmdBrowse_Click(int Index)
{
    // Picks an existing bitmap to read, so no question about replacing it.
    const QString chosen = ui::AskOpenName("Bitmap files (*.bmp)|*.bmp");
    // An empty name, when the prompt is cancelled, leaves the box and its tooltip as they were.
    if (chosen.isEmpty())
        return;
    // Index 0 is the bitmap, 1 the height map.
    QLineEdit* box = Index == 0 ? TxtExtractBMP : TxtHeightMap;
    box->setText(chosen);
    // A path longer than the box shows its end, the file's name; the whole path on hover.
    box->setCursorPosition(int(chosen.size()));
    box->setToolTip(chosen);
}

void FrmNew::BtnOK_Click()
{
    // The busy pointer lasts for the whole handler, map making included.
    ui::BusyPointer busy;
    // The bitmap path closes the dialog whether or not a map was made; the blank path closes it
    // only when newBlankMap accepted the size.
    if (TabNewMap->selectedKey() == "bmp")
        newMapFromBitmap();
    else if (!newBlankMap())
        return;
    close();
}

bool FrmNew::newBlankMap()
{
    // Enter on OK skips the clamp a focus change would have made.
    ClampBox(0);
    ClampBox(1);
    // Read from the up-downs after the clamps, so both sides are within MinTiles to MaxTiles.
    const int32_t width = Scroll[0]->value(), height = Scroll[1]->value();
    // A refused size has already been reported to the user; returning false keeps the dialog open
    // for another try.
    if (!map_size::sideAllowed(width, height, "New Map"))
        return false;
    NewMap(width, height);
    return true;
}

void FrmNew::newMapFromBitmap()
{
    // The main window's commands and OK stay off for the whole load; the refresh at the end brings
    // them back when needed.
    ui::window().enableInterface(false);
    BtnOK->setEnabled(false);
    Status->show();
    Status->setText("Loading BMP file...");
    // Lets the status text paint before the load holds the thread.
    ui::DoEvents();
    bool made = false;
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(TxtExtractBMP->text(), false);
    if (!bitmap) {
        ui::MsgBox(BitmapMessage, ui::vbCritical);
    } else if (bitmap->Header.biWidth / 32 > MapSideTiles
        || std::abs(int64_t(bitmap->Header.biHeight)) / 32 > MapSideTiles) {
        // Sides are compared in 32-pixel tiles; the height goes through abs because a BMP stores a
        // negative height for rows kept top-down, and it is widened to 64 bits first so that the
        // abs of the smallest 32-bit value cannot overflow.
        ui::MsgBox(QString("The bitmap is too large to make a map: a map can be at most %1 "
                           "pixels on each side.")
                       .arg(32 * MapSideTiles),
            ui::vbExclamation, "New Map");
    } else {
        Status->setText("Creating map graphics...");
        ui::DoEvents();
        try {
            // A std::exception from making the map is reported, and made stays false.
            NewMapFromBMP(*bitmap, TxtHeightMap->text().toStdString());
            made = true;
        } catch (const std::exception& error) {
            ui::MsgBox(QString("There was an error creating the map: %1").arg(error.what()),
                ui::vbExclamation, "New Map");
        }
    }
    // The commands come back also when no map was made: New and Open at least.
    if (!made || !ui::window().interfaceEnabled())
        ui::window().refreshInterface();
}

// close destroys the dialog through WA_DeleteOnClose.
void FrmNew::BtnCancel_Click() { close(); }
