// The map's feature table: building it from a map file's feature block, binding its names to
// the feature library, adding features, and placing features listed in a settings file.
#include "document/classTAMap.h"

#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/format_error.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

namespace {

constexpr size_t EntryBytes = 132;
constexpr size_t NameOffset = 4;
constexpr size_t MaxNameLength = 121;
// Cell values are 16-bit: the table cannot number more features than that.
constexpr size_t MaxFeatureEntries = 32768;

// The name of the entry at offset o: up to its first zero byte, at most 121 characters.
std::string entryName(const std::vector<uint8_t>& block, size_t o)
{
    if (o > block.size() || block.size() - o < EntryBytes)
        throw FormatError("the feature block ends inside an entry", block.size());
    std::string name;
    for (size_t i = 0; i < MaxNameLength && block[o + NameOffset + i] != 0; ++i)
        name.push_back(char(block[o + NameOffset + i]));
    return name;
}

void hold(classFeature& feature) { feature.Holds = int16_t(feature.Holds + 1); }

} // namespace

void classTAMap::AnimationsCreateList(const std::vector<uint8_t>& AnimData)
{
    try {
        std::vector<std::string> names(1);
        // For each entry of the block, its number in the new table (-1 for a blank name, which
        // takes none): cells keep naming the feature they named in the file.
        std::vector<int16_t> renumbered;
        if (AnimData.size() > 1) {
            for (size_t o = 0; o < AnimData.size(); o += EntryBytes) {
                std::string name = TrimSpaces(entryName(AnimData, o));
                renumbered.push_back(name.empty() ? NoFeature : int16_t(names.size() - 1));
                if (!name.empty())
                    names.push_back(name);
            }
        }
        if (names.size() > MaxFeatureEntries)
            throw FormatError("the map names more features than its cells can number");
        FeatureNameList = std::move(names);
        SelectedFeatureCells.reset();
        MapLoadFeatures();
        if (renumbered.size() + 1 != FeatureNameList.size()) {
            for (int16_t& cell : FeatureMap) {
                if (cell >= 0 && size_t(cell) < renumbered.size())
                    cell = renumbered[size_t(cell)];
            }
        }
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("There was an error loading this map's features."),
            ui::vbInformation, QStringLiteral("Load Map"));
    }
}

void classTAMap::MapLoadFeatures()
{
    // Built apart and taken over whole, so a failure leaves no holds raised.
    std::vector<std::shared_ptr<classFeature>> table(FeatureNameList.size());
    try {
        for (size_t i = 1; i < FeatureNameList.size(); ++i) {
            std::shared_ptr<classFeature> feature;
            if (!FeatureLibrary.AttachFeature(FeatureNameList[i], feature)) {
                // A name the library does not know keeps its entry, so it is saved again.
                feature = std::make_shared<classFeature>();
                feature->Initialize();
                feature->Name = FeatureNameList[i];
            }
            hold(*feature);
            table[i] = feature;
            feature->LoadImage();
        }
    } catch (...) {
        for (size_t i = 1; i < table.size(); ++i) {
            if (table[i])
                table[i]->Holds = int16_t(table[i]->Holds - 1);
        }
        throw;
    }
    MapFeatures = std::move(table);
    mFeatureNumbersFor = SIZE_MAX;
}

int32_t classTAMap::featureNumber(const std::string& Name) const
{
    if (mFeatureNumbersFor != MapFeatures.size()) {
        mFeatureNumbers.clear();
        // The first entry of a name wins, as a search from the top of the table finds it.
        for (size_t k = 1; k < MapFeatures.size(); ++k) {
            if (MapFeatures[k])
                mFeatureNumbers.emplace(text::toLowerAscii(MapFeatures[k]->Name), int32_t(k - 1));
        }
        mFeatureNumbersFor = MapFeatures.size();
    }
    const auto found = mFeatureNumbers.find(text::toLowerAscii(Name));
    if (found == mFeatureNumbers.end())
        return -1;
    // An entry replaced in place since the index was made is looked for afresh.
    const size_t k = size_t(found->second) + 1;
    if (k < MapFeatures.size() && MapFeatures[k]
        && text::equalsIgnoreCase(MapFeatures[k]->Name, Name))
        return found->second;
    mFeatureNumbersFor = SIZE_MAX;
    return featureNumber(Name);
}

int16_t classTAMap::listFeature(const std::shared_ptr<classFeature>& feature)
{
    const size_t n = MapFeatures.size() - 1;
    const bool indexed = mFeatureNumbersFor == MapFeatures.size();
    MapFeatures.push_back(feature);
    hold(*feature);
    if (indexed) {
        mFeatureNumbers.emplace(text::toLowerAscii(feature->Name), int32_t(n));
        mFeatureNumbersFor = MapFeatures.size();
    }
    return int16_t(n);
}

int16_t classTAMap::FeatureAdd(const std::shared_ptr<classFeature>& feature)
{
    if (!feature)
        throw std::invalid_argument("no feature to add");
    if (const int32_t listed = featureNumber(feature->Name); listed >= 0)
        return int16_t(listed);
    if (MapFeatures.size() >= MaxFeatureEntries + 1)
        throw std::overflow_error("the map's feature table is full");
    feature->LoadImage();
    const int16_t n = listFeature(feature);
    TNTHeader[7] = int32_t(n + 1);
    return n;
}

std::vector<bool> classTAMap::OTAConvertFeatures(const std::vector<std::string>& FeatureNames,
    const std::vector<int32_t>& FeatureXPos, const std::vector<int32_t>& FeatureZPos)
{
    std::vector<bool> placed(FeatureNames.size(), false);
    const int64_t cells = std::min(int64_t(Width()) * Height(), int64_t(FeatureMap.size()));
    for (size_t i = 1; i < FeatureNames.size(); ++i) {
        if (i >= FeatureXPos.size() || i >= FeatureZPos.size())
            break;
        const int64_t cell = int64_t(FeatureZPos[i]) * Width() + FeatureXPos[i];
        int64_t value = featureNumber(FeatureNames[i]);
        if (value < 0) {
            std::shared_ptr<classFeature> feature;
            if (MapFeatures.size() >= MaxFeatureEntries + 1
                || !FeatureLibrary.AttachFeature(text::toLowerAscii(FeatureNames[i]), feature))
                continue;
            value = listFeature(feature);
            feature->LoadImage();
        }
        if (cell >= 0 && cell < cells) {
            setFeature(size_t(cell), int16_t(value));
            placed[i] = true;
        }
    }
    return placed;
}

std::shared_ptr<classFeature> classTAMap::featureAtCell(size_t cell) const
{
    if (cell >= FeatureMap.size())
        return nullptr;
    int16_t value = FeatureMap[cell];
    if (value < 0 || size_t(value) + 1 >= MapFeatures.size())
        return nullptr;
    return MapFeatures[size_t(value) + 1];
}
