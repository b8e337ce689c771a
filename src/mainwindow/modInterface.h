// Keeps the main window in step with the open maps: the switchable command set, the toolbox
// and palettes, the tab keys, the title and the status bar.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class QAction;
class classTAMap;

// The last value given to EnableInterface.
extern bool InterfaceEnabled;

// The splitter between the toolbox and the canvas: the gap kept above and below the bar while
// it moves (twips), the pointer x of a running drag (NotDragging otherwise) and the bar's
// colour during a drag (&HBBGGRR).
extern int16_t SplitterMargin;
extern int32_t SplitterDragX;
extern int32_t SplitterDragColor;
constexpr int32_t NotDragging = 0x7FFFFFFF;
// InterfaceEnabled and the splitter's values back to what they are at program start (tests).
void resetInterfaceGlobals();

// The current map for a menu command that works on it: none without a map, and none while a
// long operation runs (a command reached from its event pump waits for it).
classTAMap* commandDocument();

// The question before a Fill Map command overwrites the whole map, asked only when the command
// has what it fills with (Ready); otherwise the user is told Missing instead. True when the
// fill goes ahead.
bool ConfirmFillMap(bool Ready, const QString& Missing);

void EnableInterface(bool Enabled);
void EnableBaseInterface();
void ShowToolbox(bool Visible);
void ShowToolPalette();
void InitializeInterface();
QString TabKey(int32_t Index);
int32_t TabKeyIndex(const QString& Key);
void RefreshInterface();
void RefreshMapTabs();
void UpdateStatusBar(int16_t Which, int32_t PosX, int32_t PosY, int32_t PosHeight, int32_t SelWidth,
    int32_t SelHeight, const QString& ItemName);
void UpdateCaption();
void ResizeMinimapWindow();
void CheckMinimapSizeMenu();
void TabMaps_Click();

// The caption of the tab of the map in slot Index: its file part and ".ufo", or Untitled and
// the slot number counted from 1 for a map never saved; OfArchive, when given, names which of
// its archive's maps it is ("Twin.ufo - Second"). MapFilename is the path less its extension.
QString MapTabCaption(
    int32_t Index, const QString& MapFilename, const QString& OfArchive = QString());
// The window title for the current map (Current below 0: no map), with its whole path.
QString MapTitle(int32_t Current, const QString& MapFilename, const QString& OfArchive = QString());
// The texts of status panels 6 (size units), 7 (tile graphics) and 8 (map file size) for a map.
std::array<QString, 3> MapStatusTexts(const classTAMap& map);

// Switches a command of the set on or off, and remembers the state it was given.
void SwitchCommand(QAction* item, bool on);
// The state the interface last gave the command.
bool CommandSwitchedOn(const QAction* item);

// The current map's full refresh of its view: scroll bars, sea level, drawing, palettes.
void RefreshCurrentMapView();
