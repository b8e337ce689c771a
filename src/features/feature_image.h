// A feature's picture as the image readers hand it back, and the choice of reader for a member.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

enum class FeatureImageKind { None, Gaf, Model3do };

// Puts the hot spot at the image's centre, halves going to the even neighbour (how a model's
// picture is placed).
void centreHotSpot(FeatureImage& image);

// Which reader a member's bytes go to: a ".gaf" member is a sprite; any other member whose first
// word is the sprite version word is one too; a ".3do" member that is not is a model; anything
// else has no reader.
FeatureImageKind featureImageKind(const std::string& memberPath, std::span<const uint8_t> bytes);

// The whole member read into memory, or nothing when the archive or member cannot be read.
std::optional<std::vector<uint8_t>> readArchiveMember(
    const std::string& archivePath, const std::string& memberPath);

// Reads the member once and makes its picture with the reader its kind calls for: the first frame
// of sequence seqName for a sprite, the top-view outline with the hot spot at its centre for a
// model. Nothing when no picture could be made; damaged files report as their readers do.
std::optional<FeatureImage> loadFeatureImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName);
