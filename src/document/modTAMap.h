// The open maps: the one road by which maps are opened, created, saved as archives and closed.
#pragma once

class classTAMap;
struct LoadedBitmap;

#include <cstdint>
#include <string>

// Maps gets one free slot and no map is current. Maps still loaded are closed first.
void InitializeMaps();
// The current map's document when it holds a map; nullptr otherwise.
classTAMap* currentDocument();
// Some document in Maps holds a map.
bool AnyMapLoaded();
// What OpenMap did: true when the map was loaded and made current; otherwise why it was not
// (empty when the reader knew no reason, or when another long operation refused it).
struct MapOpened
{
    bool Loaded = false;
    std::string Error;
    explicit operator bool() const { return Loaded; }
};
// Tells the user that the map picked to open could not be loaded, with the reason OpenMap gave.
void ShowMapLoadError(const std::string& reason);
// Loads a map into the first free slot (one more slot when none is free) and makes it current.
// With HPI 0 or less, Filename is a map file on disk; otherwise it is a map member of the open
// archive HPI, whose path is HPIFilename. Not loaded, or while another long operation runs, the
// current map stays as it was.
MapOpened OpenMap(const std::string& Filename, int32_t HPI, const std::string& HPIFilename);
// Saves the current map as an archive. A non-empty Filename is the name chosen in Save As,
// saved with pack method CompressType; an empty one saves under the map's own name with the
// method the map was last saved or opened with, asking first before it replaces an archive the
// map was not read from. Failures are reported by the save itself; the result says whether the
// map was written.
bool SaveCurrentMap(const std::string& Filename, int16_t CompressType);
// The map's name for a name typed in Save As: the archive extension is cut.
std::string SaveAsMapName(const std::string& Filename);
// A blank map of Width x Height tiles in a free slot, made current.
void NewMap(int32_t Width, int32_t Height);
// A map from the bitmap the new-map dialog has read, with heights from the bitmap at Filename
// (none when empty), made current.
void NewMapFromBMP(const LoadedBitmap& bitmap, const std::string& Filename);
// Closes the map in slot Index (nothing when it is out of range or free); the lowest loaded slot
// becomes current, or -1.
void CloseMap(int16_t Index);
