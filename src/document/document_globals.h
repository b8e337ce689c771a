// Program-wide state of the map documents and their files.
#pragma once

#include <QString>

#include <functional>

class classTAMap;

// --- Map documents: what a document asks of the main window and the view ---

// The main window fills these in when it starts; left empty (tests, tools) they do nothing.
struct MapViewHooks
{
    // Shows a text in the first panel of the status bar.
    std::function<void(const QString& text)> SetStatusText;
    // Sets the sea-level slider and strip from the map's sea level.
    std::function<void(classTAMap& map)> DrawSeaLevel;
    // Sizes the minimap's view frame and, with use set, moves the main view to (x, y).
    std::function<void(classTAMap& map, float x, float y, bool canvasCoord, bool use)>
        MiniMapUpdateView;
};
extern MapViewHooks ViewHooks;

// Starts the map documents' program-wide state afresh (tests).
void resetDocumentGlobals();
