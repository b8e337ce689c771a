// The section commands that write files: a world of the library as a game archive, and the
// palette's chosen section as a loose SCT file or a bitmap.
#pragma once

#include <QString>

// Asks for the archive to write and exports the world of the selected world tab into it.
void ExportSectionTileset();
// Asks for a file and writes the palette's chosen section to it; nothing when none is chosen.
void SaveSelectedSection();

// Asks for a file and writes the palette's chosen section's tiles to it as an 8-bit bitmap;
// nothing when none is chosen.
void ExportSelectedSectionBMP();
