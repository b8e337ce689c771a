// One feature type of the feature library: its names, footprint, image source and picture.
#pragma once

#include "canvas/classFastWin.h"
#include "platform/pixels/pixels.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class classFeatureLoad;

// A tree, rock, wreck or other map object. The catalogue makes and owns these; open maps share
// the very same objects and count their references in Holds. The picture is a palette-index
// image (index 9 transparent) made on demand by LoadImage and released by ClearMemory.
class classFeature
{
public:
    classFeature();

    std::string Name; // empty marks a free slot
    std::string HPIFile; // archive holding the image member; empty when none was found
    std::string Filename; // full member path of the image inside HPIFile
    std::string Seqname; // GAF sequence of the picture
    std::string Objectname; // 3DO model of the picture
    int16_t FootprintX = 0; // footprint in 16-pixel map cells
    int16_t FootprintY = 0;
    int16_t Width = 0; // image size in pixels; 0 = no image
    int16_t Height = 0;
    int16_t PositionX = 0; // hot spot, from the image's top-left corner
    int16_t PositionY = 0;
    int16_t Holds = 0; // references held by open maps' feature tables
    bool Loaded = false;

    // Palette indexes: the transparent pixel of every feature image and the map selection frame.
    static constexpr uint8_t TransparentIndex = 9;
    static constexpr uint8_t SelectionIndex = 249;

    void Initialize();
    // Makes the picture once (GAF sequence or model outline); a failure leaves a 0 x 0 image.
    void LoadImage();
    // Releases the picture unless RetainFeatures is on or a map holds the feature.
    void ClearMemory();
    // Draws the palette cell at (xIndex, yIndex) of the feature palette's picture (picture,
    // frame, caption, separator) and moves yIndex to where the next cell starts. A picture not
    // in memory leaves its place in the cell empty.
    void CreatePalette(int16_t xIndex, int16_t& yIndex, bool DrawBorder);
    // Draws the picture with its top-left corner at the position of the map canvas surface,
    // within the surface's clip, or within a part of it; the selection's frame around it when
    // Selected.
    void DrawMapFeature(int32_t MapPositionX, int32_t MapPositionY, bool Selected);
    void DrawMapFeature(
        int32_t MapPositionX, int32_t MapPositionY, bool Selected, const classFastWin::Part& On);
    void AddFeature(const classFeatureLoad& LoadFeature);

    // The image as palette indexes, Width x Height bytes row by row (one byte when none).
    const std::vector<uint8_t>& pixels() const { return Pixels; }

private:
    void releasePixels();

    std::vector<uint8_t> Pixels;
    // The member path the definition names for the picture, looked for in the archives; told
    // to the user when no archive holds it.
    std::string mImageFile;
    // The opaque runs of Pixels, for drawing on the map.
    pixels::OpaqueRuns Runs;
};
