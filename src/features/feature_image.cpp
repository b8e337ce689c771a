// A feature's picture as the image readers hand it back, and the choice of reader for a member.
#include "features/feature_image.h"

#include "features/gaf_reader.h"
#include "features/model3do_outline.h"
#include "platform/byte_reader.h"
#include "platform/hpi/hpiutil.h"
#include "platform/text.h"

FeatureImageKind featureImageKind(const std::string& memberPath, std::span<const uint8_t> bytes)
{
    if (text::endsWithIgnoreCase(memberPath, ".gaf"))
        return FeatureImageKind::Gaf;
    ByteReader in(bytes);
    if (in.fits(0, 4) && in.u32() == gaf::GafVersion)
        return FeatureImageKind::Gaf;
    if (text::endsWithIgnoreCase(memberPath, ".3do"))
        return FeatureImageKind::Model3do;
    return FeatureImageKind::None;
}

std::optional<std::vector<uint8_t>> readArchiveMember(
    const std::string& archivePath, const std::string& memberPath)
{
    const int32_t archive = hpi::HPIOpen(archivePath);
    if (archive == 0)
        return std::nullopt;
    auto bytes = hpi::HPIReadFile(archive, memberPath);
    hpi::HPIClose(archive);
    return bytes;
}

void centreHotSpot(FeatureImage& image)
{
    image.PositionX = int16_t(text::roundHalfEven(image.Width / 2.0));
    image.PositionY = int16_t(text::roundHalfEven(image.Height / 2.0));
}

namespace {

std::optional<FeatureImage> withCentredHotSpot(std::optional<FeatureImage> image)
{
    if (image)
        centreHotSpot(*image);
    return image;
}

} // namespace

std::optional<FeatureImage> loadFeatureImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName)
{
    const auto bytes = readArchiveMember(archivePath, memberPath);
    if (!bytes)
        return std::nullopt;
    switch (featureImageKind(memberPath, *bytes)) {
    case FeatureImageKind::Gaf:
        return gaf::gafImageFromBytes(*bytes, seqName);
    case FeatureImageKind::Model3do:
        return withCentredHotSpot(model3DOImageOnFeatureSurface(*bytes));
    case FeatureImageKind::None:
        break;
    }
    return std::nullopt;
}
