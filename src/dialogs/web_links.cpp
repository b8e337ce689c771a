// The web addresses stored in the settings group "Links".
#include "dialogs/web_links.h"

#include "platform/ui/settings.h"
#include "platform/ui/ui.h"

namespace web_links {

QString address(const char* key) { return ui::GetSetting("Links", key).trimmed(); }

void open(const char* key)
{
    const QString stored = address(key);
    // What the browser makes of the address is its own affair; nothing is reported.
    if (!stored.isEmpty())
        ui::OpenUrl(stored);
}

} // namespace web_links
