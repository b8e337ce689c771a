// Which names the section library accepts for its worlds, categories and sections.
#include "sections/section_names.h"

#include "platform/modMisc.h"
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
    const std::string lower = text::toLowerAscii(name);
    for (size_t i = 0; i < list.size(); ++i)
        if (int32_t(i) != self && text::toLowerAscii(list[i]->Name) == lower)
            return true;
    return false;
}

} // namespace

std::optional<QString> sectionNameProblem(const classSections& library, int32_t World,
    int32_t Category, int32_t Section, const std::string& Name)
{
    const QLatin1String kind(Section >= 0 ? "section" : Category >= 0 ? "category" : "world");
    const QString shown = text::fromCp1252(Name);
    if (IsBlank(Name))
        return QStringLiteral("A %1 name cannot be empty.").arg(kind);
    if (const std::string why = memberNameProblem(Name); !why.empty())
        return QStringLiteral("The %1 name \"%2\" %3.")
            .arg(kind, shown, QString::fromStdString(why));
    const classSectionWorld* world = slotAt(library.worlds(), World);
    if (!world)
        return std::nullopt;
    bool taken = false;
    QString where;
    if (Category < 0) {
        taken = takenBeside(library.worlds(), World, Name);
    } else if (const classSectionCategory* category = slotAt(world->categories(), Category)) {
        where = QStringLiteral(" in ") + text::fromCp1252(world->Name);
        if (Section < 0)
            taken = takenBeside(world->categories(), Category, Name);
        else {
            taken = takenBeside(category->sections(), Section, Name);
            where += QStringLiteral(", ") + text::fromCp1252(category->Name);
        }
    }
    if (!taken)
        return std::nullopt;
    return QStringLiteral("The %1 name \"%2\" is used by another %1%3.").arg(kind, shown, where);
}
