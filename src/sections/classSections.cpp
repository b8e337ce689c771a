// The section library tree: slot lists, filing archive members by their paths, adding, removing
// and renaming, and copying a section into a category.
#include "sections/classSections.h"

#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_globals.h"
#include "sections/section_names.h"
#include "sections/slot_list.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

template <class T> int32_t appendSlot(std::vector<std::shared_ptr<T>>& list)
{
    list.push_back(std::make_shared<T>());
    return int32_t(list.size()) - 1;
}

// The slot a folder name is filed into: the one whose name matches ignoring case, else the
// last blank one (re-initialised and named), else a new one.
template <class T> T& folderSlot(std::vector<std::shared_ptr<T>>& list, std::string_view name)
{
    for (const auto& item : list) {
        if (text::equalsIgnoreCase(item->Name, name))
            return *item;
    }
    int32_t blank = -1;
    for (size_t i = list.size(); i-- > 0 && blank < 0;) {
        if (IsBlank(list[i]->Name))
            blank = int32_t(i);
    }
    const int32_t slot = blank >= 0 ? blank : appendSlot(list);
    T& item = *list[size_t(slot)];
    item.Initialize();
    item.Name = name;
    return item;
}

// Filing from an archive: the folder comes back under this name at the next start.
template <class T> T& keptFolderSlot(std::vector<std::shared_ptr<T>>& list, std::string_view name)
{
    T& item = folderSlot(list, name);
    item.keepName();
    return item;
}

// The tabs and the tree show worlds and categories in proper case, so a name back to the one
// kept but for its letter case shows as kept.
bool unkeptName(const std::string& name, const std::string& kept)
{
    return !name.empty() && !text::equalsIgnoreCase(name, kept);
}

// A section's caption shows its name as stored, and the next start lists it under the name its
// archive holds: a change of letter case alone is lost too.
bool unkeptSection(const classSection& section)
{
    return !section.Name.empty() && section.Name != section.KeptName;
}

// The first slot whose name is empty (exactly), initialised and named; else a new slot.
template <class T> int32_t addNamed(std::vector<std::shared_ptr<T>>& list, const std::string& name)
{
    size_t slot = 0;
    while (slot < list.size() && !list[slot]->Name.empty())
        ++slot;
    if (slot == list.size())
        appendSlot(list);
    list[slot]->Initialize();
    list[slot]->Name = name;
    return int32_t(slot);
}

// The first slot from `from` on whose name trims to nothing; the list's size when there is none.
size_t blankSectionFrom(const std::vector<std::shared_ptr<classSection>>& list, size_t from)
{
    while (from < list.size() && !IsBlank(list[from]->Name))
        ++from;
    return from;
}

// The first slot whose name trims to nothing, else a new one. from holds the lowest slot that
// may be blank and moves up to the one found, so that filling a long list stays linear.
int32_t firstBlankSection(std::vector<std::shared_ptr<classSection>>& list, size_t& from)
{
    from = blankSectionFrom(list, from);
    if (from == list.size())
        appendSlot(list);
    return int32_t(from);
}

// The first folder of a member path and what lies below it; a path without a folder is both.
std::pair<std::string_view, std::string_view> firstFolder(std::string_view path)
{
    const size_t slash = path.find('\\');
    if (slash == std::string_view::npos)
        return { path, path };
    return { path.substr(0, slash), path.substr(slash + 1) };
}

// "rocks" and 1 give rocks01.sct.
std::string defaultSectionName(const std::string& category, int64_t number)
{
    return category + (number < 10 ? "0" : "") + std::to_string(number) + ".sct";
}

} // namespace

// --- Category ---

classSectionCategory::classSectionCategory() { Initialize(); }

void classSectionCategory::Initialize()
{
    Name.clear();
    mKeptName.clear();
    Sections.assign(1, std::make_shared<classSection>());
    Sections[0]->Initialize();
    mBlankFrom = 0;
}

void classSectionCategory::mayBeBlank(int32_t Section)
{
    mBlankFrom = std::min(mBlankFrom, size_t(Section));
}

void classSectionCategory::AddSection(
    const std::string& HPI, const std::string& Filename, std::string Section)
{
    if (holdsName(Section))
        return;
    classSection& slot = *Sections[size_t(firstBlankSection(Sections, mBlankFrom))];
    slot.Initialize();
    slot.Name = std::move(Section);
    slot.Filename = Filename;
    slot.HPIName = HPI;
    slot.KeptName = slot.Name;
}

bool classSectionCategory::unkept() const { return unkeptName(Name, mKeptName); }

bool classSectionCategory::holdsName(const std::string& Section) const
{
    return std::any_of(Sections.begin(), Sections.end(),
        [&Section](const auto& held) { return text::equalsIgnoreCase(held->Name, Section); });
}

std::string classSectionCategory::newSectionName(
    const std::string& Wanted, std::optional<int32_t> Slot) const
{
    if (Wanted != "Clip" && !IsBlank(Wanted) && !holdsName(Wanted))
        return Wanted;
    if (Slot) {
        std::string name = defaultSectionName(Name, int64_t(*Slot) + 1);
        if (!holdsName(name))
            return name;
    }
    std::unordered_set<std::string> held;
    for (const std::shared_ptr<classSection>& section : Sections)
        held.insert(text::toLowerAscii(section->Name));
    // One of as many numbers as there are slots, and one more, is free.
    int64_t number = 1;
    while (held.count(text::toLowerAscii(defaultSectionName(Name, number))) != 0)
        ++number;
    return defaultSectionName(Name, number);
}

std::string classSectionCategory::nameForCopy(const classSection& Section) const
{
    return newSectionName(Section.Name, int32_t(blankSectionFrom(Sections, mBlankFrom)));
}

void classSectionCategory::RemoveSection(int32_t Section)
{
    if (!slotAt(Sections, Section))
        return;
    // The palette's choice goes with the section; a map floating it keeps it whole, since the
    // slot gets a blank section of its own instead of emptying the shared one.
    if (SelectedSection == Sections[size_t(Section)])
        SelectedSection = std::make_shared<classSection>();
    Sections[size_t(Section)] = std::make_shared<classSection>();
    mayBeBlank(Section);
}

void classSectionCategory::RenameSection(int32_t Section, const std::string& Buffer)
{
    if (classSection* s = slotAt(Sections, Section)) {
        s->Name = Buffer;
        mayBeBlank(Section);
    }
}

int32_t classSectionCategory::NewSection(const classSection& Section)
{
    const int32_t n = firstBlankSection(Sections, mBlankFrom);
    const std::string name = newSectionName(Section.Name, n);
    classSection& slot = *Sections[size_t(n)];
    slot.Initialize();
    Section.SetSection(slot, name);
    slot.Name = name;
    SelectedSection->FreeSection();
    return int32_t(Sections.size()) - 1;
}

// --- World ---

classSectionWorld::classSectionWorld() { Initialize(); }

void classSectionWorld::Initialize()
{
    Name.clear();
    mKeptName.clear();
    Categories.assign(1, std::make_shared<classSectionCategory>());
}

void classSectionWorld::AddSection(
    const std::string& HPI, const std::string& Filename, std::string Buffer)
{
    const auto [category, name] = firstFolder(Buffer);
    keptFolderSlot(Categories, category).AddSection(HPI, Filename, std::string(name));
}

bool classSectionWorld::unkept() const { return unkeptName(Name, mKeptName); }

void classSectionWorld::keepExported()
{
    for (const std::shared_ptr<classSectionCategory>& category : Categories) {
        if (category->Name.empty())
            continue;
        bool written = false;
        for (const std::shared_ptr<classSection>& section : category->sections()) {
            if (section->Name.empty())
                continue;
            section->KeptName = section->Name;
            written = true;
        }
        if (written) {
            category->keepName();
            keepName();
        }
    }
}

int32_t classSectionWorld::AddCategory(const std::string& Category)
{
    return addNamed(Categories, Category);
}

void classSectionWorld::RemoveCategory(int32_t Category)
{
    if (classSectionCategory* c = slotAt(Categories, Category))
        c->Initialize();
}

void classSectionWorld::RemoveSection(int32_t Category, int32_t Section)
{
    if (classSectionCategory* c = slotAt(Categories, Category))
        c->RemoveSection(Section);
}

void classSectionWorld::RenameCategory(int32_t Category, const std::string& Buffer)
{
    if (classSectionCategory* c = slotAt(Categories, Category))
        c->Name = Buffer;
}

void classSectionWorld::RenameSection(int32_t Category, int32_t Section, const std::string& Buffer)
{
    if (classSectionCategory* c = slotAt(Categories, Category))
        c->RenameSection(Section, Buffer);
}

classSectionCategory* classSectionWorld::selectedCategory() const
{
    const std::optional<int32_t> slot
        = ui::window().selectedCategorySlot(ui::Surface::SectionPalette);
    if (!slot)
        return nullptr;
    classSectionCategory* category = slotAt(Categories, *slot);
    return category && !category->Name.empty() ? category : nullptr;
}

void classSectionWorld::NewSection(const classSection& Section)
{
    classSectionCategory* category = selectedCategory();
    if (!category)
        return;
    // Refused here rather than by the export, once more work went into the world.
    if (const std::optional<QString> problem = sectionPathProblem(
            Name, category->Name, text::fromCp1252(category->nameForCopy(Section)))) {
        ui::MsgBox(*problem, ui::vbInformation, QStringLiteral("Copy to Palette"));
        return;
    }
    const int32_t highest = category->NewSection(Section);
    ui::Window& window = ui::window();
    window.redrawPalette(ui::Surface::SectionPalette);
    window.scrollPaletteTo(ui::Surface::SectionPalette, highest);
}

// --- Root ---

classSections::classSections() { Initialize(); }

classSectionWorld* classSections::world(int32_t World) const { return slotAt(Worlds, World); }

void classSections::Initialize()
{
    if (mFrozen)
        return;
    Worlds.assign(1, std::make_shared<classSectionWorld>());
}

void classSections::AddSection(const std::string& HPI, const std::string& Filename)
{
    if (mFrozen)
        return;
    std::string_view rest = Filename;
    if (text::startsWithIgnoreCase(rest, "sections\\"))
        rest.remove_prefix(9);
    const auto [world, below] = firstFolder(rest);
    keptFolderSlot(Worlds, world).AddSection(HPI, Filename, std::string(below));
}

int32_t classSections::AddWorld(const std::string& World)
{
    if (mFrozen)
        return -1;
    return addNamed(Worlds, World);
}

int32_t classSections::AddCategory(const std::string& Category, int32_t World)
{
    classSectionWorld* w = world(World);
    if (mFrozen || !w)
        return -1;
    return w->AddCategory(Category);
}

void classSections::RemoveWorld(int32_t World)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->Initialize();
}

void classSections::RemoveCategory(int32_t World, int32_t Category)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->RemoveCategory(Category);
}

void classSections::RemoveSection(int32_t World, int32_t Category, int32_t Section)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->RemoveSection(Category, Section);
}

void classSections::RenameWorld(int32_t World, const std::string& Buffer)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->Name = Buffer;
}

void classSections::RenameCategory(int32_t World, int32_t Category, const std::string& Buffer)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->RenameCategory(Category, Buffer);
}

void classSections::RenameSection(
    int32_t World, int32_t Category, int32_t Section, const std::string& Buffer)
{
    if (classSectionWorld* w = world(World); w && !mFrozen)
        w->RenameSection(Category, Section, Buffer);
}

classSectionWorld* classSections::selectedWorld() const
{
    const std::optional<int32_t> slot = ui::window().selectedWorldSlot(ui::Surface::SectionPalette);
    if (!slot)
        return nullptr;
    classSectionWorld* w = world(*slot);
    return w && !w->Name.empty() ? w : nullptr;
}

void classSections::NewSection(const classSection& Section)
{
    if (mFrozen)
        return;
    if (classSectionWorld* w = selectedWorld())
        w->NewSection(Section);
}

int32_t classSections::UnexportedCount() const
{
    int32_t count = 0;
    for (const std::shared_ptr<classSectionWorld>& w : Worlds) {
        if (w->Name.empty())
            continue;
        count += w->unkept();
        for (const std::shared_ptr<classSectionCategory>& c : w->categories()) {
            if (c->Name.empty())
                continue;
            count += c->unkept();
            for (const std::shared_ptr<classSection>& s : c->sections())
                count += unkeptSection(*s);
        }
    }
    return count;
}
