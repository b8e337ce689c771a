// Making a feature's picture from an archive member: the choice of reader, the surface model
// outlines are drawn on, and telling the user what a reader found damaged.
#pragma once

#include "features/feature_image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class classFastWin;

// While one lives, the archive members read for feature pictures are kept in memory, so the
// features of a category that share a sprite file read it once. Sessions nest; the outermost
// one lets the members go.
class FeatureImageReadings
{
public:
    FeatureImageReadings();
    ~FeatureImageReadings();
    FeatureImageReadings(const FeatureImageReadings&) = delete;
    FeatureImageReadings& operator=(const FeatureImageReadings&) = delete;
};

// A member of an archive read whole into memory, shared with the open reading session that
// keeps it; null when it cannot be read or is empty, which the user is told once per file.
using SharedMemberBytes = std::shared_ptr<const std::vector<uint8_t>>;
SharedMemberBytes readFeatureImageMember(
    const std::string& archivePath, const std::string& memberPath);

enum class FeatureImageKind { None, Gaf, Model3do };

// Which reader a member's bytes go to: a ".gaf" member is a sprite; any other member whose first
// word is a sprite version word (8-bit or truecolour) is one too; a ".3do" member that is not is
// a model; anything else has no reader.
FeatureImageKind featureImageKind(const std::string& memberPath, std::span<const uint8_t> bytes);

namespace gaf {

enum class SequenceSearch : uint8_t;

// The first frame of sequence seqName of a sprite file already read; a damaged frame gives
// nothing and is told to the user ("Error " and what was wrong). search, when given, says
// whether the sequence was found (see findSequence); the reader itself says nothing of that.
std::optional<FeatureImage> gafImageFromBytes(
    std::span<const uint8_t> data, const std::string& seqName, SequenceSearch* search = nullptr);

// Reads member memberPath of the archive into memory and makes the picture of sequence seqName.
// A truecolour sprite file gives nothing, and the user is told once per file that its variant
// is not supported; so is a file cut short or damaged before the sequence was found, and,
// once per sequence, an undamaged file that holds no such sequence.
std::optional<FeatureImage> LoadGAFImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName);

} // namespace gaf

// Tells the user once that the picture file a feature definition names is in no archive.
void tellMissingImageFile(const std::string& memberPath);

// Forgets which picture files the user was told about (missing, empty, unreadable, cut short,
// damaged, without a sequence or of the truecolour variant), so each is told again.
void forgetToldImageFiles();

// The outline of a model file's bytes drawn on the surface. A model with objects that cannot be
// read gives no picture; each such object is told to the user.
std::optional<FeatureImage> model3DOImageFromBytes(
    std::span<const uint8_t> data, classFastWin& surface);

// model3DOImageFromBytes on the surface outlines are drawn on: the feature palette's, or one of
// its size before the main window has made it.
std::optional<FeatureImage> model3DOImageOnOutlineSurface(std::span<const uint8_t> data);

// Reads member memberPath of the archive into memory and makes its outline.
std::optional<FeatureImage> Load3DOImage(
    const std::string& archivePath, const std::string& memberPath);

// Reads the member once and makes its picture with the reader its kind calls for: the first frame
// of sequence seqName for a sprite, the top-view outline with the hot spot at its centre for a
// model. Nothing when no picture could be made; damaged files are told as above.
std::optional<FeatureImage> loadFeatureImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName);
