// A feature's picture as the image readers hand it back.
#pragma once

#include <cstdint>
#include <vector>

// Palette-index pixels, row by row from the top-left; index 9 is transparent. The hot spot is the
// point the map drawing puts over the centre of the feature's footprint.
struct FeatureImage
{
    std::vector<uint8_t> Pixels;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t PositionX = 0;
    int16_t PositionY = 0;
};

// Palette index of a transparent pixel in every feature image.
constexpr uint8_t TransparentIndex = 9;

// Puts the hot spot at the image's centre, halves going to the even neighbour (how a model's
// picture is placed).
void centreHotSpot(FeatureImage& image);
