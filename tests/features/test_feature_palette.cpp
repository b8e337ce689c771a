// The feature palette as the catalogue draws it and picks from it: the choice of features by
// button, the scroll bar, the images of the category on show and the tabs.
#include "features/feature_globals.h"
#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_window.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr ui::Surface Shown = ui::Surface::FeaturePalette;

classFeatureLoad definition(
    const std::string& world, const std::string& category, const std::string& feature)
{
    classFeatureLoad load;
    load.Used = true;
    load.World = world;
    load.Category = category;
    load.Feature = feature;
    return load;
}

std::vector<std::string> chosenNames()
{
    std::vector<std::string> names;
    for (const auto& f : SelectedFeatures)
        names.push_back(f ? f->Name : std::string());
    return names;
}

} // namespace

class FeaturePalette : public ProgramTest
{
protected:
    void SetUp() override
    {
        // Cells of 40, 50 and 30 pixels from y = 22 (a category strip 20 high).
        for (const char* name : { "Pine", "Rock", "Bush" })
            FeatureLibrary.AddFeature(definition("arctic", "trees", name));
        const auto& features = category().features();
        features[0]->Height = 10;
        features[1]->Height = 20;
        window.tabs[size_t(Shown)] = { 0, 0 };
        window.tabHeights[size_t(Shown)] = 20;
        CurrentFeatureWorld = "Arctic";
        CurrentFeatureCategory = "Trees";
    }

    const classFeatureCategory& category() const
    {
        return *FeatureLibrary.worlds()[0]->categories()[0];
    }
    void click(int y, int16_t button) { FeatureLibrary.SelectFeature(7, y, button); }

    ScriptedWindow window;
};

TEST_F(FeaturePalette, ButtonsChooseOneOrToggleAndTheOptionsFollowTheCount)
{
    // A right click as the first choice keeps the empty slot and adds the feature.
    click(30, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "", "Pine" }));
    EXPECT_EQ(window.featureOptions.back(), true);
    click(70, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "", "Pine", "Rock" }));
    click(70, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "", "Pine" }));
    // A left click makes one the only choice; a right click on it then keeps it.
    click(70, 1);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Rock" }));
    EXPECT_EQ(window.featureOptions.back(), false);
    click(70, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Rock" }));
    click(30, 2);
    click(30, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Rock" }));
    EXPECT_EQ(window.featureOptions.back(), false) << "taking one of two out hides the options";
    EXPECT_EQ(window.layouts, 7);
}

TEST_F(FeaturePalette, ClicksOutsideTheCellsChooseNothingButLayTheWindowOut)
{
    click(70, 1);
    const size_t shown = window.featureOptions.size();
    for (int y : { 5, 21, 142, 400 })
        click(y, 1);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Rock" }));
    EXPECT_EQ(window.featureOptions.size(), shown);
    EXPECT_EQ(window.layouts, 5);
    // Scrolled to the last slot, only its cell is there, at the top.
    window.scrollValues[size_t(Shown)] = 2;
    click(25, 1);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Bush" }));
}

TEST_F(FeaturePalette, FramesIgnoreCaseWhileTheToggleKeepsIt)
{
    FeatureLibrary.AddFeature(definition("desert", "cacti", "PINE"));
    QImage picture(160, 300, QImage::Format_RGB32);
    window.pictures[size_t(Shown)] = &picture;
    click(30, 1);
    CurrentFeatureWorld = "Desert";
    CurrentFeatureCategory = "Cacti";
    window.tabs[size_t(Shown)] = { 1, 0 };
    FeatureLibrary.CreatePalette();
    // The cell of a picture-less feature is 30 high from y = 22; its frame stands at y = 20.
    EXPECT_EQ(picture.pixel(0, 20), qRgb(128, 128, 255));
    click(25, 2);
    EXPECT_EQ(chosenNames(), (std::vector<std::string> { "Pine", "PINE" }));
}

TEST_F(FeaturePalette, TheBarRunsOverEverySlotAndHidesForOne)
{
    QImage picture(160, 300, QImage::Format_RGB32);
    window.pictures[size_t(Shown)] = &picture;
    FeatureLibrary.CreatePalette();
    EXPECT_EQ(window.scrollBars[size_t(Shown)].max, 2);
    EXPECT_EQ(window.scrollBars[size_t(Shown)].shown, true);
    FeatureLibrary.AddFeature(definition("desert", "cacti", "Saguaro"));
    CurrentFeatureWorld = "desert";
    CurrentFeatureCategory = "CACTI";
    FeatureLibrary.CreatePalette();
    EXPECT_EQ(window.scrollBars[size_t(Shown)].max, 0);
    EXPECT_EQ(window.scrollBars[size_t(Shown)].shown, false);
    CurrentFeatureCategory.clear();
    window.scrollBars[size_t(Shown)] = {};
    FeatureLibrary.CreatePalette();
    EXPECT_FALSE(window.scrollBars[size_t(Shown)].shown.has_value()) << "nothing shown: nothing";
}

TEST_F(FeaturePalette, ImagesOfTheShownCategoryLoadUnderTheProgressWindow)
{
    ScriptedProgress progress;
    FeatureLibrary.LoadMemory();
    for (const auto& f : category().features())
        EXPECT_TRUE(f->Loaded) << f->Name;
    EXPECT_EQ(progress.captions, QStringList { "Loading features" });
    // The window is told of the first and the last feature, and of others only as often as it
    // repaints.
    ASSERT_GE(progress.statuses.size(), 3);
    EXPECT_EQ(progress.statuses.mid(0, 2), QStringList({ "Initializing...", "Loading Pine..." }));
    EXPECT_EQ(progress.statuses.back(), "Loading Bush...");
    EXPECT_EQ(progress.updates.front(), std::make_pair(0, 2));
    EXPECT_EQ(progress.updates.back(), std::make_pair(2, 2));
    EXPECT_EQ(progress.unloads, 1);
    FeatureLibrary.ClearMemory();
    for (const auto& f : category().features())
        EXPECT_FALSE(f->Loaded) << f->Name;
}

TEST_F(FeaturePalette, TabsListTheWorldsAndAnEmptyCatalogueHidesThePalette)
{
    FeatureLibrary.AddFeature(definition("desert", "cacti", "Saguaro"));
    CurrentFeatureWorld.clear();
    CurrentFeatureCategory.clear();
    int clicks = 0;
    window.onTabSelected = [&](ui::Surface, ui::PaletteTabs strip) {
        ++clicks;
        if (strip == ui::PaletteTabs::World) {
            CurrentFeatureCategory.clear();
            FeatureLibrary.CreateCategoryTabs();
        }
    };
    FeatureLibrary.CreateTabs();
    const auto& worlds = window.strips[size_t(Shown)][0].tabs;
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0].second, "Arctic");
    EXPECT_EQ(worlds[1].second, "Desert");
    EXPECT_EQ(window.strips[size_t(Shown)][0].selected, 0);
    EXPECT_EQ(window.strips[size_t(Shown)][1].tabs.front().second, "Trees");
    EXPECT_EQ(clicks, 2);

    resetFeatureGlobals();
    FeatureLibrary.CreateTabs();
    EXPECT_EQ(window.paletteShown[size_t(Shown)][0], false);
    EXPECT_EQ(CurrentFeatureWorld, "");
}
