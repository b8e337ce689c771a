// Saving a map as an archive of the game: its settings, its map file and a short credit text.
#include "document/classTAMap.h"

#include "document/tnt_format.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "platform/version.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const std::string CreditMember = "Quorvane.txt";

// The archive could not even be started; told apart from failures while it is built.
class CreateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The archive library could not write the archive, for the reason the system gave (a full
// disk, a read-only file), which says more than a hint about memory.
class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

std::string mapMember(const std::string& title, const char* extension)
{
    return "maps\\" + title + extension;
}

// The bytes of a member kept from the archive being replaced, added as they were read.
class HeldBytes : public hpi::MemberBytes
{
public:
    explicit HeldBytes(std::vector<uint8_t> bytes)
        : mBytes(std::move(bytes))
    { }
    uint64_t size() const override { return mBytes.size(); }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        std::copy_n(mBytes.begin() + std::ptrdiff_t(offset), count, destination);
    }

private:
    std::vector<uint8_t> mBytes;
};

// What the archive being replaced holds besides the map's own members: a credit text, a readme,
// feature files shipped with the map, a second map. Saving keeps them byte for byte under their
// own names; the members that cannot be read, or the whole archive, are named to the user.
struct OtherMembers
{
    std::vector<std::pair<std::string, std::shared_ptr<const HeldBytes>>> members;
    std::vector<std::string> unreadable;
    bool archiveUnreadable = false;
    // The archive's map under the name the save writes, when the map being saved was read from
    // another map of that archive: saving replaces it.
    std::string replacedMap;
};

bool sameFile(const std::string& a, const std::string& b)
{
    const QString first = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

// The members the save writes anew: the map's own, the credit text and, saving into the archive
// the map was read from, the member it was read from with its settings, which the map's own
// now stand for.
std::vector<std::string> replacedMembers(
    const classTAMap& map, const std::string& archivePath, const std::string& title)
{
    std::vector<std::string> replaced
        = { mapMember(title, ".ota"), mapMember(title, ".tnt"), CreditMember };
    if (!map.SourceMember.empty() && sameFile(map.SourceArchive, archivePath)) {
        replaced.push_back(map.SourceMember);
        replaced.push_back(paths::settingsPathOf(map.SourceMember));
    }
    return replaced;
}

OtherMembers otherMembers(
    const classTAMap& map, const std::string& archivePath, const std::string& title)
{
    OtherMembers other;
    if (!QFileInfo(QString::fromStdString(archivePath)).isFile())
        return other;
    const int32_t archive = hpi::HPIOpen(archivePath);
    if (archive == 0) {
        other.archiveUnreadable = true;
        return other;
    }
    const std::vector<std::string> replaced = replacedMembers(map, archivePath, title);
    std::vector<std::string> listed;
    hpi::HPIForEachFile(
        archive, [&listed](const std::string& member) { listed.push_back(member); });
    const std::string ownMap = mapMember(title, ".tnt");
    const bool fromAnotherMap = !map.SourceMember.empty()
        && !text::equalsIgnoreCase(map.SourceMember, ownMap)
        && sameFile(map.SourceArchive, archivePath);
    std::set<std::string> seen;
    for (const std::string& member : listed) {
        if (fromAnotherMap && text::equalsIgnoreCase(member, ownMap))
            other.replacedMap = member;
        const bool own = std::any_of(replaced.begin(), replaced.end(),
            [&](const std::string& name) { return text::equalsIgnoreCase(name, member); });
        // A second member of one name cannot be told from the first.
        if (own || !seen.insert(text::toLowerAscii(member)).second)
            continue;
        std::optional<std::vector<uint8_t>> bytes = hpi::HPIReadFile(archive, member);
        if (bytes)
            other.members.emplace_back(
                member, std::make_shared<const HeldBytes>(std::move(*bytes)));
        else
            other.unreadable.push_back(member);
    }
    hpi::HPIClose(archive);
    return other;
}

// Asks before replacing an archive whose members, or all of it, cannot be read and kept, and
// before a map of the archive is replaced by another map read from it.
bool confirmLosing(const classTAMap& map, const OtherMembers& other, const std::string& archivePath)
{
    const QString name = QString::fromStdString(paths::nativeFileName(archivePath));
    if (!other.replacedMap.empty()
        && ui::MsgBox(QStringLiteral("The archive %1 holds the map %2, which saving replaces with "
                                     "the map read from %3. Save anyway?")
                          .arg(name, text::fromCp1252(other.replacedMap),
                              text::fromCp1252(map.SourceMember)),
               ui::vbYesNo | ui::vbExclamation, QStringLiteral("Save Map"))
            != ui::vbYes)
        return false;
    if (!other.archiveUnreadable && other.unreadable.empty())
        return true;
    QString question;
    if (other.archiveUnreadable) {
        question = QStringLiteral("The archive %1 cannot be read: saving will replace it and "
                                  "whatever it holds. Save anyway?")
                       .arg(name);
    } else {
        QStringList names;
        for (const std::string& member : other.unreadable)
            names << text::fromCp1252(member);
        question = QStringLiteral("The archive %1 holds files that cannot be read, which saving "
                                  "will remove: %2. Save anyway?")
                       .arg(name, names.join(QStringLiteral(", ")));
    }
    return ui::MsgBox(question, ui::vbYesNo | ui::vbExclamation, QStringLiteral("Save Map"))
        == ui::vbYes;
}

void addMember(int32_t pack, const std::string& memberPath, const void* data, size_t size)
{
    if (size > size_t(INT32_MAX))
        throw std::runtime_error(memberPath + " is too large for an archive.");
    if (hpi::HPIAddFileFromMemory(pack, memberPath, data, int32_t(size)) == 0)
        throw std::runtime_error(memberPath + " could not be added to the archive.");
}

// Lets go of a pack that will not be written: packing with no valid method writes nothing.
void discardPack(int32_t pack) { hpi::HPIPackArchive(pack, 0); }

void addMembers(classTAMap& map, int32_t pack, const std::string& title, const OtherMembers& other)
{
    // The header is recomputed first, as for an exported map file. The map file's bytes are
    // made from the map's arrays while packing runs, never held whole.
    const auto mapFile = map.tntFileMember();
    const std::string settings = map.OTAText();
    addMember(pack, mapMember(title, ".ota"), settings.data(), settings.size());
    if (hpi::HPIAddFileFromBytes(pack, mapMember(title, ".tnt"), mapFile) == 0)
        throw std::runtime_error(mapMember(title, ".tnt") + " could not be added to the archive.");
    if (!classTAMap::SaveCopyright(pack))
        throw std::runtime_error(CreditMember + " could not be added to the archive.");
    for (const auto& [member, bytes] : other.members) {
        if (hpi::HPIAddFileFromBytes(pack, member, bytes) == 0)
            throw std::runtime_error(member + " could not be kept in the archive.");
    }
}

void writeArchive(classTAMap& map, const std::string& target, const std::string& title,
    const OtherMembers& other, int16_t CompressType)
{
    const int32_t pack = hpi::HPICreate(target, PackProgressCallback);
    if (pack == 0)
        throw CreateError(target.empty() ? "the map has no file name."
                                         : "the archive " + target + " could not be created.");
    try {
        addMembers(map, pack, title, other);
    } catch (...) {
        discardPack(pack);
        throw;
    }
    progressWindow().Captions(QStringLiteral("Compressing map..."), QString());
    // Packed beside the old archive and renamed over it, so a failed save keeps it.
    hpi::PackError why;
    if (hpi::HPIPackArchive(pack, CompressType, &why) != 0)
        return;
    if (why.outOfMemory || why.reason.empty())
        throw std::runtime_error("the archive " + target + " could not be written.");
    throw WriteError(why.reason + ".");
}

} // namespace

std::string classTAMap::copyrightText()
{
    return std::string("Made with Quorvane ") + QuorvaneVersion
        + "\r\n"
          "Quorvane by the Quorvane developers, 2026\r\n"
          "\r\n"
          "Contact: maps@quorvane.example";
}

bool classTAMap::SaveCopyright(int32_t FileHandle)
{
    const std::string credit = copyrightText();
    return hpi::HPIAddFileFromMemory(
               FileHandle, CreditMember, credit.data(), int32_t(credit.size()))
        != 0;
}

std::string classTAMap::archiveTitle(const std::string& MapName)
{
    return text::toCp1252(QString::fromStdString(paths::nativeFileName(MapName)));
}

std::optional<QString> classTAMap::archiveNameProblem(const std::string& MapName)
{
    // A map never named has no name to refuse; its save reports that it has none.
    if (MapName.empty())
        return std::nullopt;
    const QString file = QString::fromStdString(paths::nativeFileName(MapName));
    const QString start = QStringLiteral("The map cannot be saved as \"%1.ufo\": ").arg(file);
    if (const QString outside = text::firstOutsideCp1252(file); !outside.isEmpty())
        return start
            + QStringLiteral("the game's file names cannot hold the character \"%1\".")
                  .arg(outside);
    if (const std::string why = memberNameProblem(archiveTitle(MapName) + ".tnt"); !why.empty())
        return start + QStringLiteral("its name %1.").arg(QString::fromStdString(why));
    // The game runs on Windows and keeps its maps in Windows folders.
    if (const std::optional<QString> why = paths::windowsNameProblem(file))
        return start + QStringLiteral("its name %1.").arg(*why);
    return std::nullopt;
}

bool classTAMap::SaveMap(const std::string& Filename, int16_t CompressType)
{
    static_cast<void>(Filename);
    // The map may carry the name of a file opened from disk, which need not suit an archive.
    if (const std::optional<QString> problem = archiveNameProblem(MapFilename)) {
        ui::MsgBox(*problem, ui::vbExclamation, QStringLiteral("Save Map"));
        return false;
    }
    // Window events run meanwhile; commands started by them refuse until this ends.
    ui::OperationGuard guard;
    if (!askToPasteOverlay())
        return false;
    const std::string target = MapFilename.empty() ? std::string() : MapFilename + ".ufo";
    const std::string title = archiveTitle(MapFilename);
    OtherMembers other;
    if (!target.empty()) {
        ui::BusyPointer busy;
        other = otherMembers(*this, target, title);
    }
    if (!confirmLosing(*this, other, target))
        return false;

    QString message;
    {
        ui::BusyPointer busy;
        ProgressSession progress(QStringLiteral("Initializing..."), QStringLiteral("Saving map"));
        ui::DoEvents();
        try {
            writeArchive(*this, target, title, other, CompressType);
            SourceArchive = target;
            SourceMember = mapMember(title, ".tnt");
            return true;
        } catch (const CreateError& error) {
            message = QStringLiteral("There was an error saving your map: ")
                + QString::fromUtf8(error.what());
        } catch (const tnt::TooManyTilesError&) {
            message = tooManyTilesMessage();
        } catch (const WriteError& error) {
            message = QStringLiteral("There was an error saving this map: ")
                + QString::fromUtf8(error.what());
        } catch (const std::exception& error) {
            message = QStringLiteral("There was an error saving this map: ")
                + QString::fromUtf8(error.what())
                + QStringLiteral("  If you are low on memory, try freeing some, or exporting this "
                                 "map (File/Export Map) as a straight TNT to save memory.");
        }
    }
    ui::MsgBox(message, ui::vbExclamation, QStringLiteral("Save Map"));
    return false;
}
