// The map document's map files: reading a map from disk or from an archive member, and exporting
// it as a map file with its settings file beside it.
#include "document/classTAMap.h"

#include "document/tnt_format.h"
#include "features/classFeature.h"
#include "platform/atomic_file.h"
#include "platform/hpi/hpiutil.h"
#include "platform/paths.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace {

// A map file on disk, read where the reader asks.
class FileSource : public tnt::BlockSource
{
public:
    explicit FileSource(QFile& file)
        : mFile(file)
    { }
    uint64_t size() const override { return uint64_t(mFile.size()); }
    size_t readAt(uint64_t offset, void* destination, size_t count) override
    {
        if (!mFile.seek(qint64(offset)))
            return 0;
        const qint64 got = mFile.read(static_cast<char*>(destination), qint64(count));
        return got < 0 ? 0 : size_t(got);
    }

private:
    QFile& mFile;
};

// An open map member of an archive, decoded where the reader asks: large reads land straight
// in the document's arrays, their chunks decoded on several threads, and make the member's
// digest on the way. Closed with the source.
class MemberSource : public tnt::BlockSource
{
public:
    explicit MemberSource(int32_t member)
        : mMember(member)
        , mSize(hpi::HPIMemberSize(member))
        , mDigest(size())
    { }
    ~MemberSource() override { hpi::HPICloseFile(mMember); }
    MemberSource(const MemberSource&) = delete;
    MemberSource& operator=(const MemberSource&) = delete;

    uint64_t size() const override { return uint64_t(std::max(mSize, 0)); }
    // A read within the member that comes back short met a damaged chunk.
    size_t readAt(uint64_t offset, void* destination, size_t count) override
    {
        if (offset >= size())
            return 0;
        count = size_t(std::min<uint64_t>(count, size() - offset));
        if (count == 0)
            return 0;
        if (hpi::HPIGet(destination, mMember, int32_t(offset), int32_t(count)) != int32_t(count))
            throw FormatError("the map could not be read from the archive");
        mDigest.take(offset, static_cast<const uint8_t*>(destination), count);
        return count;
    }
    // The member's digest, the bytes the map's reader passed over read now.
    MemberDigest digest()
    {
        return mDigest.finish([this](uint64_t offset, uint8_t* destination, size_t count) {
            return hpi::HPIGet(destination, mMember, int32_t(offset), int32_t(count))
                == int32_t(count);
        });
    }

private:
    int32_t mMember;
    int32_t mSize;
    DigestBuilder mDigest;
};

QString describe(const std::exception& error) { return QString::fromLocal8Bit(error.what()); }

// Fills the document from a map file's blocks, minimap included; returns how many tile positions
// name a tile past the map's tiles.
size_t readMapBlocks(
    classTAMap& map, tnt::BlockSource& source, const std::function<void()>& betweenPieces)
{
    tnt::MapBlocks blocks = tnt::readMap(source, betweenPieces);
    std::vector<uint8_t> minimap(classMinimap::DataSize);
    const uint64_t minimapAt = uint64_t(blocks.header[tnt::MiniMapOffset]) + tnt::MinimapSizeFields;
    minimap.resize(source.readAt(minimapAt, minimap.data(), minimap.size()));

    map.TNTHeader = blocks.header;
    map.TileMap = std::move(blocks.tileMap);
    map.Heights = std::move(blocks.heights);
    map.FeatureMap = std::move(blocks.featureMap);
    map.TileData = std::move(blocks.tileData);
    map.AnimationsCreateList(blocks.featureBlock);
    map.Minimap.HeaderWidth = map.TNTHeader[tnt::Width];
    map.Minimap.HeaderHeight = map.TNTHeader[tnt::Height];
    map.Minimap.MiniMapLoad(minimap);
    return blocks.tilesPastCount;
}

// Tile numbers past the tile graphics are kept as they are, so that saving renumbers nothing;
// the view shows them blank. Said once, when the map opens.
void tellTilesPastCount(size_t places, int32_t tiles)
{
    if (places == 0)
        return;
    ui::MsgBox(QStringLiteral("In %1 places this map names a tile it does not have (it has %2 "
                              "tiles). Those places are drawn blank, and keep their tile numbers "
                              "when the map is saved.")
                   .arg(places)
                   .arg(tiles),
        ui::vbExclamation, QStringLiteral("Load Map"));
}

// The map and settings members of an archive, the map member open; returns the tile positions
// past the map's tiles.
size_t readArchiveMap(
    classTAMap& map, int32_t HPI, const std::string& Filename, MemberSource& source)
{
    ProgressSink& window = progressWindow();
    window.Captions(QStringLiteral("Loading map information..."), QString());
    const size_t pastCount = readMapBlocks(map, source, {});
    window.Update(1, 4);
    window.Captions(QStringLiteral("Loading textures..."), QString());
    window.Update(1, 1);

    const auto settings = hpi::HPIReadFile(HPI, paths::settingsPathOf(Filename));
    if (settings)
        map.OTALoadText(
            std::string_view(reinterpret_cast<const char*>(settings->data()), settings->size()));
    else
        map.OTADefaults();
    return pastCount;
}

} // namespace

std::string classTAMap::LoadMap(const std::string& Filename)
{
    // Window events run meanwhile; commands started by them refuse until this ends.
    ui::OperationGuard guard;
    MapLoaded = false;
    ui::BusyPointer busy;
    QFile file(QString::fromStdString(Filename));
    if (!file.open(QIODevice::ReadOnly)) {
        Initialize();
        return file.errorString().toStdString();
    }
    ui::DoEvents();
    try {
        FileSource source(file);
        const size_t pastCount = readMapBlocks(*this, source, [] { ui::DoEvents(); });
        OTALoad(paths::settingsPathOf(Filename));
        file.close();
        MapLoaded = true;
        MapFilename = paths::withoutShortExtension(Filename);
        Source = {};
        MapInitialize();
        tellTilesPastCount(pastCount, TNTHeader[tnt::TileCount]);
    } catch (const std::exception& error) {
        // The caller tells the user that the map could not be loaded, and why.
        Initialize();
        return error.what();
    }
    return {};
}

std::string classTAMap::LoadMapHPI(
    const std::string& HPIFilename, int32_t HPI, const std::string& Filename)
{
    // Window events run meanwhile; commands started by them refuse until this ends.
    ui::OperationGuard guard;
    MapLoaded = false;
    ui::BusyPointer busy;
    std::optional<ProgressSession> progress;
    progress.emplace(QStringLiteral("Initializing..."), QStringLiteral("Loading map"));
    ui::DoEvents();
    const int32_t member = hpi::HPIOpenFile(HPI, Filename);
    if (member == 0) {
        progress.reset();
        Initialize();
        return "the archive holds no member " + Filename;
    }
    MemberSource source(member);
    try {
        const size_t pastCount = readArchiveMap(*this, HPI, Filename, source);
        progress.reset();
        MapLoaded = true;
        MapFilename = paths::withoutShortExtension(HPIFilename);
        Source = { HPIFilename, Filename, source.digest(),
            memberDigest(HPI, paths::settingsPathOf(Filename)), hpi::HPIArchiveStamp(HPI) };
        MapInitialize();
        tellTilesPastCount(pastCount, TNTHeader[tnt::TileCount]);
    } catch (const tnt::VersionError&) {
        progress.reset();
        ui::MsgBox(QStringLiteral("There was an error loading your map: "), ui::vbExclamation);
        Initialize();
    } catch (const std::exception& error) {
        progress.reset();
        ui::MsgBox(QStringLiteral("There was an error loading your map: ") + describe(error),
            ui::vbExclamation);
        Initialize();
    }
    return {};
}

namespace {

// The reason of a failed write, with the file it concerns.
std::string failure(const AtomicFile& file, const WriteResult& result)
{
    return QStringLiteral("%1: %2").arg(file.path(), result.reason).toStdString();
}

// Writes a map file's bytes into a file that replaces the old one only on commit.
class SaveFileSink : public tnt::ByteSink
{
public:
    explicit SaveFileSink(AtomicFile& file)
        : mFile(file)
    { }
    void write(const void* data, size_t count) override
    {
        if (!mFile.write(data, count))
            throw FormatError(failure(mFile, mFile.finish()));
    }

private:
    AtomicFile& mFile;
};

// The settings file beside a map file: an existing one of any case, else "<map>.ota".
std::string settingsFileFor(const std::string& mapPath)
{
    const std::string wanted = paths::settingsPathOf(mapPath);
    const auto existing = paths::findSiblingIgnoringCase(mapPath, paths::nativeFileName(wanted));
    return existing ? *existing : wanted;
}

// What the map file is written from; the minimap block is made in minimapBlock.
tnt::MapContent mapContent(const classTAMap& map, std::vector<uint8_t>& minimapBlock)
{
    tnt::MapContent content;
    content.width = map.TNTHeader[tnt::Width];
    content.height = map.TNTHeader[tnt::Height];
    content.seaLevel = map.TNTHeader[tnt::SeaLevel];
    content.tileMap = map.TileMap;
    content.heights = map.Heights;
    content.featureMap = map.FeatureMap;
    content.tileData = map.TileData;
    for (size_t i = 1; i < map.MapFeatures.size(); ++i) {
        const auto& feature = map.MapFeatures[i];
        content.featureNames.push_back(feature ? feature->Name : std::string());
    }
    minimapBlock.assign(classMinimap::BlockSize, 0);
    map.Minimap.WriteMinimap(minimapBlock, 0);
    content.minimapBlock = minimapBlock;
    return content;
}

} // namespace

namespace {

// The map file as an archive member, made from the document's arrays while it is packed.
class MapFileMember : public hpi::MemberBytes
{
public:
    explicit MapFileMember(const tnt::MapContent& content)
        : mFile(content)
    { }
    uint64_t size() const override { return mFile.size(); }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        mFile.copy(offset, destination, count);
    }
    hpi::MemberContent contentOf(uint64_t offset, size_t count) const override
    {
        using Block = tnt::MapFileBytes::Block;
        // The header, too small to pack on its own terms, counts with the tile map after it.
        const uint64_t end = offset + count;
        const Block block = mFile.blockAt(
            end > tnt::HeaderSize ? std::max<uint64_t>(offset, tnt::HeaderSize) : offset);
        if (count > 1 && mFile.blockAt(end - 1) != block)
            return hpi::MemberContent::Several;
        switch (block) {
        case Block::TileMap:
            return hpi::MemberContent::Numbers;
        case Block::Attributes:
            return hpi::MemberContent::Records;
        case Block::TileGraphics:
        case Block::Minimap:
            return hpi::MemberContent::Pixels;
        default:
            return hpi::MemberContent::Mixed;
        }
    }
    const tnt::Header& header() const { return mFile.header(); }

private:
    tnt::MapFileBytes mFile;
};

} // namespace

std::vector<uint8_t> classTAMap::tntFileBytes()
{
    const auto member = tntFileMember();
    std::vector<uint8_t> bytes(member->size());
    member->copy(0, bytes.data(), bytes.size());
    return bytes;
}

std::shared_ptr<const hpi::MemberBytes> classTAMap::tntFileMember()
{
    std::vector<uint8_t> minimapBlock;
    auto member = std::make_shared<const MapFileMember>(mapContent(*this, minimapBlock));
    TNTHeader = member->header();
    return member;
}

QString classTAMap::tooManyTilesMessage() const
{
    // The tiles held, or more when tile numbers name tiles past them: the count that does not
    // fit.
    int64_t tiles = int64_t(TileData.size() / TileBytes);
    if (!TileMap.empty())
        tiles = std::max(tiles, int64_t(*std::max_element(TileMap.begin(), TileMap.end())) + 1);
    return QStringLiteral("This map uses %1 tiles, but a map file holds at most %2. Tiles must "
                          "be removed or repeated until it uses no more than %2.")
        .arg(tiles)
        .arg(tnt::MaxTileNumber + 1);
}

bool classTAMap::askToPasteOverlay()
{
    if (!OverlayArea.Usable)
        return true;
    // Cancel is offered beside Yes and No: a block lifted from the map leaves tile 0 and
    // height 0 under it, which No writes into the file.
    const int answer = ui::MsgBox(
        QStringLiteral("You have unpasted sections on your map.  Do you want to paste them now?"),
        ui::vbQuestion | ui::vbYesNoCancel, QStringLiteral("Save Map"));
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbYes)
        OverlayPaste();
    return true;
}

void classTAMap::SaveTNT(const std::string& Filename)
{
    if (!askToPasteOverlay())
        return;
    try {
        std::vector<uint8_t> minimapBlock;
        const tnt::MapContent content = mapContent(*this, minimapBlock);
        // Both files are complete before either replaces what was there.
        AtomicFile mapFile(QString::fromStdString(Filename));
        if (mapFile.failed())
            throw FormatError(failure(mapFile, mapFile.finish()));
        SaveFileSink sink(mapFile);
        TNTHeader = tnt::writeMap(content, sink);
        AtomicFile settingsFile(QString::fromStdString(settingsFileFor(Filename)));
        settingsFile.write(OTAText());
        if (const WriteResult both = AtomicFile::commitTogether({ &mapFile, &settingsFile }); !both)
            throw FormatError(failure(settingsFile.failed() ? settingsFile : mapFile, both));
    } catch (const tnt::TooManyTilesError&) {
        ui::MsgBox(tooManyTilesMessage(), ui::vbExclamation, QStringLiteral("Export Map"));
    } catch (const std::exception& error) {
        ui::MsgBox(QStringLiteral("There was an error exporting this map: ") + describe(error),
            ui::vbExclamation, QStringLiteral("Export Map"));
    }
}
