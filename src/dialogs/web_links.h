// The web addresses the About box and the Help menu open, each stored under its own key in the
// settings group "Links".
#pragma once

#include "platform/ui/settings.h"

#include <QString>

namespace web_links {

// The map-design group's site: the About box's home page and a Help menu item.
inline constexpr ui::TextSetting HomePage { "Links", "HomePage" };

// The address stored under key, blanks around it dropped; empty when there is none.
QString address(const ui::TextSetting& key);
// Opens the address stored under key, if there is one.
void open(const ui::TextSetting& key);

} // namespace web_links
