// The Sections and Features menus: the chosen section's bitmap, the height offset of pasted
// sections, archive tilesets, and filling and clearing the features of the current map.
#include "mainwindow/FrmQuorvane.h"

#include "document/classTAMap.h"
#include "document/modTAMap.h"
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
#include <limits>

namespace {

// The offset an answer of the offset box gives: its leading number rounded, half to even, and
// held to -255..255; an answer that a 16-bit integer cannot hold keeps the previous offset.
int16_t heightOffsetAnswer(const QString& answer, int16_t previous)
{
    const double number = boxNumber(answer);
    // A number that a 16-bit integer cannot hold leaves the offset as it was.
    if (!(number >= std::numeric_limits<int16_t>::min() - 0.5
            && number < std::numeric_limits<int16_t>::max() + 0.5))
        return previous;
    const int64_t rounded = text::roundHalfEven(number);
    if (rounded < std::numeric_limits<int16_t>::min()
        || rounded > std::numeric_limits<int16_t>::max())
        return previous;
    return int16_t(std::clamp<int64_t>(rounded, -255, 255));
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
            "Section Height Offset", QString::number(SectionHeightOffset));
    SectionHeightOffset = heightOffsetAnswer(answer, SectionHeightOffset);
    if (optOffset->isChecked()) {
        ScrollHeight->setValue(SectionHeightOffset);
        LblHeight->setText(QString::number(SectionHeightOffset));
    }
    DrawCurrentMap();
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
            ui::vbYesNo | ui::vbQuestion, "Clear Features")
        != ui::vbYes)
        return;
    // The answer may have come after the map was closed.
    if (classTAMap* map = commandDocument())
        map->FeaturesRemoveAll();
}
