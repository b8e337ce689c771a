// The Sections and Features menus: the chosen section's bitmap, the height offset of pasted
// sections, archive tilesets, and filling and clearing the features of the current map.
#include "mainwindow/FrmQuorvane.h"

#include "document/classTAMap.h"
#include "mainwindow/modInterface.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "sections/section_archive_export.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

// The offset an answer of the offset box gives: its leading number rounded, half to even, and
// held to -255..255; an answer that a 16-bit integer cannot hold keeps the previous offset.
int16_t heightOffsetAnswer(const QString& answer, int16_t previous)
{
    const std::optional<int16_t> offset = text::toInt16(boxNumber(answer));
    if (!offset)
        return previous;
    return std::clamp<int16_t>(*offset, -255, 255);
}

} // namespace

void FrmQuorvane::connectSectionFeatureCommands()
{
    connectCommands({
        { "mnuSectionsExportBMP", &FrmQuorvane::mnuSectionsExportBMP_Click },
        { "mnuSectionsSetHeightOffset", &FrmQuorvane::mnuSectionsSetHeightOffset_Click },
        { "mnuFeaturesFill", &FrmQuorvane::mnuFeaturesFill_Click },
        { "mnuFeaturesClearRegion", &FrmQuorvane::mnuFeaturesClearRegion_Click },
        { "mnuFeaturesRemove", &FrmQuorvane::mnuFeaturesRemove_Click },
    });
}

void FrmQuorvane::mnuSectionsExportBMP_Click() { ExportSelectedSectionBMP(); }

void FrmQuorvane::mnuSectionsSetHeightOffset_Click()
{
    const QString answer
        = ui::InputBox("Enter a value to offset the height of pasted sections (-255 to 255).",
            "Section Height Offset", QString::number(SectionHeightOffset.value()));
    SectionHeightOffset = heightOffsetAnswer(answer, SectionHeightOffset);
    if (optOffset->isChecked()) {
        ScrollHeight->setValue(SectionHeightOffset);
        LblHeight->setText(QString::number(SectionHeightOffset.value()));
    }
}

void FrmQuorvane::mnuFeaturesFill_Click()
{
    if (classTAMap* map = commandDocument())
        map->FeaturesFillOverlay();
}

void FrmQuorvane::mnuFeaturesClearRegion_Click()
{
    if (classTAMap* map = commandDocument())
        map->FeaturesRemoveRegion();
}

void FrmQuorvane::mnuFeaturesRemove_Click()
{
    if (!commandDocument())
        return;
    if (ui::MsgBox("This will clear all the features from your map.  Do you want to continue?",
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Clear Features")
        != ui::vbYes)
        return;
    // The answer may have come after the map was closed.
    if (classTAMap* map = commandDocument())
        map->FeaturesRemoveAll();
}
