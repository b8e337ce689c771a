// The main window's commands that open the modal dialogs: resize, map settings, grid size,
// feature fill options, options and the About box.
#include "mainwindow/FrmQuorvane.h"

#include "dialogs/FrmAbout.h"
#include "dialogs/FrmFeatureFill.h"
#include "dialogs/FrmGridSize.h"
#include "dialogs/FrmMapResize.h"
#include "dialogs/FrmMapSettings.h"
#include "dialogs/FrmOptions.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "mainwindow/modInterface.h"

#include <QMenu>

void FrmQuorvane::connectDialogCommands()
{
    connectCommands({
        { "mnuMapResize", &FrmQuorvane::mnuMapResize_Click },
        { "mnuMapSettings", &FrmQuorvane::mnuMapSettings_Click },
        { "mnuViewGridCustom", &FrmQuorvane::mnuViewGridCustom_Click },
        { "mnuFeaturesCustomFill", &FrmQuorvane::mnuFeaturesCustomFill_Click },
        { "mnuViewOptions", &FrmQuorvane::mnuViewOptions_Click },
        { "mnuHelpAbout", &FrmQuorvane::mnuHelpAbout_Click },
    });
}

void FrmQuorvane::mnuMapResize_Click()
{
    if (!commandDocument())
        return;
    FrmMapResize::Show(this);
}

void FrmQuorvane::mnuMapSettings_Click()
{
    if (!commandDocument())
        return;
    // The sea-level controls follow a sea level changed in the dialog.
    if (FrmMapSettings::Show(this))
        if (classTAMap* map = currentDocument())
            map->DrawSeaLevel();
}

void FrmQuorvane::mnuViewGridCustom_Click()
{
    // The tick of the size in effect, which comes back when the dialog is closed without OK.
    QAction* custom = action("mnuViewGridCustom");
    QAction* previous = custom->isChecked() ? nullptr : custom;
    for (int k = 0; k < 5; ++k) {
        QAction* item = action(QString("mnuViewGrid_%1").arg(k));
        if (item->isChecked())
            previous = item;
        item->setChecked(false);
    }
    custom->setChecked(true);
    if (!FrmGridSize::Show(this)) {
        custom->setChecked(false);
        if (previous)
            previous->setChecked(true);
    }
}

void FrmQuorvane::mnuFeaturesCustomFill_Click() { FrmFeatureFill::Show(this); }

void FrmQuorvane::mnuViewOptions_Click() { FrmOptions::Show(this); }

void FrmQuorvane::mnuHelpAbout_Click() { FrmAbout::Show(this); }
