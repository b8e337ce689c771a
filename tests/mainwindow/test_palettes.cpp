// The toolbox's palettes in the started editor, over libraries built from archives made here:
// the tabs, picking sections and features, the height palette's boxes and slider modes, the
// start positions and the spray options.
#include "main_window_fixture.h"

#include "archive_index/index_globals.h"
#include "features/classFeature.h"
#include "features/classFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "features/feature_image.h"
#include "mainwindow/FrmPopup.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/model3do_fixture.h"
#include "support/palette_colours.h"
#include "support/sct_fixture.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Archive members and model files are handed over as strings, so this copies each byte of the
// vector unchanged into one.
std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Gives the feature definitions CR LF line ends: every '\n' gets a '\r' put before it, so "a\nb\n"
// becomes "a\r\nb\r\n".
std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Collects the tab captions in order, so a whole strip can be checked against one QStringList in a
// single expectation.
QStringList captions(const TabStrip* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Sends one press synchronously, with the point mapped to global coordinates and the pressed
// button also given as the only one held. No release follows, so a test sees only what the press
// itself does.
void press(QWidget* target, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(
        QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A feature drawn from the model objects3d\\<object>.3do.
std::string modelFeature(const std::string& name, const std::string& object)
{
    // For example, modelFeature("tower", "tower") gives a [tower] block in category Models with a
    // one-cell footprint and object=tower, in CR LF lines like the other definitions.
    return crlf("[" + name + "]\n{\n\tcategory=Models;\n\tfootprintx=1;\n\tfootprintz=1;\n\tobject="
        + object + ";\n}\n");
}

} // namespace

// Every test gets its own temporary folder, and SetUp writes the tiles.hpi archive into it; a test
// then starts the editor with start, startWithLibraries or startWithModels.
class Palettes : public StartedWindow
{
protected:
    void SetUp() override
    {
        // The archive's path lies in this folder, so nothing below can be written without it.
        ASSERT_TRUE(dir.isValid());
        archive = dir.path().toStdString() + "/tiles.hpi";
        // r2 is built with other arguments than r1, so the two rocks sections differ; the trees
        // and dunes sections reuse the first one.
        sctfixture::SctFile one = sctfixture::distinctTiles(1, 1);
        sctfixture::SctFile two = sctfixture::distinctTiles(2, 1);
        // One GAF sequence named pine holding a single 4 by 6 raw frame whose 24 pixels are all
        // index 5. Pine points at it through filename=trees and seqname=pine, while Spruce names
        // no picture.
        const std::string sprite = bytes(fixture::writeGaf(
            { { "pine", { fixture::gafRawFrame(4, 6, std::vector<uint8_t>(24, 5)) } } }));
        // The tests rely on this layout: Greenworld holds Rocks (r1, r2) and Trees (t1), Desert
        // holds Dunes (d1), and the Arctic feature world has the one category Trees with Pine
        // before Spruce.
        ASSERT_TRUE(fixture::writeGameArchive(archive,
            { { "sections\\greenworld\\rocks\\r1.sct", bytes(sctfixture::sctBytes(one)) },
                { "sections\\greenworld\\rocks\\r2.sct", bytes(sctfixture::sctBytes(two)) },
                { "sections\\greenworld\\trees\\t1.sct", bytes(sctfixture::sctBytes(one)) },
                { "sections\\desert\\dunes\\d1.sct", bytes(sctfixture::sctBytes(one)) },
                { "anims\\trees.gaf", sprite },
                { "features\\arctic\\trees.tdf",
                    crlf("[Pine]\n{\n\tcategory=Trees;\n\tfootprintx=1;\n\tfootprintz=1;\n"
                         "\tfilename=trees;\n\tseqname=pine;\n}\n"
                         "[Spruce]\n{\n\tcategory=Trees;\n\tfootprintx=1;\n\tfootprintz=1;\n}"
                         "\n") } }));
    }

    // The started editor with the libraries of the archive in its palettes.
    void startWithLibraries(QSize size = QSize(1024, 768))
    {
        // Starts the editor with the arguments and window size the test asks for.
        start({ "quorvane" }, size);
        // The index is reset and the archive put into it first, then both libraries are loaded,
        // and only then are their tabs made from them.
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(archive);
        LoadSectionLibrary();
        LoadFeatureLibrary();
        SectionLibrary.CreateTabs();
        FeatureLibrary.CreateTabs();
        // Lets queued layout and painting run, so the widgets' sizes and drawn pictures are
        // settled before a test measures them.
        QApplication::processEvents();
    }
    void pressSectionRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // Section entries begin below the category tabs and each row takes 158 pixels, so row 1 is
        // pressed at tab height + 168; x = 20 lies inside the entry.
        press(window->PicSections,
            QPointF(20, window->TabSectionCategory->height() + row * 158 + 10), button);
    }

    // The editor started with only the models' features in its feature palette, on show.
    void startWithModels(const std::vector<std::pair<std::string, std::string>>& models)
    {
        // Each model is stored as objects3d\<name>.3do and gets a feature of the same name that
        // draws it.
        std::vector<fixture::ArchiveMember> members;
        std::string definitions;
        for (const auto& [name, bytes] : models) {
            members.push_back({ "objects3d\\" + name + ".3do", bytes });
            definitions += modelFeature(name, name);
        }
        // All the definitions go into one models.tdf, so the feature palette has just the one
        // world with the one category Models.
        members.push_back({ "features\\models\\models.tdf", definitions });
        // The archive is replaced by models.hpi, so the tiles.hpi written in SetUp is never loaded
        // and the section palette stays empty.
        archive = dir.path().toStdString() + "/models.hpi";
        ASSERT_TRUE(fixture::writeGameArchive(archive, members));
        // The taller 900-pixel window leaves room for tall cells, which
        // cellsHoldTheirWholePictures asserts fit inside the picture.
        startWithLibraries(QSize(1024, 900));
        tool("Features");
        ASSERT_EQ(window->TabFeatureCategory->tabText(0), "Models");
    }
    // Every cell shows its feature's whole picture: the picture's rows, pixel for pixel (the
    // transparent ones as the palette's white), start at the cell's top, and the rows just
    // above and below it hold none of the outline.
    void cellsHoldTheirWholePictures()
    {
        // The first cell's picture starts 2 pixels below the category tabs and 2 pixels in from
        // the left. Each next cell starts its feature's height + 30 lower: with tabs 20 high and
        // an 81-row tower first, the tower fills rows 22 to 102 and the next cell starts at 133.
        const QImage& shown = window->PicFeatures->image();
        int top = window->TabFeatureCategory->height() + 2;
        const auto& features = FeatureLibrary.worlds()[0]->categories()[0]->features();
        for (const auto& f : features) {
            ASSERT_GT(f->Height, 0) << f->Name;
            // Also keeps the row just below the picture inside the image, so every pixel read
            // below stays in range.
            ASSERT_LE(top + f->Height + 1, shown.height()) << f->Name;
            int differing = 0;
            for (int y = 0; y < f->Height; ++y)
                for (int x = 0; x < f->Width; ++x) {
                    // A feature's pixels are stored row by row, Width to a row.
                    const uint8_t p = f->pixels()[size_t(y * f->Width + x)];
                    differing += shown.pixel(2 + x, top + y)
                        != currentColour(p == TransparentIndex ? 255 : p);
                }
            EXPECT_EQ(differing, 0) << f->Name << ", " << f->Width << " x " << f->Height;
            // The outline is colour 0, so a picture drawn one row too high or too low, or cut off,
            // would show that colour on the row above or below.
            for (int x = 0; x < f->Width; ++x) {
                EXPECT_NE(shown.pixel(2 + x, top - 1), currentColour(0)) << f->Name;
                EXPECT_NE(shown.pixel(2 + x, top + f->Height), currentColour(0)) << f->Name;
            }
            top += f->Height + 30;
        }
    }

    // The folder and everything in it is removed together with the fixture at the end of each
    // test.
    QTemporaryDir dir;
    // Path of the archive the libraries are loaded from. SetUp sets tiles.hpi, and startWithModels
    // replaces it with models.hpi.
    std::string archive;
};

TEST_F(Palettes, TabsListWorldsAndCategoriesInTheLibrariesOrder)
{
    startWithLibraries();
    // The worlds follow the archive's member order, Greenworld before Desert, with their names
    // capitalised.
    EXPECT_EQ(captions(window->TabSectionWorld), QStringList({ "Greenworld", "Desert" }));
    EXPECT_EQ(window->TabSectionWorld->currentIndex(), 0);
    EXPECT_EQ(captions(window->TabSectionCategory), QStringList({ "Rocks", "Trees" }));
    EXPECT_EQ(CurrentSectionCategory, "Rocks");
    EXPECT_EQ(captions(window->TabFeatureWorld), QStringList { "Arctic" });
    EXPECT_EQ(captions(window->TabFeatureCategory), QStringList { "Trees" });
    EXPECT_EQ(CurrentFeatureCategory, "Trees");
    // The category on show has its thumbnails and images in memory.
    for (const auto& s : SectionLibrary.worlds()[0]->categories()[0]->sections())
        EXPECT_EQ(s->minimapData().size(), 16384u) << s->Name;
    EXPECT_GT(FeatureLibrary.worlds()[0]->categories()[0]->features()[0]->Height, 0);

    // A user's click on another world lists its categories and opens the first.
    window->TabSectionWorld->setCurrentIndex(1);
    EXPECT_EQ(captions(window->TabSectionCategory), QStringList { "Dunes" });
    EXPECT_EQ(CurrentSectionWorld, "Desert");
    EXPECT_EQ(CurrentSectionCategory, "Dunes");
}

TEST_F(Palettes, WithNoLibraryNoPaletteControlIsLeftStanding)
{
    // Started without an archive, so there is no library to show.
    start();
    for (QWidget* control : std::initializer_list<QWidget*> { window->TabSectionWorld,
             window->TabSectionCategory, window->PicSections, window->ScrollSections,
             window->TabFeatureWorld, window->PicFeatures, window->ScrollFeatures,
             window->ScrollTiles, window->FrameFeatureOptions })
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
}

TEST_F(Palettes, ASectionRowIsLoadedWhenItsChoiceChanges)
{
    startWithLibraries();
    pressSectionRow(0);
    ASSERT_EQ(SelectedSection->Name, "r1.sct");
    // A section just picked by a press has nothing chosen inside it, which shows as -1.
    EXPECT_EQ(SelectedSection->Selected, -1);
    // Pressed again it is not read again: a change to it stays.
    SelectedSection->HeightSet(77);
    pressSectionRow(0);
    EXPECT_EQ(SelectedSection->heightData().front(), 77);
    pressSectionRow(1);
    EXPECT_EQ(SelectedSection->Name, "r2.sct");
    pressSectionRow(0);
    // Choosing r2 and then r1 again reloads r1, so the 77 written before is gone.
    EXPECT_NE(SelectedSection->heightData().front(), 77) << "chosen anew, it is read anew";

    // A category click clears the choice, so the same row is read again.
    SelectedSection->HeightSet(77);
    // Selecting the category tab with key t0 clears the current section.
    window->TabSectionCategory->SelectKey("t0");
    EXPECT_EQ(SelectedSection->Name, "");
    pressSectionRow(0);
    EXPECT_EQ(SelectedSection->Name, "r1.sct");
    EXPECT_NE(SelectedSection->heightData().front(), 77);

    // Rocks has only rows 0 and 1, so a press at row 5 falls below the last entry.
    pressSectionRow(5);
    EXPECT_EQ(SelectedSection->Name, "") << "below the last entry nothing is chosen";
}

TEST_F(Palettes, ARightPressChoosesTheSectionAndOpensItsMenu)
{
    startWithLibraries();
    pressSectionRow(1, Qt::RightButton);
    EXPECT_EQ(SelectedSection->Name, "r2.sct");
    QMenu* menu = FrmPopup::instance().mnuPopupSection;
    EXPECT_TRUE(menu->isVisible());
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->objectName(), "mnuSectionPaste");
    // Closed so the popup does not stay open over the window.
    menu->close();
}

TEST_F(Palettes, ChoosingSeveralFeaturesShowsTheSprayOptions)
{
    startWithLibraries();
    run("Features");
    const auto& features = FeatureLibrary.worlds()[0]->categories()[0]->features();
    // Same geometry as in cellsHoldTheirWholePictures: the second cell starts the first feature's
    // height + 30 below the first.
    const int top = window->TabFeatureCategory->height() + 2;
    const int second = top + features[0]->Height + 30;
    const int worldTabs = window->TabFeatureWorld->height();
    // A left press chooses one feature; the right press below adds Spruce as a second choice.
    press(window->PicFeatures, QPointF(10, top + 3));
    EXPECT_EQ(SelectedFeatures.size(), 1u);
    EXPECT_FALSE(window->FrameFeatureOptions->isVisible());
    press(window->PicFeatures, QPointF(10, second + 3), Qt::RightButton);
    ASSERT_EQ(SelectedFeatures.size(), 2u);
    EXPECT_EQ(SelectedFeatures[1]->Name, "Spruce");
    EXPECT_TRUE(window->FrameFeatureOptions->isVisible());
    // With the spray options on show, the world tabs lose the options frame's height plus 7
    // pixels.
    EXPECT_EQ(
        window->TabFeatureWorld->height(), worldTabs - window->FrameFeatureOptions->height() - 7);
    for (QWidget* box :
        { static_cast<QWidget*>(window->TxtDensity), static_cast<QWidget*>(window->TxtRadius) })
        EXPECT_TRUE(box->isVisible());
}

TEST_F(Palettes, TheWheelOverASectionOrFeaturePaletteScrollsItsEntries)
{
    // A short window shows one section at a time, so the two rocks need the bar.
    startWithLibraries(QSize(1024, 400));
    // With only one row fitting, the two rocks sections give the bar a maximum of 1.
    ASSERT_FALSE(window->ScrollSections->isHidden());
    ASSERT_EQ(window->ScrollSections->maximum(), 1);
    const QImage first = window->PicSections->image().copy();
    const QPoint inEntries(40, window->TabSectionCategory->height() + 40);
    // Turns smaller than a step add up: two of half a step each make one.
    const int halfStep = 120 / (2 * QApplication::wheelScrollLines());
    turnWheel(window->PicSections, inEntries, QPoint(0, -halfStep));
    EXPECT_EQ(window->ScrollSections->value(), 0);
    turnWheel(window->PicSections, inEntries, QPoint(0, -halfStep));
    EXPECT_EQ(window->ScrollSections->value(), 1);
    EXPECT_NE(window->PicSections->image(), first) << "the palette is drawn from r2 on";
    // Row 0 now shows r2, the first section on show after scrolling.
    pressSectionRow(0);
    EXPECT_EQ(SelectedSection->Name, "r2.sct");
    // A full notch up goes back to the top of the bar.
    turnWheel(window->PicSections, inEntries, QPoint(0, 120));
    EXPECT_EQ(window->ScrollSections->value(), 0);

    tool("Features");
    ASSERT_FALSE(window->ScrollFeatures->isHidden());
    turnWheel(
        window->PicFeatures, QPoint(20, window->TabFeatureCategory->height() + 4), QPoint(0, -120));
    // With two features the bar's end is 1, so one notch down puts Spruce in the first cell.
    EXPECT_EQ(window->ScrollFeatures->value(), 1) << "Spruce on top, as far as the bar goes";
    press(window->PicFeatures, QPointF(10, window->TabFeatureCategory->height() + 5));
    ASSERT_EQ(SelectedFeatures.size(), 1u);
    EXPECT_EQ(SelectedFeatures[0]->Name, "Spruce");
}

TEST_F(Palettes, EveryPaletteFillsTheToolboxAtItsPresentWidth)
{
    startWithLibraries();
    // Drags the toolbox splitter by pressing at x = 1, moving to 1 + by and releasing there, all
    // with events sent straight to the size handle.
    auto dragSplitter = [this](double by) {
        auto send = [this](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                        double x) {
            QMouseEvent event(type, QPointF(x, 5), QPointF(x, 5), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(window->PicToolSize, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 1 + by);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 1 + by);
    };
    // A palette's separators run across its whole picture, so a drawing made for a narrower
    // picture shows as a white strip at the right.
    auto fills = [this](PictureBox* panel, PictureBox* picture, const char* step) {
        // The palette panel must match the toolbox's width and its picture must be 8 pixels
        // narrower.
        const int W = window->PicToolbox->width();
        EXPECT_TRUE(panel->isVisible()) << step;
        EXPECT_EQ(panel->width(), W) << step;
        EXPECT_EQ(picture->width(), W - 8) << step;
        const QImage& drawn = picture->image();
        int separators = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            // A black pixel in column 2 marks a separator row, and that row must be black out to
            // the picture's last column.
            if (drawn.pixel(2, y) != qRgb(0, 0, 0))
                continue;
            ++separators;
            EXPECT_EQ(drawn.pixel(drawn.width() - 1, y), qRgb(0, 0, 0)) << step << ", row " << y;
        }
        EXPECT_GT(separators, 0) << step;
    };
    const struct
    {
        const char* step;
        double drag;
    } steps[] = { { "wider", 120 }, { "narrower", -60 } };
    for (const auto& s : steps) {
        // The drag is made with Special on show, so the hidden Features and Sections palettes must
        // take the new width only when they are shown afterwards.
        tool("Special");
        dragSplitter(s.drag);
        EXPECT_EQ(window->PicSpecial->width(), window->PicToolbox->width()) << s.step;
        tool("Features");
        fills(window->PicFeaturePalette, window->PicFeatures, s.step);
        tool("Sections");
        fills(window->PicSectionPalette, window->PicSections, s.step);
    }
}

TEST_F(Palettes, ATallModelsOutlineFitsItsPaletteCell)
{
    // A tower seen from above: 13 pixels wide and 81 high, with a wide one below it.
    fixture::Object3do tower;
    // The test's comment gives the picture this drawing must make: 13 pixels wide and 81 high.
    tower.vertices = { { -6, 0, -40 }, { 6, 0, -40 }, { 6, 90, 40 }, { -6, 90, 40 } };
    tower.primitives = { { 0, 1, 2, 3 } };
    fixture::Object3do wall;
    wall.vertices = { { -30, 0, -3 }, { 30, 0, -3 }, { 30, 0, 3 }, { -30, 0, 3 } };
    wall.primitives = { { 0, 1, 2, 3 } };
    // The tower's feature comes first and the wall's second, following the order of the models
    // passed in.
    startWithModels({ { "tower", bytes(fixture::write3do(tower).bytes) },
        { "wall", bytes(fixture::write3do(wall).bytes) } });
    const auto& features = FeatureLibrary.worlds()[0]->categories()[0]->features();
    ASSERT_EQ(features.size(), 2u);
    const classFeature& t = *features[0];
    ASSERT_EQ(t.Width, 13);
    ASSERT_EQ(t.Height, 81);
    // Both the first row and row 80, the last of the 81, must be outline colour 0 in every column,
    // so nothing of the top or bottom edge is cut away.
    for (int x = 0; x < t.Width; ++x) {
        EXPECT_EQ(t.pixels()[size_t(x)], 0) << "the top edge, column " << x;
        EXPECT_EQ(t.pixels()[size_t(80 * 13 + x)], 0) << "the bottom edge, column " << x;
    }
    cellsHoldTheirWholePictures();
}

TEST_F(Palettes, RealModelsOutlinesFitTheirPaletteCells)
{
    std::vector<std::pair<std::string, std::string>> models;
    for (const char* name : { "armpw", "armjeth", "corfav" }) {
        // These files come from the folder named by QUORVANE_SHARED_DATA; the test is skipped when
        // any of the three is not there.
        QFile file(QStringLiteral(QUORVANE_SHARED_DATA "/%1.3do").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "the shared game files are not there: "
                         << file.fileName().toStdString();
        models.push_back({ name, file.readAll().toStdString() });
    }
    startWithModels(models);
    // One feature for each of the three models.
    ASSERT_EQ(FeatureLibrary.worlds()[0]->categories()[0]->features().size(), 3u);
    cellsHoldTheirWholePictures();
}

TEST_F(Palettes, DensityAndRadiusShowTheValuesInEffect)
{
    start();
    EXPECT_EQ(FeatureDensity, 2);
    EXPECT_EQ(window->TxtDensity->text(), "2");
    // Exactly one of the ten density menu items is checked, the one that matches the density in
    // effect.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(window->action(QString("mnuFeatureDensity_%1").arg(k))->isChecked(), k == 2) << k;
    window->ScrollDensity->setValue(7);
    EXPECT_EQ(FeatureDensity, 7);
    EXPECT_EQ(window->TxtDensity->text(), "7");
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(window->action(QString("mnuFeatureDensity_%1").arg(k))->isChecked(), k == 7) << k;
    // Choosing a density from the menu updates the box as well.
    run("mnuFeatureDensity_3");
    EXPECT_EQ(window->TxtDensity->text(), "3");

    window->ScrollRadius->setValue(6);
    EXPECT_EQ(FeatureRadius, 6);
    EXPECT_EQ(window->TxtRadius->text(), "6");
    // The height interval and the cursor size follow their sliders too.
    window->ScrollInterval->setValue(9);
    EXPECT_EQ(HeightInterval, 9);
    window->ScrollHeightCursorSize->setValue(12);
    EXPECT_EQ(HeightCursorSize, 12);
    EXPECT_EQ(window->TxtHeightCursorSize->text(), "12");
}

TEST_F(Palettes, TheToolBoxesTakeATypedNumberAsTheirArrowsWould)
{
    startWithLibraries();
    // The window must be active so that the clicks and keys typed below reach the boxes.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Two features chosen bring up the density and radius boxes.
    tool("Features");
    const int top = window->TabFeatureCategory->height() + 2;
    press(window->PicFeatures, QPointF(10, top + 3));
    press(window->PicFeatures,
        QPointF(10, top + FeatureLibrary.worlds()[0]->categories()[0]->features()[0]->Height + 33),
        Qt::RightButton);
    ASSERT_EQ(SelectedFeatures.size(), 2u);

    using Setting = int (*)();
    const Setting density = [] { return int(FeatureDensity); };
    const Setting radius = [] { return int(FeatureRadius); };
    const Setting interval = [] { return int(HeightInterval); };
    const Setting cursor = [] { return int(HeightCursorSize); };
    const struct
    {
        const char* tool;
        // Member pointers let one table name the box and the arrows on the window for every row.
        QLineEdit* FrmQuorvane::*box;
        UpDown* FrmQuorvane::*upDown;
        Setting setting;
        const char* typed;
        Qt::Key end;
        // The value the box ends up with, which is clamped to its arrows' range: density 25
        // becomes 10 and 0 becomes 1, interval 300 becomes 255, cursor -4 becomes 1, and "12.5"
        // becomes 12.
        int value;
    } rows[] = {
        { "Features", &FrmQuorvane::TxtDensity, &FrmQuorvane::ScrollDensity, density, "7",
            Qt::Key_Return, 7 },
        { "Features", &FrmQuorvane::TxtDensity, &FrmQuorvane::ScrollDensity, density, "25",
            Qt::Key_Tab, 10 },
        { "Features", &FrmQuorvane::TxtDensity, &FrmQuorvane::ScrollDensity, density, "0",
            Qt::Key_Enter, 1 },
        { "Features", &FrmQuorvane::TxtRadius, &FrmQuorvane::ScrollRadius, radius, "6", Qt::Key_Tab,
            6 },
        { "Features", &FrmQuorvane::TxtRadius, &FrmQuorvane::ScrollRadius, radius, "x",
            Qt::Key_Return, 0 },
        { "Height", &FrmQuorvane::TxtInterval, &FrmQuorvane::ScrollInterval, interval, "12.5",
            Qt::Key_Return, 12 },
        { "Height", &FrmQuorvane::TxtInterval, &FrmQuorvane::ScrollInterval, interval, "300",
            Qt::Key_Tab, 255 },
        { "Height", &FrmQuorvane::TxtHeightCursorSize, &FrmQuorvane::ScrollHeightCursorSize, cursor,
            "20", Qt::Key_Return, 20 },
        { "Height", &FrmQuorvane::TxtHeightCursorSize, &FrmQuorvane::ScrollHeightCursorSize, cursor,
            "-4", Qt::Key_Tab, 1 },
    };
    for (const auto& row : rows) {
        QLineEdit* box = window.get()->*row.box;
        UpDown* upDown = window.get()->*row.upDown;
        SCOPED_TRACE(box->objectName().toStdString() + " typed " + row.typed);
        tool(row.tool);
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        // Emptied with the keys, as the user would.
        QTest::keyClick(box, Qt::Key_Home);
        // Home and then one Delete for each character empties the box through key events alone.
        for (qsizetype i = box->text().size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), "");
        QTest::keyClicks(box, row.typed);
        QTest::keyClick(box, row.end);
        EXPECT_EQ(box->text(), QString::number(row.value));
        EXPECT_EQ(upDown->value(), row.value);
        EXPECT_EQ(row.setting(), row.value);
        // The arrows go on from the typed value.
        const QList<QToolButton*> arrows = upDown->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        QTest::mouseClick(arrows[1], Qt::LeftButton);
        const int below = std::max(row.value - 1, upDown->minimum());
        EXPECT_EQ(row.setting(), below);
        EXPECT_EQ(box->text(), QString::number(below));
    }
    // The last density row left the density at 1, so only menu item 1 is checked.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(window->action(QString("mnuFeatureDensity_%1").arg(k))->isChecked(), k == 1) << k;
}

TEST_F(Palettes, HeightBoxesAreCheckedWhenTheirEditingIsOver)
{
    start();
    const QString height = "Please Enter An Integer Between 0 And 255.";
    const struct
    {
        QLineEdit* FrmQuorvane::*box;
        const char* typed;
        const char* kept;
        const char* message;
    } rows[] = {
        { &FrmQuorvane::txtAbsoluteHeight, "abc", "0",
            "Please Enter An Integer Between 0 And 255." },
        { &FrmQuorvane::txtAbsoluteHeight, "-3", "0",
            "Please Enter An Integer Between 0 And 255." },
        { &FrmQuorvane::txtAbsoluteHeight, "256", "255",
            "Please Enter An Integer Between 0 And 255." },
        { &FrmQuorvane::txtAbsoluteHeight, "7.5", "8",
            "Please Enter An Integer Between 0 And 255." },
        { &FrmQuorvane::txtAbsoluteHeight, "12.5", "12",
            "Please Enter An Integer Between 0 And 255." },
        { &FrmQuorvane::txtAbsoluteHeight, "42", "42", nullptr },
        { &FrmQuorvane::txtRandomHeight, "64", "63", "Please Enter An Integer Between 0 And 63." },
        { &FrmQuorvane::txtRandomHeight, "63", "63", nullptr },
    };
    // Rows are checked in order, and the last accepted values, 42 and 63, are what the brush
    // keeps.
    for (const auto& row : rows) {
        QLineEdit* box = window.get()->*row.box;
        const qsizetype before = user.messages().size();
        box->setText(row.typed);
        // The check runs when editing is finished, but its message is queued, so nothing is told
        // until the events are processed.
        emit box->editingFinished();
        EXPECT_EQ(user.messages().size(), before) << row.typed << ": the message waits";
        QApplication::processEvents();
        // Halves are rounded to the even integer: "7.5" keeps 8 and "12.5" keeps 12. Out-of-range
        // values keep the nearest bound, and "abc" keeps 0.
        EXPECT_EQ(box->text(), row.kept) << row.typed;
        if (row.message) {
            ASSERT_EQ(user.messages().size(), before + 1) << row.typed;
            EXPECT_EQ(user.messages().back(), row.message);
        } else
            EXPECT_EQ(user.messages().size(), before) << row.typed;
    }
    EXPECT_EQ(HeightBrush.Height, 42);
    EXPECT_EQ(HeightBrush.Randomness, 63);
}

TEST_F(Palettes, SwapExchangesTheSlopeBoxesAndTheChecksExcludeEachOther)
{
    start();
    // The boxes start as base 0 and peak 80, so one swap gives base 80 and peak 0, in both the
    // boxes and the brush.
    window->Command1->click();
    EXPECT_EQ(window->TxtSlopeBase->text(), "80");
    EXPECT_EQ(window->TxtSlopePeak->text(), "0");
    EXPECT_EQ(HeightBrush.SlopeBase, 80);
    EXPECT_EQ(HeightBrush.SlopePeak, 0);
    window->TxtSlopeBase->setText("2.5");
    window->TxtSlopePeak->setText("9x");
    // "2.5" moves over as the integer 2, while "9x" moves across as typed.
    window->Command1->click();
    EXPECT_EQ(window->TxtSlopeBase->text(), "9x");
    EXPECT_EQ(window->TxtSlopePeak->text(), "2");
    // The base "9x" is no number, so this swap changes neither box.
    window->Command1->click();
    EXPECT_EQ(window->TxtSlopeBase->text(), "9x") << "a base that is no number leaves both";
    EXPECT_EQ(window->TxtSlopePeak->text(), "2");

    // Slope and absolute height each clear the other when clicked.
    window->ChkAbsoluteHeight->click();
    window->ChkSlope->click();
    EXPECT_FALSE(window->ChkAbsoluteHeight->isChecked());
    EXPECT_TRUE(HeightBrush.Slope);
    window->ChkAbsoluteHeight->click();
    EXPECT_FALSE(window->ChkSlope->isChecked());
    EXPECT_TRUE(HeightBrush.AbsoluteHeight);
    EXPECT_FALSE(HeightBrush.Slope);
    window->ChkVoid->click();
    EXPECT_TRUE(VoidHeight);
}

TEST_F(Palettes, OffsetShowsTheSectionOffsetAndSolidTheSlidersValue)
{
    start();
    SectionHeightOffset = -20;
    // In offset mode the slider reaches down to -255 and shows the current section offset, -20
    // here.
    window->optOffset->click();
    EXPECT_EQ(window->ScrollHeight->minimum(), -255);
    EXPECT_EQ(window->ScrollHeight->value(), -20);
    EXPECT_EQ(window->LblHeight->text(), "-20");
    window->ScrollHeight->setValue(35);
    // The slider's Click signal is what writes its value to the offset.
    emit window->ScrollHeight->Click();
    EXPECT_EQ(SectionHeightOffset, 35);
    window->ScrollHeight->setValue(-20);
    emit window->ScrollHeight->Click();
    // Solid mode sets the slider back to a 0 minimum and value but leaves the offset as it was.
    window->optSolid->click();
    EXPECT_EQ(window->ScrollHeight->minimum(), 0);
    EXPECT_EQ(window->ScrollHeight->value(), 0);
    EXPECT_EQ(window->LblHeight->text(), "0");
    EXPECT_EQ(SectionHeightOffset, -20) << "Solid changes no offset";
}

TEST_F(Palettes, StartPositionRowsPickTheirPlayer)
{
    start({ "quorvane" }, QSize(1024, 900));
    run("Special");
    // With the bar at 3 the top row is player 4, and each row is 62 pixels high, so y = 70 falls
    // in row 1, which is player 5.
    window->ScrollSpecial->setValue(3);
    press(window->PicSpecial, QPointF(10, 70));
    EXPECT_EQ(SelectedStartPosition, 5);
    const QImage& picture = window->PicSpecial->image();
    const QRgb frame = qRgb(128, 128, 255);
    // Row 1 starts at 64: its marker is framed from (1, 63); row 0's is not.
    EXPECT_EQ(picture.pixel(1, 63), frame);
    EXPECT_EQ(picture.pixel(20, 97), frame);
    EXPECT_NE(picture.pixel(1, 1), frame);
    // Players 4 to 10 fill seven rows; below them there is no player to pick.
    ASSERT_GT(window->PicSpecial->height(), 7 * 62 + 10);
    // y = 7 * 62 + 5 falls in row 7, which would be player 11, so the choice stays at player 5.
    press(window->PicSpecial, QPointF(10, 7 * 62 + 5));
    EXPECT_EQ(SelectedStartPosition, 5);
}

TEST_F(Palettes, TheLastPlayersMarkerShowsOnThePalettesBackground)
{
    start({ "quorvane" }, QSize(1024, 900));
    tool("Special");
    // Scrolled by the wheel to its end, where player 10, drawn in white, is the top row.
    for (int turn = 0; turn < 10; ++turn)
        turnWheel(window->PicSpecial, QPoint(20, 20), QPoint(0, -120));
    // Ten notches down are more than the bar's range, so it ends at its maximum.
    ASSERT_EQ(window->ScrollSpecial->value(), window->ScrollSpecial->maximum());
    const QImage& picture = window->PicSpecial->image();
    const QRgb background = picture.pixel(2, 2);
    for (int player = window->ScrollSpecial->value() + 1; player <= 10; ++player) {
        SCOPED_TRACE(player);
        // Rows start at y = 2 and are 62 apart, so the first player on show is at the top; each
        // marker is read as a 32 by 32 square from x = 2.
        const int top = 2 + (player - window->ScrollSpecial->value() - 1) * 62;
        int shown = 0;
        for (int y = top; y < top + 32; ++y)
            for (int x = 2; x < 34; ++x)
                shown += picture.pixel(x, y) != background;
        // More than 100 of the marker's 1024 pixels must differ from the background colour read at
        // (2, 2).
        EXPECT_GT(shown, 100) << "the marker stands out from the palette";
    }
}

TEST_F(Palettes, ImportHpiTilesetFilesThePickedArchivesSectionsIntoTheTabs)
{
    start();
    // An empty answer stands for a cancelled dialog, so nothing is imported and the tabs stay
    // hidden.
    user.answerFile(QString());
    run("mnuSectionsImportTileset");
    EXPECT_TRUE(window->TabSectionWorld->isHidden());

    user.answerFile(QString::fromStdString(archive));
    run("mnuSectionsImportTileset");
    const auto& open = user.shown().back();
    EXPECT_EQ(open.kind, "open");
    // The filter is given as the description and the patterns, split by '|'.
    EXPECT_EQ(open.request.Filter,
        "HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; *.ufo");
    // The picked archive's sections fill the tabs in the archive's order, as in the first test.
    EXPECT_EQ(captions(window->TabSectionWorld), QStringList({ "Greenworld", "Desert" }));
    EXPECT_FALSE(window->TabSectionWorld->isHidden());
    EXPECT_EQ(captions(window->TabSectionCategory), QStringList({ "Rocks", "Trees" }));
}
