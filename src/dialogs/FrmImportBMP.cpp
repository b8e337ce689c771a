// The Import BMP dialog: a 256-colour bitmap, and optionally its height map, chosen to become a
// new section of the section palette's category.
#include "dialogs/FrmImportBMP.h"

#include "canvas/modBmp.h"
#include "dialogs/dialog_frame.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "sections/section_names.h"
#include "widgets/controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The dialog's title, also used as the title of its messages.
const char* const Title = "Import BMP";

// Used for a file that cannot be read, one that is not 8 bits per pixel, and a bitmap smaller than
// one 32-pixel tile.
void refuseFormat()
{
    ui::MsgBox(QStringLiteral("The bitmap file you selected was an invalid format.  Imported "
                              "bitmaps must be 256 colors."),
        ui::vbInformation, QString::fromLatin1(Title));
}

} // namespace

// Row 0 is the bitmap and row 1 its height map. CheckEnableOK runs last, so OK starts disabled
// until a bitmap is chosen.
FrmImportBMP::FrmImportBMP(QWidget* parent)
    : QDialog(parent, dialog_frame::FixedDialogFlags)
{
    setObjectName("FrmImportBMP");
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    FrameBitmap = new QGroupBox(this);
    FrameBitmap->setObjectName("FrameBitmap");
    auto* grid = new QGridLayout(FrameBitmap);
    Label6 = new QLabel("Bitmap", FrameBitmap);
    Label6->setObjectName("Label6");
    Label7 = new QLabel("Height Map", FrameBitmap);
    Label7->setObjectName("Label7");
    QLabel* labels[] = { Label6, Label7 };
    for (int i = 0; i < 2; ++i) {
        TxtFilename[i] = new QLineEdit(FrameBitmap);
        TxtFilename[i]->setObjectName(QStringLiteral("TxtFilename_%1").arg(i));
        makeChosenPathBox(*TxtFilename[i]);
        TxtFilename[i]->setMinimumWidth(205);
        CmdBrowse[i] = new QPushButton("...", FrameBitmap);
        CmdBrowse[i]->setObjectName(QStringLiteral("CmdBrowse_%1").arg(i));
        CmdBrowse[i]->setAutoDefault(false);
        CmdBrowse[i]->setFixedWidth(28);
        grid->addWidget(labels[i], 2 * i, 0, 1, 2);
        grid->addWidget(TxtFilename[i], 2 * i + 1, 0);
        grid->addWidget(CmdBrowse[i], 2 * i + 1, 1);
        // Each button captures its own index, which CmdBrowse_Click uses to tell the bitmap from
        // the height map.
        connect(CmdBrowse[i], &QPushButton::clicked, this, [this, i] { CmdBrowse_Click(i); });
    }
    layout->addWidget(FrameBitmap);
    CmdOK = dialog_frame::button(this, "CmdOK", "OK", true);
    CmdCancel = dialog_frame::button(this, "CmdCancel", "Cancel", false);
    layout->addLayout(dialog_frame::buttonRow({ CmdOK, CmdCancel }));
    dialog_frame::fixSize(this);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    CheckEnableOK();
}

// No dialog opens while a long operation runs.
void FrmImportBMP::Show(QWidget* parent)
{
    if (ui::OperationRunning())
        return;
    FrmImportBMP dialog(parent);
    dialog.exec();
}

void FrmImportBMP::CmdBrowse_Click(int Index)
{
    const QString chosen = ui::AskOpenName(QStringLiteral("Bitmap files (*.bmp)|*.bmp"));
    if (chosen.isEmpty())
        return;
    // The bitmap's name becomes the section's, and with it an archive member's.
    if (Index == 0) {
        // The name is checked before the file is read, so a name that cannot be used is refused at
        // once with the reason memberPartProblem gives.
        const QString name = classSection::importedName(chosen);
        if (const std::optional<QString> why = memberPartProblem(name)) {
            ui::MsgBox(QStringLiteral("The section name \"%1\" %2.").arg(name, *why),
                ui::vbInformation, QString::fromLatin1(Title));
            return;
        }
    }
    // Read whole now, so a damaged file is refused here rather than when OK is pressed.
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(chosen, false);
    // 8 bits per pixel is the BMP form with a 256-colour palette; any other depth is refused.
    if (!bitmap || bitmap->Header.biBitCount != 8) {
        refuseFormat();
        return;
    }
    const int64_t width = bitmap->Header.biWidth;
    // A top-down BMP stores a negative height, so its magnitude is used.
    const int64_t height = std::llabs(int64_t(bitmap->Header.biHeight));
    if (Index == 1) {
        // The height map must hold 2 pixels per tile each way of the bitmap last accepted: a 320
        // by 256 bitmap is 10 by 8 tiles and needs a 20 by 16 height map.
        if (width != 2 * int64_t(BitmapTiles[0]) || height != 2 * int64_t(BitmapTiles[1])) {
            ui::MsgBox(QStringLiteral("The height map must be exactly 1/16 the size of the bitmap "
                                      "you are importing.  The height map for the selected bitmap "
                                      "should have these dimensions:  Width: %1  Height: %2")
                           .arg(2 * int64_t(BitmapTiles[0]))
                           .arg(2 * int64_t(BitmapTiles[1])),
                ui::vbInformation);
            return;
        }
    } else {
        // A section needs one whole tile at least.
        if (width < 32 || height < 32) {
            refuseFormat();
            return;
        }
        // Only whole 32-pixel tiles count: 100 by 70 pixels gives 3 by 2, that is 6 tiles, to
        // compare with MaxImportTiles.
        if ((width / 32) * (height / 32) > classSection::MaxImportTiles) {
            ui::MsgBox(QStringLiteral("The bitmap file you selected is too large.  A section "
                                      "holds at most %1 tiles.")
                           .arg(classSection::MaxImportTiles),
                ui::vbInformation, QString::fromLatin1(Title));
            return;
        }
        BitmapTiles = { int32_t(width / 32), int32_t(height / 32) };
        // A new bitmap clears the height map, which was checked against the previous bitmap's
        // tiles.
        TxtFilename[1]->clear();
    }
    TxtFilename[size_t(Index)]->setText(chosen);
    CheckEnableOK();
}

// The height map is optional; only the bitmap is needed for OK.
void FrmImportBMP::CheckEnableOK() { CmdOK->setEnabled(!TxtFilename[0]->text().isEmpty()); }

void FrmImportBMP::CmdOK_Click()
{
    {
        // The busy pointer's scope ends before accept, so the normal pointer is back before the
        // dialog closes. The buttons stay disabled while the import runs, and an empty height-map
        // path is passed when none was chosen.
        ui::BusyPointer busy;
        CmdOK->setEnabled(false);
        CmdCancel->setEnabled(false);
        SectionLibrary.ImportBMP(TxtFilename[0]->text(), TxtFilename[1]->text());
    }
    accept();
}

// Nothing is imported.
void FrmImportBMP::CmdCancel_Click() { reject(); }
