// An archive that a world is exported into when it is there already.
#include "sections/tileset_target.h"

#include "platform/text.h"
#include "platform/ui/ui.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unordered_set>

namespace {

const QString Title = QStringLiteral("Export HPI Tileset");
// Yes and No buttons with an exclamation icon, and No as the default, so pressing Enter exports
// nothing.
constexpr int Question = ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2;
// Names listed in a question at most; the rest are counted.
constexpr size_t NamesListed = 10;

// The count with its noun, except that one gives the singular text as passed: counted(3, "1
// section", "sections") is "3 sections", while counted(1, "section", "sections") is just
// "section".
QString counted(size_t n, const char* one, const char* many)
{
    return n == 1 ? QString::fromLatin1(one) : QStringLiteral("%1 %2").arg(n).arg(many);
}

// The names, the first few of them and how many more.
QString listed(const std::vector<std::string>& names, size_t cut)
{
    // Lists at most ten names, each with its first cut bytes dropped and read as Windows-1252, so
    // each name must be at least cut bytes long. With 13 names the list ends in " and 3 more".
    QStringList shown;
    for (size_t i = 0; i < names.size() && i < NamesListed; ++i)
        shown << text::fromCp1252(std::string_view(names[i]).substr(cut));
    QString list = shown.join(QStringLiteral(", "));
    if (names.size() > NamesListed)
        list += QStringLiteral(" and %1 more").arg(names.size() - NamesListed);
    return list;
}

} // namespace

std::optional<TilesetTarget> listTilesetTarget(
    const QString& Archive, const std::string& World, const std::vector<std::string>& Written)
{
    // A missing path, or one that names a folder, gives nothing.
    if (!QFileInfo(Archive).isFile())
        return std::nullopt;
    TilesetTarget target;
    const int32_t archive = hpi::HPIOpen(QFile::encodeName(Archive).toStdString());
    // A file that does not open as an archive comes back marked unreadable, with every list empty.
    if (archive == 0) {
        target.unreadable = true;
        return target;
    }
    // Both sides are lowered so that a written path matches a member whatever its letter case.
    std::unordered_set<std::string> written;
    for (const std::string& path : Written)
        written.insert(text::toLowerAscii(path));
    // The world's folder with its trailing separator. World "Moon" gives sections\moon\, which a
    // member of a world "Moonbase" does not start with.
    const std::string world = text::toLowerAscii("sections\\" + World + "\\");
    bool worldMet = false;
    // A member under that folder is replaced when a written path matches it, and removed
    // otherwise. Every other member goes before or after, split at the first world member met,
    // even when more world members follow it.
    hpi::HPIForEachFile(archive, [&](const std::string& member) {
        const std::string lower = text::toLowerAscii(member);
        if (lower.starts_with(world)) {
            worldMet = true;
            (written.count(lower) != 0 ? target.replaced : target.removed).push_back(member);
        } else
            (worldMet ? target.after : target.before).push_back({ member, nullptr });
    });
    hpi::HPIClose(archive);
    return target;
}

void readKeptMembers(TilesetTarget& Target, const QString& Archive)
{
    // Cleared so that a second read lists only what fails this time.
    Target.lost.clear();
    // An unreadable target is not opened again, and with no archive every kept member becomes
    // lost.
    const int32_t archive
        = Target.unreadable ? 0 : hpi::HPIOpen(QFile::encodeName(Archive).toStdString());
    for (std::vector<TilesetTarget::Member>* part : { &Target.before, &Target.after }) {
        for (TilesetTarget::Member& member : *part) {
            std::optional<std::vector<uint8_t>> bytes;
            if (archive != 0)
                bytes = hpi::HPIReadFile(archive, member.path);
            if (bytes)
                member.bytes = std::make_shared<const hpi::HeldBytes>(std::move(*bytes));
            else
                Target.lost.push_back(member.path);
        }
        // Members left without bytes are dropped, so before and after hold only what
        // addKeptMembers can write.
        std::erase_if(*part, [](const TilesetTarget::Member& m) { return !m.bytes; });
    }
    // The stamp comes from the archive while it is still open, or from the file itself when it
    // could not be opened.
    if (archive != 0) {
        Target.read = hpi::HPIArchiveStamp(archive);
        hpi::HPIClose(archive);
    } else
        Target.read = FileStamp::of(QFile::encodeName(Archive).toStdString());
}

bool mayExportInto(
    const TilesetTarget& Target, const QString& Archive, const std::string& World, size_t Sections)
{
    const QString world = text::fromCp1252(World);
    QString question = QStringLiteral("%1 already exists.").arg(Archive);
    if (Target.unreadable) {
        // Drops the final full stop so the sentence goes on: "... already exists and cannot be
        // read as an archive: ...".
        question.chop(1);
        question += QStringLiteral(" and cannot be read as an archive: exporting %1 replaces it "
                                   "and whatever it holds.\nDo you want to replace it?")
                        .arg(world);
        return ui::MsgBox(question, Question, Title) == ui::vbYes;
    }
    const QString written = counted(Sections, "1 section", "sections");
    // The number of world members the archive holds; 0 means the world is new to it.
    const size_t held = Target.replaced.size() + Target.removed.size();
    if (held == 0)
        question
            += QStringLiteral(" Exporting %1 into it adds the world's %2.").arg(world, written);
    else
        question += QStringLiteral(" Exporting %1 into it replaces the %2 of %1 it holds with the "
                                   "%3 the world has now.")
                        .arg(world, counted(held, "section", "sections"), written);
    // Each removed path starts with the world's folder, so cutting 9 bytes plus the world name's
    // length plus 1 leaves the name under it. For world "Moon", 14 bytes are cut from
    // sections\moon\old.sct, leaving old.sct.
    if (!Target.removed.empty()) {
        // Named below the world's folder, as Edit Sections shows them.
        const size_t cut = std::string("sections\\").size() + World.size() + 1;
        const size_t n = Target.removed.size();
        // A section renamed is among them, under its old name.
        question += n == 1
            ? QStringLiteral(" It removes the one that the world no longer has by that name: %1.")
                  .arg(listed(Target.removed, cut))
            : QStringLiteral(" It removes the %1 that the world no longer has by those names: %2.")
                  .arg(n)
                  .arg(listed(Target.removed, cut));
    }
    // Members outside the world's folder; when there are none, no sentence is added.
    const size_t others = Target.before.size() + Target.after.size();
    if (others == 1)
        question += QStringLiteral(" The other file it holds is kept as it is.");
    else if (others > 1)
        question
            += QStringLiteral(" The %1 other files it holds are kept as they are.").arg(others);
    question += QStringLiteral("\nDo you want to export into it?");
    return ui::MsgBox(question, Question, Title) == ui::vbYes;
}

bool mayLoseUnreadable(const TilesetTarget& Target, const QString& Archive)
{
    if (Target.lost.empty())
        return true;
    return ui::MsgBox(QStringLiteral("%1 holds files that cannot be read, which exporting into it "
                                     "removes: %2.\nDo you want to export into it anyway?")
                          .arg(Archive, listed(Target.lost, 0)),
               Question, Title)
        == ui::vbYes;
}

std::optional<std::string> addKeptMembers(
    int32_t Pack, const std::vector<TilesetTarget::Member>& Members)
{
    for (const TilesetTarget::Member& member : Members) {
        // A refused member stops the loop: the members before it are already in the pack, and
        // those after it are not added.
        if (hpi::HPIAddFileFromBytes(Pack, member.path, member.bytes) == 0)
            return member.path;
    }
    return std::nullopt;
}
