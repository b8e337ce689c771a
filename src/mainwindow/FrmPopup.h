// The editor's pop-up menus, kept on one object that is never shown.
#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;

// Holds the pop-up menus that other windows show at the pointer. Made on first use and kept
// until the main window goes.
class FrmPopup : public QObject
{
    Q_OBJECT

public:
    static FrmPopup& instance();
    ~FrmPopup() override;

    // The section palette's menu; "Paste" is its default item.
    QMenu* mnuPopupSection = nullptr;

    // Floats the palette's chosen section over the current map (also the palette's double
    // click).
    void mnuSectionPaste_Click();

private:
    explicit FrmPopup(QObject* parent);
    QAction* addItem(QMenu* menu, const char* name, const char* caption);

    std::unique_ptr<QMenu> mSectionMenu;
};
