// The editor's pop-up menus.
#include "mainwindow/FrmPopup.h"

#include "mainwindow/FrmQuorvane.h"

#include <QMenu>
#include <QPointer>

FrmPopup& FrmPopup::instance()
{
    static QPointer<FrmPopup> popup;
    if (!popup)
        popup = new FrmPopup(MainWindow);
    return *popup;
}

FrmPopup::FrmPopup(QObject* parent)
    : QObject(parent)
    , mSectionMenu(std::make_unique<QMenu>())
{
    setObjectName("FrmPopup");
    mnuPopupSection = mSectionMenu.get();
    mnuPopupSection->setObjectName("mnuPopupSection");
    mnuPopupSection->setTitle("SectionPopup");
    QAction* paste = addItem(mnuPopupSection, "mnuSectionPaste", "Paste");
    addItem(mnuPopupSection, "mnuSectionFillMap", "Fill Map");
    addItem(mnuPopupSection, "mnuSectionFillRegion", "Fill Selection");
    mnuPopupSection->addSeparator();
    addItem(mnuPopupSection, "mnuSectionExportBMP", "Export BMP...");
    mnuPopupSection->addSeparator();
    addItem(mnuPopupSection, "mnuSectionImportHeight", "Import Heightmap...");
    addItem(mnuPopupSection, "mnuSectionExportHeight", "Export Heightmap...");
    mnuPopupSection->setDefaultAction(paste);
}

FrmPopup::~FrmPopup() = default;

QAction* FrmPopup::addItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // The section commands come with the map's floating selection and fills: shown, not yet
    // enabled.
    item->setEnabled(false);
    return item;
}

void FrmPopup::mnuSectionPaste_Click()
{
    // Not built yet: floating the chosen section over the current map.
}
