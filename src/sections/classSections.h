// The section library: worlds (tile sets), their categories and the sections of each.
#pragma once

#include "platform/ui/operation_guard.h"
#include "sections/classSection.h"
#include "sections/section_tree.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TilesetTarget;

// The three levels below share their slot rules: slot 0 always exists and every slot holds an
// element; a slot is blank when its element's Name is empty; a list only grows at its end and
// never shrinks or reorders, so slot indexes name items for the whole run; removing an item
// re-initialises its element in place. Slots hold shared references: a library section may also
// be the palette's choice or a map's floating selection. A library section's name changes only
// through its category, which keeps track of where its blank slots may be.

// The sections of one category.
class classSectionCategory
{
public:
    classSectionCategory();

    std::string Name;

    void Initialize();
    // Files one archive member in the first blank slot (spaces count as blank), else a new one,
    // unless the category holds a section of that name already, letter case aside: a section
    // that two archives hold (a tileset exported into the game's folder beside the archive it
    // came from) is listed once, from the archive filed first (the start-up files each path
    // from the archive written last). Nothing is read from the archive.
    void AddSection(const std::string& HPI, const std::string& Filename, std::string Section);
    void RemoveSection(int32_t Section);
    void RenameSection(int32_t Section, const std::string& Buffer);
    // Files a memory-only copy of Section in the first blank slot, else a new one, named after
    // the category and a number (newSectionName) unless Section has a name of its own that no
    // section of the category holds; releases the palette's choice. Returns the highest slot
    // index (not the slot filled).
    int32_t NewSection(const classSection& Section);
    // Builds a memory-only section from the bitmap (and its heights from Greyscale unless
    // empty) in a new last slot, named after the bitmap unless a section of the category holds
    // that name, and makes it the palette's choice; the new slot's index. A file that cannot be
    // read is reported and leaves the category as it was: -1.
    int32_t ImportBMP(const QString& Filename, const QString& Greyscale);
    // Adds a node under Parent for each named section.
    void CreateTree(SectionTree& Tree, const std::string& Parent) const;

    // Adds every non-blank section as member Path + Name + "\" + section name of the pack;
    // 0 when the archive library refused one.
    int32_t ExportHPI(int32_t FileHandle, const std::string& Path);
    // Releases the data and export image of every non-blank section.
    void ClearBuffer();

    // The palette: the named sections from the scroll position down to the picture's bottom,
    // the chosen one framed; then the scroll bar's page, range and visibility.
    void CreatePalette();
    // Releases, or loads, the thumbnail of every slot.
    void ClearMemory();
    void LoadMemory();
    // Loads the Index-th named section and makes it the palette's choice; nothing when there is
    // no such section, and a section that cannot be read is reported and not chosen.
    void SelectSection(int16_t Index);

    const std::vector<std::shared_ptr<classSection>>& sections() const { return Sections; }

    // An archive holds the category under its name now (filed from one, or exported).
    void keepName() { mKeptName = Name; }
    // Named, and not under a name an archive holds it by: made or renamed since.
    bool unkept() const;
    // True when a section of the category is named Section, letter case aside.
    bool holdsName(const std::string& Section) const;
    // The name a section new to this category takes: Wanted, unless that is "Clip", blank or
    // held by a section here, letter case aside (archive member paths ignore it, so two such
    // sections could not both be exported); else the category's name and a number: the one
    // after Slot, the slot it is filed in, when no section here holds it, else the lowest
    // number, from 01, that none holds, so that no number is skipped.
    std::string newSectionName(const std::string& Wanted, std::optional<int32_t> Slot) const;
    // The name a section copied into this category gets, in the slot it would take.
    std::string nameForCopy(const classSection& Section) const;

private:
    // The slot may have become blank.
    void mayBeBlank(int32_t Section);

    std::vector<std::shared_ptr<classSection>> Sections;
    // No slot below this one is blank.
    size_t mBlankFrom = 0;
    std::string mKeptName;
};

// The categories of one world.
class classSectionWorld
{
public:
    classSectionWorld();

    std::string Name;

    void Initialize();
    // Path walk one level down: Buffer is the member path below the world folder.
    void AddSection(const std::string& HPI, const std::string& Filename, std::string Buffer);
    // A new category in the first slot whose name is empty, else a new slot; its index.
    int32_t AddCategory(const std::string& Category);
    void RemoveCategory(int32_t Category);
    void RemoveSection(int32_t Category, int32_t Section);
    void RenameCategory(int32_t Category, const std::string& Buffer);
    void RenameSection(int32_t Category, int32_t Section, const std::string& Buffer);
    // Into the category of the selected category tab; then the palette is redrawn and scrolled
    // to the number the category returns. Nothing without a usable category tab, and nothing,
    // with the user told why, when the copy's member path could not be exported.
    void NewSection(const classSection& Section);
    // Into the category of the selected category tab, then the palette is redrawn and scrolled
    // to the new section. False when nothing was added (also, with the user told why, when the
    // section's member path could not be exported).
    bool ImportBMP(const QString& Filename, const QString& Greyscale);
    // Adds a node under Parent for each named category, each followed by its sections.
    void CreateTree(SectionTree& Tree, const std::string& Parent) const;

    // Adds every non-blank category under "sections\" + Name + "\" (its sections loaded
    // beforehand); 0 when the archive library refused a member.
    int32_t ExportHPI(int32_t FileHandle);
    void ClearBuffer();

    // Adds a tab per named category to the palette's category strip and selects the shown
    // category's (the first named one when none is shown); shows or hides the strip and the
    // picture by whether any tab was added.
    void CreateTabs();
    // Forward to the shown category.
    void CreatePalette();
    void ClearMemory();
    void LoadMemory();
    // Forwards to the category of the selected category tab; without one the palette is
    // cleared and its scroll bar hidden.
    void SelectSection(int16_t Index);

    const std::vector<std::shared_ptr<classSectionCategory>>& categories() const
    {
        return Categories;
    }

    void keepName() { mKeptName = Name; }
    bool unkept() const;
    // What was exported is held by an archive now under the names it was written with: every
    // named section, the categories that hold one and, when there is one, the world.
    void keepExported();

private:
    // The named category of the palette's selected category tab; null without one.
    classSectionCategory* selectedCategory() const;

    std::vector<std::shared_ptr<classSectionCategory>> Categories;
    std::string mKeptName;
};

// The root of the library, the program's SectionLibrary.
// While frozen (an operation walking the library lets window events run), the operations that
// change the tree change nothing, so a click meanwhile cannot alter what is walked.
class classSections : public ui::Freezable
{
public:
    classSections();

    // One blank world holding one blank category holding one blank section.
    void Initialize();
    // Files one archive member under its world and category folders.
    void AddSection(const std::string& HPI, const std::string& Filename);
    int32_t AddWorld(const std::string& World);
    // That world's AddCategory; -1 when World names no slot.
    int32_t AddCategory(const std::string& Category, int32_t World);
    void RemoveWorld(int32_t World);
    void RemoveCategory(int32_t World, int32_t Category);
    void RemoveSection(int32_t World, int32_t Category, int32_t Section);
    void RenameWorld(int32_t World, const std::string& Buffer);
    void RenameCategory(int32_t World, int32_t Category, const std::string& Buffer);
    void RenameSection(int32_t World, int32_t Category, int32_t Section, const std::string& Buffer);
    // Copies Section into the world of the selected world tab; nothing without a usable tab.
    void NewSection(const classSection& Section);
    // Imports a bitmap as a section into the world of the selected world tab; false when
    // nothing was added (no usable tab, or a file that could not be read).
    bool ImportBMP(const QString& Filename, const QString& Greyscale);
    // Empties Tree, then adds a node for each named world, each followed by its categories.
    void CreateTree(SectionTree& Tree) const;

    // Writes the world of the selected world tab as a game archive at Filename, one SCT member
    // per non-blank section. Into an archive that is there already it writes the world as it
    // is now in place of the world's members there and keeps every other member byte for byte,
    // once the user agrees (No is the default). A failure is reported to the user and leaves
    // the archive that was there as it was. True when the archive was written.
    bool ExportHPI(const QString& Filename);

    // How many named sections, categories and worlds the next start would not bring back as
    // they are: made while the editor runs (Copy to Palette, a bitmap import, the adds of Edit
    // Sections) or renamed since an archive was filed or a world exported, a section in letter
    // case alone too. Exporting a world keeps what it writes; a category with no section is not
    // written, so it stays counted.
    int32_t UnexportedCount() const;

    // The section palette. CreateTabs rebuilds both tab strips and selects the shown world's
    // tab (the first named world when none is shown), whose click handling lists its categories
    // and draws the palette; without a named world the palette is hidden. CreateCategoryTabs
    // rebuilds the category strip of the shown world.
    void CreateTabs();
    void CreateCategoryTabs();
    // Forward to the shown world and category; nothing while either is unset.
    void CreatePalette();
    void ClearMemory();
    void LoadMemory();
    // Forwards to the world of the selected world tab; nothing without one.
    void SelectSection(int16_t Index);

    const std::vector<std::shared_ptr<classSectionWorld>>& worlds() const { return Worlds; }

private:
    classSectionWorld* world(int32_t World) const;
    // The named world of the palette's selected world tab; null without one.
    classSectionWorld* selectedWorld() const;
    // Writes world at Filename, keeping the members of into, the archive that was there, when
    // given; what went wrong, or nothing.
    std::optional<QString> exportWorld(
        classSectionWorld& world, const QString& Filename, const TilesetTarget* into);

    std::vector<std::shared_ptr<classSectionWorld>> Worlds;
};

// The member paths a world's export would write ("sections\world\category\name"), in the order
// they are written. Throws nothing; the text of the first problem (a name that cannot stand in a
// member path Windows extracts, two sections that would share a member path) is returned in
// problem, naming them.
std::vector<std::string> sectionMemberPaths(const classSectionWorld& world, QString& problem);
