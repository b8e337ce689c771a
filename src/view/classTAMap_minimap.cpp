// The map's minimap in the minimap window: the view frame, the redraw and the draft.
#include "document/classTAMap.h"

void classTAMap::MiniMapUpdateView(float, float, bool, bool)
{
    // Not built yet: the minimap's view frame.
}

void classTAMap::MiniMapRefresh()
{
    // Not built yet: the minimap window's picture.
}

void classTAMap::MiniMapCreateDraft()
{
    Minimap.HeaderWidth = Width();
    Minimap.HeaderHeight = Height();
    Minimap.MiniMapCalculateDimensions();
    Minimap.MiniMapGenerateDraft(TileMap, TileData);
}
