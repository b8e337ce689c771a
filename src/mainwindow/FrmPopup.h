// The editor's pop-up menus, kept on one object that is never shown.
#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;

// Holds the pop-up menus that other windows show at the pointer: the minimap's, the section
// palette's, the selection filters, the height view options and the region tools. Made on
// first use and kept until the main window goes.
class FrmPopup : public QObject
{
    Q_OBJECT

public:
    static FrmPopup& instance();
    ~FrmPopup() override;

    // The top-level menus; the minimap's, the section palette's and the region tools' have a
    // default item.
    QMenu* mnuPopupMinimap = nullptr;
    QMenu* mnuPopupSection = nullptr;
    QMenu* mnuRegionSettings = nullptr;
    QMenu* mnuHeightSettings = nullptr;
    QMenu* mnuRegionTools = nullptr;

    // An item of the menus by its name; null when there is none.
    QAction* item(const QString& name) const;

    // Floats the palette's chosen section over the current map (also the palette's double
    // click).
    void mnuSectionPaste_Click();
    void mnuSectionFillMap_Click();
    void mnuSectionFillRegion_Click();
    // The chosen palette section's heights from a grey bitmap, or into one.
    void mnuSectionImportHeight_Click();
    void mnuSectionExportHeight_Click();
    void mnuRegionTextures_Click();
    void mnuRegionHeight_Click();
    void mnuHeightSwitchColors_Click();
    void mnuHeightSetContourInterval_Click();
    // Sets the heights of the rectangle last dragged, after asking for the height and its
    // randomness.
    void mnuRegionSetHeight_Click();

private:
    explicit FrmPopup(QObject* parent);
    QMenu* addMenu(std::unique_ptr<QMenu>& owner, const char* name, const char* caption);
    QAction* addItem(
        QMenu* menu, const char* name, const char* caption, void (FrmPopup::*handler)() = nullptr);
    void createMinimapMenu();
    void createSectionMenu();
    void createSettingsMenus();

    std::unique_ptr<QMenu> mMinimapMenu;
    std::unique_ptr<QMenu> mSectionMenu;
    std::unique_ptr<QMenu> mRegionSettingsMenu;
    std::unique_ptr<QMenu> mHeightSettingsMenu;
    std::unique_ptr<QMenu> mRegionToolsMenu;
};
