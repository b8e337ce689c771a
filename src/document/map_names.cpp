// The names an open map is shown under.
#include "document/map_names.h"

#include "document/classTAMap.h"
#include "platform/file_stamp.h"
#include "platform/hpi/hpiutil.h"
#include "platform/text.h"

#include <unordered_map>

namespace {

struct MapCount
{
    FileStamp stamp;
    int32_t maps = 0;
};

// The maps of the archive at path, as the archive map picker lists them: its members ending in
// "tnt". The count is kept with the archive's stamp, since the names are asked for at every
// layout of the window.
int32_t mapsIn(const std::string& path)
{
    static std::unordered_map<std::string, MapCount> counted;
    const FileStamp stamp = FileStamp::of(path);
    if (!stamp.found)
        return 0;
    MapCount& known = counted[path];
    if (known.stamp == stamp)
        return known.maps;
    int32_t maps = 0;
    if (const int32_t archive = hpi::HPIOpen(path)) {
        hpi::HPIForEachFile(archive, [&maps](const std::string& member) {
            if (text::endsWithIgnoreCase(member, "tnt"))
                ++maps;
        });
        hpi::HPIClose(archive);
    }
    known = { stamp, maps };
    return maps;
}

} // namespace

QString mapOfArchive(const classTAMap& map)
{
    if (map.Source.member.empty() || map.Source.archive.empty() || mapsIn(map.Source.archive) < 2)
        return QString();
    std::string name = map.Source.member.substr(map.Source.member.rfind('\\') + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return text::fromCp1252(name);
}

QString shownMapName(
    int32_t Index, const QString& MapFilename, const QString& OfArchive, bool WholePath)
{
    if (MapFilename.isEmpty())
        return QStringLiteral("Untitled%1.ufo").arg(int64_t(Index) + 1);
    const QString name
        = (WholePath ? MapFilename : MapFilename.mid(MapFilename.lastIndexOf('/') + 1)) + ".ufo";
    return OfArchive.isEmpty() ? name : name + " - " + OfArchive;
}

QString shownMapName(int32_t Index, const classTAMap& map, bool WholePath)
{
    return shownMapName(
        Index, QString::fromStdString(map.MapFilename), mapOfArchive(map), WholePath);
}
