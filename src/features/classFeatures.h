// The feature catalogue: worlds, their categories and the feature types within each.
#pragma once

#include "features/classFeature.h"
#include "platform/ui/operation_guard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One parsed feature definition, as the definition reader files it.
class classFeatureLoad
{
public:
    bool Used = false; // holds a complete parsed section
    std::string World;
    std::string Category;
    std::string Feature;
    std::string Filename;
    std::string Seqname;
    int32_t FootprintX = 0;
    int32_t FootprintY = 0;
    std::string Objectname;
};

// The lists below share their slot rules: slot 0 always exists, a slot whose name is blank
// (spaces only) is taken by the next new name, the list grows only at its end and never
// shrinks. Names compare ignoring case and are kept as first filed.

// The features of one category. Feature objects are shared with the maps that place them.
class classFeatureCategory
{
public:
    classFeatureCategory();

    std::string Name;

    void Initialize();
    void AddFeature(const classFeatureLoad& LoadFeature);
    bool AttachFeature(
        const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

    // The palette: one column of cells from the scroll position down to the picture's bottom,
    // the chosen features framed; the scroll bar runs over every slot.
    void CreatePalette();
    // Releases (as each feature allows), or loads under the progress window, every image.
    void ClearMemory();
    void LoadMemory();
    // The feature whose cell holds y: the left button (1) makes it the only choice, another
    // button adds it to the choice or takes it out; the spray options follow the count and the
    // window is laid out again, hit or not.
    void SelectFeature(int32_t x, int32_t y, int16_t Button);

    const std::vector<std::shared_ptr<classFeature>>& features() const { return Features; }

private:
    std::vector<std::shared_ptr<classFeature>> Features;
    // How many slots hold each lower-cased name, the empty name of blank slots included; the
    // features' names change only through AddFeature.
    std::unordered_map<std::string, size_t> mNames;
    // No slot below this one is blank.
    size_t mBlankFrom = 0;
};

// The categories of one world.
class classFeatureWorld
{
public:
    classFeatureWorld();

    std::string Name;

    void Initialize();
    void AddFeature(const classFeatureLoad& LoadFeature);
    bool AttachFeature(
        const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

    // Adds a tab per named category and selects the shown category's (the first named one
    // when none is shown); shows or hides the category strip and the picture.
    void CreateTabs();
    // Forward to the shown category.
    void CreatePalette();
    void ClearMemory();
    void LoadMemory();
    // Forwards to the category of the selected category tab.
    void SelectFeature(int32_t x, int32_t y, int16_t Button);

    const std::vector<std::shared_ptr<classFeatureCategory>>& categories() const
    {
        return Categories;
    }

private:
    std::vector<std::shared_ptr<classFeatureCategory>> Categories;
    // The slot of the category filed into last, looked at first by the next record.
    size_t mLastCategory = 0;
};

// The root of the catalogue. Between two Initialize calls it only grows.
// While frozen (a load lets window events run), Initialize and AddFeature change nothing, so a
// click meanwhile cannot change the catalogue being built.
class classFeatures : public ui::Freezable
{
public:
    classFeatures();

    void Initialize();
    // Files a record by world, category and feature name; a record not Used is ignored.
    void AddFeature(const classFeatureLoad& LoadFeature);
    // The first feature of that name (ignoring case) in world, category, feature slot order.
    // Leaves FeaturePTR as it was when there is none.
    bool AttachFeature(
        const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

    const std::vector<std::shared_ptr<classFeatureWorld>>& worlds() const { return Worlds; }

    // The feature palette. CreateTabs rebuilds both tab strips and selects the shown world's
    // tab (the first named world when none is shown), whose click handling lists its
    // categories and draws the palette; without a named world the palette is hidden.
    // CreateCategoryTabs rebuilds the category strip of the shown world.
    void CreateTabs();
    void CreateCategoryTabs();
    // Forward to the shown world and category; nothing while either is unset.
    void CreatePalette();
    void ClearMemory();
    void LoadMemory();
    // Forwards to the world of the selected world tab.
    void SelectFeature(int32_t x, int32_t y, int16_t Button);

private:
    std::vector<std::shared_ptr<classFeatureWorld>> Worlds;
    // The slot of the world filed into last, looked at first by the next record.
    size_t mLastWorld = 0;
};
