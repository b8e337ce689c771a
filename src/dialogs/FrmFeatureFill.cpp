// The Feature Filters dialog: the height range and padding of feature spraying and filling.
#include "dialogs/FrmFeatureFill.h"

#include "canvas/tool_state.h"
#include "dialogs/dialog_frame.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "widgets/number_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The upper end of the Padding box's range.
constexpr int32_t MaxPadding = 16;

} // namespace

// Form_Load runs last, once every box it fills exists.
FrmFeatureFill::FrmFeatureFill(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmFeatureFill");
    setWindowTitle("Feature Filters");
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    // The 0 to 255 ranges match the uint8_t fields that CmdOK_Click stores them in.
    MinHeight = new NumberBox("TxtMinHeight", "ScrollMinHeight", 0, 255, frame);
    MaxHeight = new NumberBox("TxtMaxHeight", "ScrollMaxHeight", 0, 255, frame);
    Padding = new NumberBox("TxtPadding", "ScrollPadding", 0, MaxPadding, frame);
    const char* captions[] = { "Min Height", "Max Height", "Padding" };
    NumberBox* boxes[] = { MinHeight, MaxHeight, Padding };
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i], frame), 0, i);
        grid->addWidget(boxes[i], 1, i);
    }
    MaxHeight->setValue(255);
    layout->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Sea Level", this));
    TxtSealevel = new QLineEdit(this);
    TxtSealevel->setObjectName("TxtSealevel");
    // Shows the sea level only: read-only, frameless, transparent and out of the focus chain.
    TxtSealevel->setReadOnly(true);
    TxtSealevel->setFrame(false);
    TxtSealevel->setFocusPolicy(Qt::NoFocus);
    TxtSealevel->setStyleSheet("background: transparent");
    TxtSealevel->setMaximumWidth(60);
    bottom->addWidget(TxtSealevel);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    bottom->addLayout(dialog_frame::buttonRow({ CmdOK, CmdCancel }), 1);
    layout->addLayout(bottom);
    dialog_frame::fixSize(this);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    Form_Load();
}

bool FrmFeatureFill::Show(QWidget* parent)
{
    FrmFeatureFill dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

void FrmFeatureFill::Form_Load()
{
    // With no current map the sea level shows as 0.
    const classTAMap* map = currentDocument();
    TxtSealevel->setText(QString::number(map ? map->GetSealevel() : 0));
    MinHeight->setValue(FeatureFill.MinHeight);
    MaxHeight->setValue(FeatureFill.MaxHeight);
    Padding->setValue(FeatureFill.Padding);
}

void FrmFeatureFill::CmdOK_Click()
{
    // A value typed and confirmed with Enter is stored as the box shows it, as one left by a
    // focus change would be.
    MinHeight->clamp();
    MaxHeight->clamp();
    Padding->clamp();
    // Kept as chosen, a lowest height above the highest too.
    FeatureFill.MinHeight = uint8_t(MinHeight->value());
    // The boxes' ranges keep each value within its cast: 0 to 255 for the heights, 0 to 16 for the
    // padding.
    FeatureFill.MaxHeight = uint8_t(MaxHeight->value());
    FeatureFill.Padding = int16_t(Padding->value());
    accept();
}

// FeatureFill keeps its values.
void FrmFeatureFill::CmdCancel_Click() { reject(); }
