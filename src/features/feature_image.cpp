// A feature's picture as the image readers hand it back, and the choice of reader for a member.
#include "features/feature_image.h"

#include "features/gaf_reader.h"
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
