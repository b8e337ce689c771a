// The Grid Size dialog: the width and height of the grid drawn over the map, in pixels.
#include "dialogs/FrmGridSize.h"

#include "canvas/tool_state.h"
#include "dialogs/dialog_frame.h"
#include "platform/text.h"
#include "widgets/number_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int16_t SmallestGrid = 32;

QLineEdit* sideBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit("32", parent);
    box->setObjectName(name);
    return box;
}

} // namespace

FrmGridSize::FrmGridSize(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmGridSize");
    setWindowTitle("Grid Size");
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    TxtX = sideBox(frame, "TxtX");
    TxtY = sideBox(frame, "TxtY");
    grid->addWidget(new QLabel("Width", frame), 0, 0);
    grid->addWidget(TxtX, 1, 0);
    grid->addWidget(new QLabel("Height", frame), 0, 1);
    grid->addWidget(TxtY, 1, 1);
    layout->addWidget(frame);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    layout->addLayout(dialog_frame::buttonRow({ CmdOK }));
    dialog_frame::fixSize(this);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

bool FrmGridSize::Show(QWidget* parent)
{
    FrmGridSize dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int16_t> FrmGridSize::gridSide(const QString& text)
{
    // Rounded first, as a 16-bit conversion does: 32767.5 no longer fits.
    const std::optional<int16_t> side = text::toInt16(boxNumber(text));
    if (!side)
        return std::nullopt;
    return std::max(*side, SmallestGrid);
}

void FrmGridSize::CmdOK_Click()
{
    // A size that does not fit keeps that direction's size, which is at least 32 as well.
    GridWidth = std::max(gridSide(TxtX->text()).value_or(GridWidth), SmallestGrid);
    GridHeight = std::max(gridSide(TxtY->text()).value_or(GridHeight), SmallestGrid);
    accept();
}
