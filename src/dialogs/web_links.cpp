// The web addresses stored in the settings group "Links".
#include "dialogs/web_links.h"

#include "platform/ui/ui.h"

namespace web_links {

QString address(const ui::TextSetting& key) { return key.read().trimmed(); }

void open(const ui::TextSetting& key)
{
    const QString stored = address(key);
    // What the browser makes of the address is its own affair; nothing is reported.
    if (!stored.isEmpty())
        ui::OpenUrl(stored);
}

} // namespace web_links
