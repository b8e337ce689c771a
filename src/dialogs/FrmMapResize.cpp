// The Resize Map dialog: a new width and height of the current map in tiles.
#include "dialogs/FrmMapResize.h"

#include "dialogs/dialog_frame.h"
#include "dialogs/map_size.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "widgets/number_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

FrmMapResize::FrmMapResize(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmMapResize");
    setWindowTitle("Resize Map");
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    Width = new NumberBox("TxtWidth", "Scroll_0", map_size::MinTiles, map_size::MaxTiles, frame);
    Height = new NumberBox("TxtHeight", "Scroll_1", map_size::MinTiles, map_size::MaxTiles, frame);
    grid->addWidget(new QLabel("Width (tiles)", frame), 0, 0);
    grid->addWidget(Width, 0, 1);
    grid->addWidget(new QLabel("Height (tiles)", frame), 1, 0);
    grid->addWidget(Height, 1, 1);
    layout->addWidget(frame);
    TxtWidth = Width->box();
    TxtHeight = Height->box();
    Scroll[0] = Width->upDown();
    Scroll[1] = Height->upDown();

    auto* sizeFrame = new QGroupBox(this);
    auto* sizeLayout = new QHBoxLayout(sizeFrame);
    sizeLayout->addWidget(new QLabel("Size:", sizeFrame));
    LblMapSize = new QLabel(sizeFrame);
    LblMapSize->setObjectName("LblMapSize");
    sizeLayout->addWidget(LblMapSize, 1);
    layout->addWidget(sizeFrame);

    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    layout->addLayout(dialog_frame::buttonRow({ CmdOK, CmdCancel }));
    connect(Width, &NumberBox::Change, this, [this] { UpdateResizeLabel(); });
    connect(Height, &NumberBox::Change, this, [this] { UpdateResizeLabel(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

bool FrmMapResize::Show(QWidget* parent)
{
    FrmMapResize dialog(parent);
    if (!dialog.Form_Load())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

bool FrmMapResize::Form_Load()
{
    const classTAMap* current = currentDocument();
    if (!current)
        return false;
    const classTAMap& map = *current;
    // A map whose size lies outside the up-downs' range shows the nearest size they hold.
    Width->setValue(int32_t(text::roundHalfEven(map.Width() / 2.0)));
    Height->setValue(int32_t(text::roundHalfEven(map.Height() / 2.0)));
    UpdateResizeLabel();
    return true;
}

void FrmMapResize::UpdateResizeLabel()
{
    LblMapSize->setText(map_size::sizeLabel(TxtWidth->text(), TxtHeight->text()));
}

void FrmMapResize::CmdOK_Click()
{
    // A size typed and confirmed with Enter was never clamped by a focus change: no map is
    // resized to nothing by a typing slip.
    Width->clamp();
    Height->clamp();
    const int32_t width = Width->value();
    const int32_t height = Height->value();
    if (!map_size::sideAllowed(width, height, windowTitle()))
        return;
    bool resized = false;
    if (classTAMap* map = currentDocument()) {
        ui::BusyPointer busy;
        try {
            map->ResizeMap(width, height, 0, false);
            resized = true;
        } catch (const std::exception&) {
            // Nothing is reported; the grids are swapped in only once all three are built, so
            // the map keeps the size it had.
        }
    }
    done(resized ? Accepted : Rejected);
}

void FrmMapResize::CmdCancel_Click() { reject(); }
