// The Help menu's web links: each opens the address stored for it in the settings group "Links";
// an item without an address stays disabled.
#include "mainwindow/FrmQuorvane.h"

#include "dialogs/web_links.h"

#include <QAction>

namespace {

struct HelpLink
{
    const char* item;
    const char* caption;
    ui::TextSetting key;
};

// The map-design group's site is the About box's home page and shares its key.
constexpr HelpLink HelpLinks[] = {
    { "mnuOnlineOstrel", "&Ostrel Map Design", web_links::HomePage },
    { "mnuOnlineDrellwick", "&Drellwick Online", { "Links", "Drellwick" } },
    { "mnuOnlineAnnihilation", "Annihilation C&enter", { "Links", "AnnihilationCenter" } },
    { "mnuOnlineCavedog", "&Cavedog Entertainment - Total Annihilation", { "Links", "Cavedog" } },
    { "mnuOnlinePellow", "Pellow &Maps", { "Links", "PellowMaps" } },
};

} // namespace

void FrmQuorvane::createHelpLinks(QMenu* help)
{
    for (const HelpLink& link : HelpLinks) {
        const ui::TextSetting key = link.key;
        connect(addItem(help, link.item, link.caption), &QAction::triggered, this,
            [this, key] { mnuOnline_Click(key); });
    }
    refreshHelpLinks();
}

void FrmQuorvane::refreshHelpLinks()
{
    for (const HelpLink& link : HelpLinks)
        action(link.item)->setEnabled(!web_links::address(link.key).isEmpty());
}

void FrmQuorvane::mnuOnline_Click(const ui::TextSetting& key) { web_links::open(key); }
