// The web addresses the About box and the Help menu open, each stored under its own key in the
// settings group "Links".
#pragma once

#include <QString>

namespace web_links {

// The map-design group's site: the About box's home page and a Help menu item.
inline constexpr const char* HomePageKey = "HomePage";

// The address stored under key, blanks around it dropped; empty when there is none.
QString address(const char* key);
// Opens the address stored under key, if there is one.
void open(const char* key);

} // namespace web_links
