// Making a feature's picture from an archive member, and telling the user what was damaged.
#include "features/feature_image_loader.h"

#include "canvas/classFastWin.h"
#include "canvas/fast_wins.h"
#include "features/gaf_reader.h"
#include "features/model3do_outline.h"
#include "platform/byte_reader.h"
#include "platform/hpi/hpiutil.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The members kept by the open reading sessions, by archive and member path in lower case.
int readingSessions = 0;
std::map<std::pair<std::string, std::string>, SharedMemberBytes> keptMembers;

// The picture files the user was told about, by archive and member (and the sequence a sprite
// file lacks), case folded.
std::set<std::string> toldImageFiles;

// What a picture file is called to the user before it is read: a model file for a ".3do"
// member, else a sprite file.
QString fileKind(const std::string& memberPath)
{
    return text::endsWithIgnoreCase(memberPath, ".3do") ? QStringLiteral("model file")
                                                        : QStringLiteral("sprite file");
}

// The picture file as the user is told of it: its kind, its member path and the archive that
// holds it ("sprite file anims\trees.gaf in totala1.hpi").
QString fileCalled(
    const QString& kind, const std::string& archivePath, const std::string& memberPath)
{
    const QString place = archivePath.empty()
        ? QString()
        : QStringLiteral(" in %1").arg(QString::fromStdString(paths::nativeFileName(archivePath)));
    return QStringLiteral("%1 %2%3").arg(kind, text::fromCp1252(memberPath), place);
}

// Shows text once for each key: many features draw from one file, and each of them would
// otherwise say it again.
void tellOnce(const std::string& key, const QString& text)
{
    if (toldImageFiles.insert(key).second)
        ui::MsgBox(text, ui::vbExclamation);
}

std::string fileKey(const std::string& archivePath, const std::string& memberPath)
{
    return text::toLowerAscii(archivePath) + '\n' + text::toLowerAscii(memberPath);
}

// Says once per file what keeps a picture file (kind) from giving pictures. what follows the
// file's name and place ("is empty").
void tellImageFileOnce(const QString& kind, const std::string& archivePath,
    const std::string& memberPath, const QString& what)
{
    tellOnce(fileKey(archivePath, memberPath),
        QStringLiteral("The %1 %2: the features drawn from it show no picture.")
            .arg(fileCalled(kind, archivePath, memberPath), what));
}

// Says once per sequence that a sprite file has no sequence of that name with a frame: the
// file's other sequences may well give pictures.
void tellMissingSequenceOnce(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName)
{
    tellOnce(fileKey(archivePath, memberPath) + '\n' + text::toLowerAscii(seqName),
        QStringLiteral("The %1 holds no sequence named \"%2\": the features drawn from that "
                       "sequence show no picture.")
            .arg(fileCalled(QStringLiteral("sprite file"), archivePath, memberPath),
                text::fromCp1252(seqName)));
}

// The member read whole and held for sharing; null when it cannot be read or is empty, which
// the user is told.
SharedMemberBytes readShared(const std::string& archivePath, const std::string& memberPath)
{
    auto bytes = hpi::readArchiveMember(archivePath, memberPath);
    if (!bytes || bytes->empty()) {
        tellImageFileOnce(fileKind(memberPath), archivePath, memberPath,
            bytes ? QStringLiteral("is empty") : QStringLiteral("cannot be read"));
        return nullptr;
    }
    return std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
}

} // namespace

SharedMemberBytes readFeatureImageMember(
    const std::string& archivePath, const std::string& memberPath)
{
    if (readingSessions == 0)
        return readShared(archivePath, memberPath);
    const auto key = std::make_pair(archivePath, text::toLowerAscii(memberPath));
    auto found = keptMembers.find(key);
    if (found == keptMembers.end())
        found = keptMembers.emplace(key, readShared(archivePath, memberPath)).first;
    return found->second;
}

void tellMissingImageFile(const std::string& memberPath)
{
    tellImageFileOnce(fileKind(memberPath), std::string(), memberPath,
        QStringLiteral("is in none of the game's archives"));
}

void forgetToldImageFiles() { toldImageFiles.clear(); }

FeatureImageReadings::FeatureImageReadings() { ++readingSessions; }

FeatureImageReadings::~FeatureImageReadings()
{
    if (--readingSessions == 0)
        keptMembers.clear();
}

FeatureImageKind featureImageKind(const std::string& memberPath, std::span<const uint8_t> bytes)
{
    if (text::endsWithIgnoreCase(memberPath, ".gaf"))
        return FeatureImageKind::Gaf;
    ByteReader in(bytes);
    if (in.fits(0, 4)) {
        const uint32_t version = in.u32();
        if (version == gaf::GafVersion || version == gaf::GafTruecolourVersion)
            return FeatureImageKind::Gaf;
    }
    if (text::endsWithIgnoreCase(memberPath, ".3do"))
        return FeatureImageKind::Model3do;
    return FeatureImageKind::None;
}

namespace gaf {

namespace {

// The sprite picture of a member already read.
std::optional<FeatureImage> spriteImage(const std::string& archivePath,
    const std::string& memberPath, std::span<const uint8_t> bytes, const std::string& seqName)
{
    const QString kind = QStringLiteral("sprite file");
    if (isTruecolour(bytes)) {
        tellImageFileOnce(kind, archivePath, memberPath,
            QStringLiteral("is of the truecolour variant, which is not supported"));
        return std::nullopt;
    }
    SequenceSearch search = SequenceSearch::Found;
    std::optional<FeatureImage> image = gafImageFromBytes(bytes, seqName, &search);
    switch (search) {
    case SequenceSearch::Found:
        break;
    case SequenceSearch::Missing:
        tellMissingSequenceOnce(archivePath, memberPath, seqName);
        break;
    case SequenceSearch::CutShort:
        tellImageFileOnce(kind, archivePath, memberPath, QStringLiteral("is cut short"));
        break;
    case SequenceSearch::Damaged:
        tellImageFileOnce(kind, archivePath, memberPath, QStringLiteral("is damaged"));
        break;
    }
    return image;
}

} // namespace

std::optional<FeatureImage> gafImageFromBytes(
    std::span<const uint8_t> data, const std::string& seqName, SequenceSearch* search)
{
    std::string error;
    auto image = readGafImage(data, seqName, &error, search);
    if (!image && !error.empty())
        ui::MsgBox(QStringLiteral("Error ") + QString::fromStdString(error), ui::vbOKOnly);
    return image;
}

std::optional<FeatureImage> LoadGAFImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName)
{
    const auto bytes = readFeatureImageMember(archivePath, memberPath);
    if (!bytes)
        return std::nullopt;
    return spriteImage(archivePath, memberPath, *bytes, seqName);
}

} // namespace gaf

std::optional<FeatureImage> model3DOImageFromBytes(
    std::span<const uint8_t> data, classFastWin& surface)
{
    const Model3DO model = read3DOModel(data);
    for (const std::string& error : model.Errors)
        ui::MsgBox(QString::fromStdString(error), ui::vbOKOnly);
    if (!model.Errors.empty())
        return std::nullopt;
    return Draw3DOOutline(model, surface);
}

std::optional<FeatureImage> model3DOImageOnOutlineSurface(std::span<const uint8_t> data)
{
    // The feature palette's surface is the outlines' scratch space.
    classFastWin* surface = fastWin(ui::Surface::FeaturePalette);
    if (surface && surface->hBitmap != 0)
        return model3DOImageFromBytes(data, *surface);
    const FastWinSize size = FastWinSizes[size_t(ui::Surface::FeaturePalette)];
    classFastWin scratch;
    if (!scratch.Initialize(size.Width, size.Height, nullptr))
        return std::nullopt;
    return model3DOImageFromBytes(data, scratch);
}

std::optional<FeatureImage> Load3DOImage(
    const std::string& archivePath, const std::string& memberPath)
{
    const auto bytes = readFeatureImageMember(archivePath, memberPath);
    if (!bytes)
        return std::nullopt;
    return model3DOImageOnOutlineSurface(*bytes);
}

std::optional<FeatureImage> loadFeatureImage(
    const std::string& archivePath, const std::string& memberPath, const std::string& seqName)
{
    const auto bytes = readFeatureImageMember(archivePath, memberPath);
    if (!bytes)
        return std::nullopt;
    switch (featureImageKind(memberPath, *bytes)) {
    case FeatureImageKind::Gaf:
        return gaf::spriteImage(archivePath, memberPath, *bytes, seqName);
    case FeatureImageKind::Model3do: {
        std::optional<FeatureImage> image = model3DOImageOnOutlineSurface(*bytes);
        if (image)
            centreHotSpot(*image);
        return image;
    }
    case FeatureImageKind::None:
        break;
    }
    return std::nullopt;
}
