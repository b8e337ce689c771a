// Which names the section library accepts for its worlds, categories and sections.
#include "sections/section_names.h"

#include "platform/modMisc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sections/classSections.h"
#include "sections/slot_list.h"

#include <memory>
#include <vector>

namespace {

// True when an item other than slot `self` already carries the name, ignoring case.
template <class T>
bool takenBeside(const std::vector<std::shared_ptr<T>>& list, int32_t self, const std::string& name)
{
    // Both sides are lower-cased, so "Rock" and "ROCK" count as the same name.
    const std::string lower = text::toLowerAscii(name);
    // The item's own slot is excluded so renaming an item to its current name passes. A self that
    // matches no slot, such as -1, checks every item.
    for (size_t i = 0; i < list.size(); ++i)
        if (int32_t(i) != self && text::toLowerAscii(list[i]->Name) == lower)
            return true;
    return false;
}

} // namespace

std::optional<QString> memberPartProblem(const QString& Name)
{
    // Three checks run in order and the first failure is returned: a character outside CP1252,
    // then the member-name rules on the encoded bytes, then the Windows naming rules.
    if (const QString outside = text::firstOutsideCp1252(Name); !outside.isEmpty())
        return QStringLiteral("holds the character \"%1\", which the game's file names cannot hold")
            .arg(outside);
    if (const std::string why = memberNameProblem(text::toCp1252(Name)); !why.empty())
        return QString::fromStdString(why);
    // Extracted on Windows, every part of the path becomes a folder or a file there.
    return paths::windowsNameProblem(Name);
}

std::optional<QString> memberPartProblem(const std::string& Name)
{
    // The stored bytes are decoded from CP1252 and sent through the QString checks.
    return memberPartProblem(text::fromCp1252(Name));
}

std::string sectionFileName(const std::string& Name)
{
    // A blank name comes back unchanged, and so does "rock.SCT"; "rock" becomes "rock.sct".
    if (IsBlank(Name) || text::endsWithIgnoreCase(Name, ".sct"))
        return Name;
    return Name + ".sct";
}

QString sectionFileName(const QString& Name)
{
    // Tested on the stored bytes, so that both forms follow one rule.
    const std::string stored = text::toCp1252(Name);
    // Name is returned untouched when the stored-bytes rule adds nothing; otherwise ".sct" is
    // appended.
    return sectionFileName(stored) == stored ? Name : Name + QStringLiteral(".sct");
}

std::optional<QString> sectionNameProblem(const classSections& library, int32_t World,
    int32_t Category, int32_t Section, const QString& Name)
{
    // The kind of name follows the first index that is not negative: section, then category,
    // otherwise world.
    const QLatin1String kind(Section >= 0 ? "section" : Category >= 0 ? "category" : "world");
    const std::string stored = text::toCp1252(Name);
    if (IsBlank(stored))
        return QStringLiteral("A %1 name cannot be empty.").arg(kind);
    if (const std::optional<QString> why = memberPartProblem(Name))
        return QStringLiteral("The %1 name \"%2\" %3.").arg(kind, Name, *why);
    // When World names no slot, the name passes with no uniqueness check.
    const classSectionWorld* world = slotAt(library.worlds(), World);
    if (!world)
        return std::nullopt;
    bool taken = false;
    QString where;
    // Uniqueness is checked only among siblings: worlds against worlds, categories within their
    // world, sections within their category. A Category that names no slot leaves taken false.
    if (Category < 0) {
        taken = takenBeside(library.worlds(), World, stored);
    } else if (const classSectionCategory* category = slotAt(world->categories(), Category)) {
        where = QStringLiteral(" in ") + text::fromCp1252(world->Name);
        if (Section < 0)
            taken = takenBeside(world->categories(), Category, stored);
        else {
            taken = takenBeside(category->sections(), Section, stored);
            where += QStringLiteral(", ") + text::fromCp1252(category->Name);
        }
    }
    if (!taken)
        return std::nullopt;
    // For example: The section name "Rock" is used by another section in Green, Hills.
    return QStringLiteral("The %1 name \"%2\" is used by another %1%3.").arg(kind, Name, where);
}

std::optional<QString> sectionPathProblem(
    const std::string& World, const std::string& Category, const QString& Name)
{
    const QString world = text::fromCp1252(World), category = text::fromCp1252(Category);
    // World, category and section name are checked in that order; the first problem found is
    // reported.
    if (const std::optional<QString> why = memberPartProblem(World))
        return QStringLiteral("The world name \"%1\" %2.").arg(world, *why);
    if (const std::optional<QString> why = memberPartProblem(Category))
        return QStringLiteral("The category name \"%1\" in %2 %3.").arg(category, world, *why);
    if (const std::optional<QString> why = memberPartProblem(Name))
        return QStringLiteral("The section name \"%1\" in %2, %3 %4.")
            .arg(Name, world, category, *why);
    return std::nullopt;
}
