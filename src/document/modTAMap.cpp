// The open maps: slots, the current map, and the commands that open, create, save and close maps.
#include "document/modTAMap.h"

#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "platform/paths.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

namespace {

// The first free slot; one is added at the end when none is free.
int32_t findSlot()
{
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (!Maps[i])
            Maps[i] = std::make_unique<classTAMap>();
        if (!Maps[i]->MapLoaded)
            return int32_t(i);
    }
    Maps.push_back(std::make_unique<classTAMap>());
    return int32_t(Maps.size() - 1);
}

void refreshMapTabs() { ui::window().refreshMapTabs(); }

void refreshInterface() { ui::window().refreshInterface(); }

} // namespace

void InitializeMaps()
{
    for (auto& map : Maps) {
        if (map && map->MapLoaded)
            map->MapClose();
    }
    Maps.clear();
    Maps.push_back(std::make_unique<classTAMap>());
    CurrentMap = -1;
}

bool AnyMapLoaded()
{
    for (const auto& map : Maps) {
        if (map && map->MapLoaded)
            return true;
    }
    return false;
}

void ShowMapLoadError(const std::string& reason)
{
    ui::MsgBox(
        ui::WithReason(QStringLiteral("There was an error loading the map file you selected."),
            QString::fromStdString(reason)),
        ui::vbExclamation, QStringLiteral("Open"));
}

MapOpened OpenMap(const std::string& Filename, int32_t HPI, const std::string& HPIFilename)
{
    if (ui::OperationRunning())
        return {};
    const int32_t slot = findSlot();
    classTAMap& map = *Maps[size_t(slot)];
    MapOpened opened;
    try {
        opened.Error
            = HPI <= 0 ? map.LoadMap(Filename) : map.LoadMapHPI(HPIFilename, HPI, Filename);
    } catch (const std::exception& error) {
        // The readers report what they can; anything left means the map is not usable.
        map.Initialize();
        opened.Error = error.what();
    }
    if (!map.MapLoaded)
        return opened;
    // Where the map came from does not say how it was packed; the game's usual method is kept.
    map.PackMethod = 2;
    CurrentMap = slot;
    refreshMapTabs();
    opened.Loaded = true;
    return opened;
}

bool SaveCurrentMap(const std::string& Filename, int16_t CompressType)
{
    if (ui::OperationRunning())
        return false;
    classTAMap* map = currentDocument();
    if (!map)
        return false;
    // Saved under its own name, a map read from a map file or another archive would replace
    // an archive it was never read from.
    if (Filename.empty() && !map->mayReplaceOtherArchive())
        return false;
    const std::string previousName = map->MapFilename;
    int16_t method = map->PackMethod;
    if (!Filename.empty()) {
        map->MapFilename = SaveAsMapName(Filename);
        method = CompressType;
    }
    // A save that did not happen leaves the map under its old name.
    const bool saved = map->SaveMap(std::string(), method);
    if (saved)
        map->PackMethod = method;
    else
        map->MapFilename = previousName;
    refreshMapTabs();
    return saved;
}

std::string SaveAsMapName(const std::string& Filename)
{
    return paths::withoutExtension(Filename, ".ufo");
}

void NewMap(int32_t Width, int32_t Height)
{
    if (ui::OperationRunning())
        return;
    const int32_t slot = findSlot();
    classTAMap& map = *Maps[size_t(slot)];
    try {
        map.CreateNewMap(Width, Height);
    } catch (const std::exception&) {
        // The dialog offers only sizes a map can have; anything else leaves the slot free.
        map.Initialize();
        return;
    }
    map.PackMethod = 2;
    CurrentMap = slot;
    refreshMapTabs();
}

void NewMapFromBMP(const LoadedBitmap& bitmap, const std::string& Filename)
{
    if (ui::OperationRunning())
        return;
    const int32_t slot = findSlot();
    classTAMap& map = *Maps[size_t(slot)];
    if (!map.CreateNewMapFromBMP(bitmap))
        return;
    map.HeightMapImport(Filename);
    map.PackMethod = 2;
    CurrentMap = slot;
    refreshMapTabs();
}

void CloseMap(int16_t Index)
{
    if (ui::OperationRunning())
        return;
    if (Index >= 0 && size_t(Index) < Maps.size() && Maps[size_t(Index)]
        && Maps[size_t(Index)]->MapLoaded)
        Maps[size_t(Index)]->MapClose();
    CurrentMap = -1;
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (Maps[i] && Maps[i]->MapLoaded) {
            CurrentMap = int32_t(i);
            break;
        }
    }
    refreshMapTabs();
    refreshInterface();
}

classTAMap* currentDocument()
{
    if (CurrentMap < 0 || size_t(CurrentMap) >= Maps.size() || !Maps[size_t(CurrentMap)])
        return nullptr;
    classTAMap* map = Maps[size_t(CurrentMap)].get();
    return map->MapLoaded ? map : nullptr;
}
