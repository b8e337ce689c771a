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
    bool AttachFeature(const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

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
    bool AttachFeature(const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

    const std::vector<std::shared_ptr<classFeatureCategory>>& categories() const { return Categories; }

private:
    std::vector<std::shared_ptr<classFeatureCategory>> Categories;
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
    bool AttachFeature(const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const;

    const std::vector<std::shared_ptr<classFeatureWorld>>& worlds() const { return Worlds; }

    // Fills the feature palette's world tabs from the catalogue.
    void CreateTabs();

private:
    std::vector<std::shared_ptr<classFeatureWorld>> Worlds;
};
