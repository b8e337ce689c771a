// The feature catalogue: filing definitions by world, category and name, and finding them.
#include "features/classFeatures.h"

#include "platform/modMisc.h"
#include "platform/text.h"

#include <exception>

namespace {

// The first blank slot of a list, or -1.
template <typename List> int32_t blankSlot(const List& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsBlank(list[i]->Name))
            return int32_t(i);
    }
    return -1;
}

// The entry of that name; when there is none, the blank slot or a new one at the end, made
// afresh for the name. The entry found last is looked at first: a name that is not blank is held
// by one entry of a list at most (ignoring case), so an entry that still holds it is the one.
template <typename Entry>
Entry& namedEntry(std::vector<std::shared_ptr<Entry>>& list, const std::string& name, size_t& last)
{
    if (last < list.size() && text::equalsIgnoreCase(list[last]->Name, name)
        && !IsBlank(list[last]->Name))
        return *list[last];
    for (size_t i = 0; i < list.size(); ++i) {
        if (text::equalsIgnoreCase(list[i]->Name, name)) {
            last = i;
            return *list[i];
        }
    }
    int32_t blank = blankSlot(list);
    if (blank < 0) {
        list.push_back(std::make_shared<Entry>());
        blank = int32_t(list.size()) - 1;
    }
    last = size_t(blank);
    Entry& entry = *list[size_t(blank)];
    entry.Initialize();
    entry.Name = name;
    return entry;
}

} // namespace

// --- Category ---

classFeatureCategory::classFeatureCategory() { Initialize(); }

void classFeatureCategory::Initialize()
{
    Name.clear();
    Features.assign(1, std::make_shared<classFeature>());
    mNames.clear();
    mNames[std::string()] = 1;
    mBlankFrom = 0;
}

void classFeatureCategory::AddFeature(const classFeatureLoad& LoadFeature)
{
    // The first definition of a name within a category wins.
    std::string key = text::toLowerAscii(LoadFeature.Feature);
    if (mNames.count(key))
        return;
    while (mBlankFrom < Features.size() && !IsBlank(Features[mBlankFrom]->Name))
        ++mBlankFrom;
    if (mBlankFrom == Features.size())
        Features.push_back(std::make_shared<classFeature>());
    classFeature& slot = *Features[mBlankFrom];
    const auto old = mNames.find(text::toLowerAscii(slot.Name));
    if (old != mNames.end() && --old->second == 0)
        mNames.erase(old);
    slot.AddFeature(LoadFeature);
    // The slot takes the definition's name, or none when that name is blank.
    if (slot.Name != LoadFeature.Feature)
        key = text::toLowerAscii(slot.Name);
    ++mNames[std::move(key)];
}

bool classFeatureCategory::AttachFeature(
    const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const
{
    for (const auto& feature : Features) {
        if (text::equalsIgnoreCase(feature->Name, FeatureName)) {
            FeaturePTR = feature;
            return true;
        }
    }
    return false;
}

// --- World ---

classFeatureWorld::classFeatureWorld() { Initialize(); }

void classFeatureWorld::Initialize()
{
    Name.clear();
    Categories.assign(1, std::make_shared<classFeatureCategory>());
}

void classFeatureWorld::AddFeature(const classFeatureLoad& LoadFeature)
{
    namedEntry(Categories, LoadFeature.Category, mLastCategory).AddFeature(LoadFeature);
}

bool classFeatureWorld::AttachFeature(
    const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const
{
    for (const auto& category : Categories) {
        if (category->AttachFeature(FeatureName, FeaturePTR))
            return true;
    }
    return false;
}

// --- Root ---

classFeatures::classFeatures() { Initialize(); }

void classFeatures::Initialize()
{
    if (mFrozen)
        return;
    Worlds.assign(1, std::make_shared<classFeatureWorld>());
}

void classFeatures::AddFeature(const classFeatureLoad& LoadFeature)
{
    if (!LoadFeature.Used || mFrozen)
        return;
    try {
        namedEntry(Worlds, LoadFeature.World, mLastWorld).AddFeature(LoadFeature);
    } catch (const std::exception&) {
        // An add that fails part-way keeps what it filed; nothing is reported.
    }
}

bool classFeatures::AttachFeature(
    const std::string& FeatureName, std::shared_ptr<classFeature>& FeaturePTR) const
{
    for (const auto& world : Worlds) {
        if (world->AttachFeature(FeatureName, FeaturePTR))
            return true;
    }
    return false;
}
