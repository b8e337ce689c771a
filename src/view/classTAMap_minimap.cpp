// A map document's minimap operations, handed to its minimap with the map's own data.
#include "document/classTAMap.h"

#include "canvas/tool_state.h"

// Both draft and final pass the map's tile grid and tile data to the minimap; they differ only in
// which generator is called.
void classTAMap::MiniMapCreateDraft() { Minimap.MiniMapGenerateDraft(TileMap, TileData); }

void classTAMap::MiniMapCreateFinal() { Minimap.MiniMapGenerateFinal(TileMap, TileData); }

void classTAMap::MiniMapRefresh()
{
    // A hidden minimap draws nothing, including its view frame and start markers.
    if (!ShowMinimap)
        return;
    Minimap.MiniMapRefresh();
    Minimap.MiniMapViewPosition();
    // Start markers are drawn last, after the picture and the view frame.
    if (ShowStartingPositions)
        MinimapDrawStartingLocations();
}

void classTAMap::MiniMapUpdateView(float x, float y, bool CanvasCoord, bool Use)
{
    Minimap.MiniMapUpdateView(x, y, CanvasCoord, Use);
}

void classTAMap::MinimapDrawStartingLocations()
{
    Minimap.MinimapDrawStartingLocations(StartX, StartZ);
}

bool classTAMap::MinimapImport(const QString& Filename) { return Minimap.Import(Filename); }

bool classTAMap::MinimapExport(const QString& Filename) { return Minimap.Export(Filename); }
