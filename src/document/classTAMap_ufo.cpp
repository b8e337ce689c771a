// Saving a map as an archive of the game: its settings, its map file and a short credit text.
#include "document/classTAMap.h"

#include "document/member_digest.h"
#include "document/tnt_format.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "platform/version.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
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
// disk, a read-only file), or refused a member kept from the old archive: these say more than a
// hint about memory.
class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Another save replaced the archive after this one read it: nothing was written.
class Overtaken : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How often a save reads the archive again and writes anew when other saves keep replacing it
// before it can, before it gives up and says so.
constexpr int SaveAttempts = 8;

std::string mapMember(const std::string& title, const char* extension)
{
    return "maps\\" + title + extension;
}

// The bytes of a member kept from the archive being replaced, added as they were read.
using hpi::HeldBytes;

// The names the save writes the map under: its settings member and its map member.
struct MapMembers
{
    std::string settings;
    std::string map;
};

bool sameFile(const std::string& a, const std::string& b)
{
    const QString first = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

// True when target is the archive the map was last read from or saved as.
bool readFrom(const classTAMap& map, const std::string& target)
{
    return !map.Source.member.empty() && sameFile(map.Source.archive, target);
}

// Saved back into the archive it was read from, the map keeps the member it came from, so that
// the archive's other maps stay as they are; anywhere else its members are named after the
// archive.
MapMembers mapMembers(const classTAMap& map, const std::string& target, const std::string& title)
{
    if (readFrom(map, target))
        return { paths::settingsPathOf(map.Source.member), map.Source.member };
    return { mapMember(title, ".ota"), mapMember(title, ".tnt") };
}

// The member paths of the archive being put together, to find the members that cannot stand
// beside those added before: a folder of an archive holds one entry of a name, ignoring case,
// be it a file or a folder.
class MemberNames
{
public:
    // Adds path, a member the save writes when saved; why it cannot stand beside the earlier
    // ones, in words for the user, or nothing when it was added.
    std::optional<QString> add(const std::string& path, bool saved)
    {
        const std::string folded = text::toLowerAscii(path);
        for (size_t cut = folded.find('\\'); cut != std::string::npos;
             cut = folded.find('\\', cut + 1)) {
            const auto found = mEntries.find(folded.substr(0, cut));
            if (found != mEntries.end() && !found->second.folder)
                return QStringLiteral("in a folder of the name of the file %1")
                    .arg(named(found->second));
        }
        if (const auto found = mEntries.find(folded); found != mEntries.end()) {
            const Entry& earlier = found->second;
            if (earlier.folder)
                return QStringLiteral("a file of the name of the folder of %1").arg(named(earlier));
            if (earlier.member == path)
                return QStringLiteral("a second file of that name");
            return QStringLiteral("the name of %1 in other case, which names in an archive do "
                                  "not tell apart")
                .arg(named(earlier));
        }
        for (size_t cut = folded.find('\\'); cut != std::string::npos;
             cut = folded.find('\\', cut + 1))
            mEntries.try_emplace(folded.substr(0, cut), Entry { true, saved, path });
        mEntries.emplace(folded, Entry { false, saved, path });
        return std::nullopt;
    }

private:
    struct Entry
    {
        bool folder = false;
        bool saved = false;
        // The member that made the entry: the file itself, or the first file in the folder.
        std::string member;
    };
    static QString named(const Entry& entry)
    {
        const QString name = text::fromCp1252(entry.member);
        return entry.saved ? name + QStringLiteral(" that saving writes") : name;
    }

    std::unordered_map<std::string, Entry> mEntries;
};

// A member of the archive being replaced that saving cannot keep, and why.
struct LostMember
{
    std::string member;
    QString why;
};

// A member as saving writes it: one of the map's own (its settings, its map file, the credit
// text), made anew, or one kept from the archive being replaced.
struct PlacedMember
{
    std::string member;
    std::shared_ptr<const HeldBytes> kept;
};

// What the archive being replaced holds besides the map's own members: a credit text, a readme,
// feature files shipped with the map, other maps. Saving keeps them byte for byte under their
// own names; the members that cannot be read or cannot stand beside the others, or the whole
// archive, are named to the user.
struct OtherMembers
{
    // The archive's file as it was read; the save replaces it only while it stands so.
    FileStamp read;
    // The map's own members, when it was read from the archive or saved as it, that another
    // open map or another program changed since.
    std::vector<std::string> changed;
    // Every member saving writes, in the order the archive held them, so that a reader (the
    // map picker's list among them) finds them as before; the map's own members that it did
    // not hold come last.
    std::vector<PlacedMember> members;
    std::vector<std::string> unreadable;
    std::vector<LostMember> clashing;
    bool archiveUnreadable = false;
};

// The map's own members that the archive holds otherwise than when the map last read or wrote
// them; one it no longer holds loses nothing.
std::vector<std::string> changedMembers(
    const classTAMap& map, const MapMembers& own, int32_t archive)
{
    std::vector<std::string> changed;
    const std::pair<const std::string&, const MemberDigest&> members[]
        = { { own.map, map.Source.mapDigest }, { own.settings, map.Source.settingsDigest } };
    for (const auto& [member, then] : members) {
        const MemberDigest now = memberDigest(archive, member);
        if (now.state != MemberDigest::State::Absent && now != then)
            changed.push_back(member);
    }
    return changed;
}

// The members of the archive open as archive that saving keeps, in their order, with the map's
// own members where they stand; those named written that it does not hold are left in
// written.
void placeMembers(OtherMembers& other, int32_t archive, std::vector<std::string>& written)
{
    std::vector<std::string> listed;
    hpi::HPIForEachFile(
        archive, [&listed](const std::string& member) { listed.push_back(member); });
    MemberNames names;
    for (const std::string& member : written)
        names.add(member, true);
    // The members the save writes anew replace the first member of each of their names, the
    // one a reader finds.
    for (const std::string& member : listed) {
        const auto replaced = std::find_if(written.begin(), written.end(),
            [&](const std::string& name) { return text::equalsIgnoreCase(name, member); });
        if (replaced != written.end()) {
            other.members.push_back({ *replaced, nullptr });
            written.erase(replaced);
            continue;
        }
        if (std::optional<QString> why = names.add(member, false)) {
            other.clashing.push_back({ member, std::move(*why) });
            continue;
        }
        std::optional<std::vector<uint8_t>> bytes = hpi::HPIReadFile(archive, member);
        if (bytes)
            other.members.push_back(
                { member, std::make_shared<const HeldBytes>(std::move(*bytes)) });
        else
            other.unreadable.push_back(member);
    }
}

// What the archive at archivePath holds besides the map's own members, and which of these
// changed since the map read or wrote them when source, the map, was read from it.
OtherMembers otherMembers(
    const MapMembers& own, const std::string& archivePath, const classTAMap* source)
{
    OtherMembers other;
    std::vector<std::string> written = { own.settings, own.map, CreditMember };
    // Taken before the archive is opened: one replaced in between is found changed when the
    // save would replace it.
    other.read = archivePath.empty() ? FileStamp {} : FileStamp::of(archivePath);
    const int32_t archive = other.read.found ? hpi::HPIOpen(archivePath) : 0;
    if (archive != 0) {
        other.read = hpi::HPIArchiveStamp(archive);
        if (source && other.read != source->Source.stamp)
            other.changed = changedMembers(*source, own, archive);
        placeMembers(other, archive, written);
        hpi::HPIClose(archive);
    } else {
        other.archiveUnreadable = other.read.found;
    }
    for (std::string& member : written)
        other.members.push_back({ std::move(member), nullptr });
    return other;
}

QString namesOf(const std::vector<std::string>& members, const QString& separator)
{
    QStringList names;
    for (const std::string& member : members)
        names << text::fromCp1252(member);
    return names.join(separator);
}

// Asks before replacing an archive whose members, or all of it, cannot be read and kept, or
// that holds another's changes to the map's own members.
bool confirmLosing(const OtherMembers& other, const std::string& archivePath)
{
    if (!other.archiveUnreadable && other.changed.empty() && other.unreadable.empty()
        && other.clashing.empty())
        return true;
    const QString name = QString::fromStdString(paths::nativeFileName(archivePath));
    QString question;
    if (other.archiveUnreadable) {
        question = QStringLiteral("The archive %1 cannot be read: saving will replace it and "
                                  "whatever it holds. Save anyway?")
                       .arg(name);
    } else {
        // What the archive holds that saving loses, each said once.
        QStringList held;
        if (!other.changed.empty())
            held << QStringLiteral("changes to %1 made since this map was opened or last saved, "
                                   "by another open map or another program, which saving will "
                                   "replace")
                        .arg(namesOf(other.changed, QStringLiteral(" and ")));
        if (!other.unreadable.empty())
            held << QStringLiteral("files that cannot be read, which saving will remove: %1")
                        .arg(namesOf(other.unreadable, QStringLiteral(", ")));
        if (!other.clashing.empty()) {
            QStringList names;
            for (const LostMember& lost : other.clashing)
                names << QStringLiteral("%1 (%2)").arg(text::fromCp1252(lost.member), lost.why);
            held << QStringLiteral("files whose names an archive cannot hold beside the others, "
                                   "which saving will remove: %1")
                        .arg(names.join(QStringLiteral("; ")));
        }
        QStringList sentences;
        for (const QString& what : held)
            sentences << (sentences.isEmpty()
                    ? QStringLiteral("The archive %1 holds %2.").arg(name, what)
                    : QStringLiteral("It also holds %1.").arg(what));
        question = sentences.join(QLatin1Char(' ')) + QStringLiteral(" Save anyway?");
    }
    // Each of these loses something for good: No is the answer Enter gives.
    return ui::MsgBox(question, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
               QStringLiteral("Save Map"))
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

// The map's members as saving adds them, whose digests are taken once they are written; the map
// member's is made while it is packed.
struct AddedMembers
{
    std::shared_ptr<DigestingBytes> map;
    std::string settings;
};

// The digests of the map's members as saving wrote them.
struct WrittenDigests
{
    MemberDigest map;
    MemberDigest settings;
};

AddedMembers addMembers(
    classTAMap& map, int32_t pack, const MapMembers& own, const OtherMembers& other)
{
    // The header is recomputed first, as for an exported map file. The map file's bytes are
    // made from the map's arrays while packing runs, never held whole.
    const auto mapFile = std::make_shared<DigestingBytes>(map.tntFileMember());
    std::string settings = map.OTAText();
    for (const auto& [member, kept] : other.members) {
        if (kept) {
            // Members that clash were left out before; one refused here is no matter of memory.
            if (hpi::HPIAddFileFromBytes(pack, member, kept) == 0)
                throw WriteError(member + " could not be kept in the archive.");
        } else if (member == own.settings) {
            addMember(pack, own.settings, settings.data(), settings.size());
        } else if (member == own.map) {
            if (hpi::HPIAddFileFromBytes(pack, own.map, mapFile) == 0)
                throw std::runtime_error(own.map + " could not be added to the archive.");
        } else if (!classTAMap::SaveCopyright(pack)) {
            throw std::runtime_error(CreditMember + " could not be added to the archive.");
        }
    }
    return { mapFile, std::move(settings) };
}

// Writes the archive, where it still is the one other was read from; returns the digests of the
// map's members as written, and the new archive's stamp in replaced.
WrittenDigests writeArchive(classTAMap& map, const std::string& target, const MapMembers& own,
    const OtherMembers& other, int16_t CompressType, hpi::ReplacedFile& replaced)
{
    const int32_t pack = hpi::HPICreate(target, PackProgressCallback);
    if (pack == 0)
        throw CreateError(target.empty() ? "the map has no file name."
                                         : "the archive " + target + " could not be created.");
    AddedMembers added;
    try {
        added = addMembers(map, pack, own, other);
    } catch (...) {
        discardPack(pack);
        throw;
    }
    progressWindow().Captions(QStringLiteral("Compressing map..."), QString());
    // Packed beside the old archive and renamed over it, so a failed save keeps it.
    hpi::PackError why;
    replaced = { other.read, {} };
    if (hpi::HPIPackArchive(pack, CompressType, &why, &replaced) != 0)
        return { added.map->digest(), digestOf(added.settings) };
    if (why.changedMeanwhile)
        throw Overtaken(why.reason);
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

std::optional<QString> classTAMap::archiveNameProblem(
    const std::string& MapName, const QString& Typed)
{
    // A map never named has no name to refuse; its save reports that it has none.
    if (MapName.empty())
        return std::nullopt;
    const QString file = QString::fromStdString(paths::nativeFileName(MapName));
    // The game runs on Windows and keeps its maps in Windows folders.
    std::optional<QString> why = paths::windowsNameProblem(file);
    if (const QString outside = text::firstOutsideCp1252(file); !why && !outside.isEmpty())
        why = QStringLiteral("holds the character \"%1\", which the game's file names cannot hold")
                  .arg(outside);
    if (const std::string member = memberNameProblem(archiveTitle(MapName) + ".tnt");
        !why && !member.empty())
        why = QString::fromStdString(member);
    if (!why)
        return std::nullopt;
    return paths::nameRefusal(Typed.isEmpty() ? file : Typed, *why);
}

std::string classTAMap::archivePath(const std::string& MapName)
{
    // Archives copied from Windows often end in ".UFO". Windows would write into that file, and
    // two archives whose names differ only in case would be one name twice in the game's folder.
    const std::string named = MapName + ".ufo";
    return paths::findSiblingIgnoringCase(named, paths::nativeFileName(named)).value_or(named);
}

bool classTAMap::mayReplaceOtherArchive() const
{
    // A map without a name, or with one the save refuses, writes nothing; the save says why.
    if (MapFilename.empty() || archiveNameProblem(MapFilename))
        return true;
    const std::string target = archivePath(MapFilename);
    return readFrom(*this, target)
        || ui::MayReplaceWritten(QString::fromStdString(target), QStringLiteral("Save Map"));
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
    const std::string target = MapFilename.empty() ? std::string() : archivePath(MapFilename);
    const MapMembers own = mapMembers(*this, target, archiveTitle(MapFilename));
    QString message;
    // Another save (another editor's, of another map of the archive) that replaces the archive
    // after this one read it makes this one read it again and write anew, so that neither
    // undoes the other.
    for (int attempt = 1; message.isEmpty(); ++attempt) {
        OtherMembers other;
        {
            ui::BusyPointer busy;
            other = otherMembers(own, target, readFrom(*this, target) ? this : nullptr);
        }
        if (!confirmLosing(other, target))
            return false;
        ui::BusyPointer busy;
        ProgressSession progress(QStringLiteral("Initializing..."), QStringLiteral("Saving map"));
        ui::DoEvents();
        try {
            hpi::ReplacedFile replaced;
            const WrittenDigests written
                = writeArchive(*this, target, own, other, CompressType, replaced);
            Source = { target, own.map, written.map, written.settings, replaced.written };
            return true;
        } catch (const Overtaken&) {
            if (attempt < SaveAttempts)
                continue;
            message = QStringLiteral("There was an error saving this map: other saves replaced "
                                     "%1 each time before this one could. The map was not "
                                     "saved; save it again.")
                          .arg(QString::fromStdString(paths::nativeFileName(target)));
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
