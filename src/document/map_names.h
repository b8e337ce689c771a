// The names an open map is shown under: on its tab, in the window title and in the list of the
// save-changes prompt.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

class classTAMap;

// Which map of its archive the map is, by its member's name ("Second" for "maps\Second.tnt"),
// when the archive it was read from or last saved as holds other maps too; empty for a map
// alone in its archive, one read from a map file and one never saved. The archive's maps are
// counted again only when the archive changed on the disk.
QString mapOfArchive(const classTAMap& map);

// The name of the map in slot Index named MapFilename (a path less its extension): its file
// name, or with WholePath the whole path, and ".ufo", followed by " - " and OfArchive when that
// is not empty ("Twin.ufo - Second"); "Untitled", the slot counted from 1 and ".ufo" for a map
// never saved.
QString shownMapName(
    int32_t Index, const QString& MapFilename, const QString& OfArchive, bool WholePath);
// The same for the map itself.
QString shownMapName(int32_t Index, const classTAMap& map, bool WholePath);
