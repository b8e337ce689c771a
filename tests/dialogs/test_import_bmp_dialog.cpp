// The Import BMP dialog: each file checked as it is chosen, the boxes that take no typing, and
// OK filing the bitmap as a section where the palette's tabs say.
#include "canvas/palette_file.h"
#include "dialogs/FrmImportBMP.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/path_box_check.h"
#include "platform/pixels/game_palette.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/bmp_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The single message every refused bitmap gets, whether it has the wrong depth, is too small, is
// cut short or is missing.
const QString InvalidFormat = "The bitmap file you selected was an invalid format.  Imported "
                              "bitmaps must be 256 colors.";

class ImportBmpDialog : public ProgramTest
{
protected:
    // The fixture bitmaps copy their colour table from Palette, so it is set to the game palette
    // before any bitmap is written.
    void SetUp() override { Palette = pixels::gamePaletteBgr0(); }
    // An 8-bit bitmap of width x height, pixel (x, y) = (x + 2 y) % 5, in the game's palette.
    QString bitmap(const QString& name, int32_t width, int32_t height, uint16_t bits = 8)
    {
        // A depth other than 8 gets all-zero pixels, so only the header differs from an 8-bit
        // file.
        fixture::BmpFields bmp;
        bmp.width = width;
        bmp.height = height;
        bmp.bitCount = bits;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                bmp.pixels.push_back(uint8_t(bits == 8 ? (x + 2 * y) % 5 : 0));
        bmp.palette.assign(Palette.begin(), Palette.end());
        const QString file = dir.path() + "/" + name;
        fixture::writeFile(file, fixture::bmpBytes(bmp));
        return file;
    }
    // Chooses file through the browse button of box index.
    void choose(FrmImportBMP& dialog, int index, const QString& file)
    {
        user.answerFile(file);
        dialog.CmdBrowse[size_t(index)]->click();
    }

    QTemporaryDir dir;
    ScriptedUi user;
    ScriptedWindow view;
};

} // namespace

TEST_F(ImportBmpDialog, EachFileIsCheckedWhenItIsChosen)
{
    FrmImportBMP dialog;
    EXPECT_FALSE(dialog.CmdOK->isEnabled()) << "nothing chosen yet";
    EXPECT_EQ(dialog.windowTitle(), "Import BMP");

    // Files refused as bitmaps: the boxes keep what they showed.
    const QString truncated = dir.path() + "/cut.bmp";
    // Dropping the last 700 bytes of a valid 64 x 64 file leaves its header claiming more pixels
    // than the file holds.
    std::vector<uint8_t> bytes = fixture::readFile(bitmap("whole.bmp", 64, 64));
    bytes.resize(bytes.size() - 700);
    fixture::writeFile(truncated, bytes);
    // The bitmaps refused here are a 24-bit one, one only 31 pixels wide, one only 31 pixels high,
    // the cut file and a missing path.
    for (const QString& bad : { bitmap("deep.bmp", 64, 64, 24), bitmap("tiny.bmp", 31, 40),
             bitmap("thin.bmp", 40, 31), truncated, dir.path() + "/none.bmp" }) {
        user.clear();
        choose(dialog, 0, bad);
        ASSERT_EQ(user.messages(), QStringList { InvalidFormat }) << bad.toStdString();
        EXPECT_EQ(user.lastMessage()->title, "Import BMP");
        EXPECT_EQ(user.lastMessage()->style, ui::vbInformation);
        EXPECT_TRUE(dialog.TxtFilename[0]->text().isEmpty());
    }
    EXPECT_FALSE(dialog.CmdOK->isEnabled());
    EXPECT_EQ(user.shown().front().kind, "open");
    EXPECT_EQ(user.shown().front().request.Filter, "Bitmap files (*.bmp)|*.bmp");

    struct Case
    {
        int32_t width, height, cols, rows;
        int32_t heightWidth, heightHeight; // a height map refused, then the fitting one
    } cases[] = { { 1024, 512, 32, 16, 64, 33 }, { 1000, 500, 31, 15, 62, 31 } };
    for (const Case& k : cases) {
        const QString picture = bitmap("p.bmp", k.width, k.height);
        choose(dialog, 0, picture);
        EXPECT_EQ(dialog.BitmapTiles, (std::array<int32_t, 2> { k.cols, k.rows }));
        EXPECT_TRUE(dialog.CmdOK->isEnabled());
        user.clear();
        choose(dialog, 1, bitmap("wrong.bmp", k.heightWidth, k.heightHeight));
        EXPECT_EQ(user.messages(),
            QStringList { QString("The height map must be exactly 1/16 the size of the bitmap you "
                                  "are importing.  The height map for the selected bitmap should "
                                  "have these dimensions:  Width: %1  Height: %2")
                              .arg(2 * k.cols)
                              .arg(2 * k.rows) });
        // This message carries the program name as its title, unlike the invalid-format message,
        // which says Import BMP.
        EXPECT_EQ(user.lastMessage()->title, ui::ProgramName);
        EXPECT_TRUE(dialog.TxtFilename[1]->text().isEmpty());
        const QString heights = bitmap("h.bmp", 2 * k.cols, 2 * k.rows);
        choose(dialog, 1, heights);
        EXPECT_EQ(dialog.TxtFilename[1]->text(), heights);
        EXPECT_EQ(dialog.TxtFilename[0]->text(), picture);
    }

    // A new bitmap asks for its height map again; a cancelled choice changes nothing.
    const QString next = bitmap("next.bmp", 64, 32);
    // A new bitmap clears the height map box. The empty answer after it leaves the bitmap box as
    // it was.
    choose(dialog, 0, next);
    EXPECT_TRUE(dialog.TxtFilename[1]->text().isEmpty());
    choose(dialog, 0, QString());
    EXPECT_EQ(dialog.TxtFilename[0]->text(), next);
}

TEST_F(ImportBmpDialog, TheBoxesTakeNoTypingAndNoFocus)
{
    FrmImportBMP dialog;
    // The window is shown and made active because the focus checks in expectPathBoxTakesNoTyping
    // need an active window.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QString file = bitmap("p.bmp", 64, 64);
    choose(dialog, 0, file);
    for (QLineEdit* box : dialog.TxtFilename)
        expectPathBoxTakesNoTyping(box);
}

TEST_F(ImportBmpDialog, OkFilesTheSectionUnderTheChosenTabs)
{
    // These entries give two worlds, arctic and green, with green holding grass and trees. Tabs {
    // 1, 1 } pick green and its trees category.
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\grass\\g1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\trees\\t1.sct");
    view.tabs[size_t(ui::Surface::SectionPalette)] = { 1, 1 };
    // 100 x 70 pixels gives 3 x 2 whole tiles, so the height map must be 6 x 4.
    const QString picture = bitmap("Cliffs.bmp", 100, 70);
    const QString heights = bitmap("CliffsHeight.bmp", 6, 4);

    EXPECT_TRUE(whileModal<FrmImportBMP>([] { FrmImportBMP::Show(nullptr); },
        [&](FrmImportBMP& dialog) {
            choose(dialog, 0, picture);
            choose(dialog, 1, heights);
            dialog.CmdOK->click();
            EXPECT_FALSE(dialog.isVisible()) << "OK closes the dialog";
        }));
    const auto& trees = SectionLibrary.worlds()[1]->categories()[1]->sections();
    // The trees category now holds t1 and the new section, added after it.
    ASSERT_EQ(trees.size(), 2u);
    const classSection& s = *trees[1];
    EXPECT_EQ(s.Name, "Cliffs.sct");
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Height, 2);
    // Tile 5 is cell (2, 1): its pixel (4, 6) is picture pixel (68, 38).
    EXPECT_EQ(s.tileData()[5 * 1024 + 32 * 6 + 4], (68 + 2 * 38) % 5);
    std::vector<uint8_t> expected;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            expected.push_back(uint8_t((x + 2 * y) % 5));
    // The height map's 24 values are stored row by row, unchanged.
    EXPECT_EQ(s.heightData(), expected);
    // The new section becomes the selection, and the section palette is scrolled once, to 1.
    EXPECT_EQ(SelectedSection.get(), &s);
    EXPECT_EQ(view.paletteScrolls[size_t(ui::Surface::SectionPalette)], std::vector<int32_t> { 1 });

    // Cancel files nothing.
    EXPECT_TRUE(whileModal<FrmImportBMP>([] { FrmImportBMP::Show(nullptr); },
        [&](FrmImportBMP& dialog) {
            choose(dialog, 0, picture);
            dialog.CmdCancel->click();
        }));
    // The first section was filed by OK. Cancel leaves the category at two sections.
    EXPECT_EQ(trees.size(), 2u);
}

TEST_F(ImportBmpDialog, ABitmapWhoseNameWindowsCannotExtractIsRefusedWhenChosen)
{
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    // The second world's name "arct." ends in a dot. It is used at the end of this test.
    SectionLibrary.AddSection("a.hpi", "sections\\arct.\\ice\\i1.sct");
    const struct
    {
        const char* file;
        const char* told;
    } cases[] = {
        { "aux.bmp", "The section name \"aux.sct\" is AUX, a name Windows keeps for a device." },
        { "rock?.bmp",
            "The section name \"rock?.sct\" holds the character \"?\", which Windows file names "
            "cannot hold." },
        { "Cliffs 2.bmp", "" },
    };
    FrmImportBMP dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        user.clear();
        const QString picture = bitmap(QString::fromUtf8(c.file), 64, 32);
        choose(dialog, 0, picture);
        // An empty expected message means the file is accepted and shown in the box.
        if (*c.told == 0) {
            EXPECT_TRUE(user.messages().isEmpty());
            EXPECT_EQ(dialog.TxtFilename[0]->text(), picture);
            continue;
        }
        EXPECT_EQ(user.messages(), QStringList { QString::fromUtf8(c.told) });
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->title, "Import BMP");
        EXPECT_TRUE(dialog.TxtFilename[0]->text().isEmpty()) << "nothing was taken";
        EXPECT_FALSE(dialog.CmdOK->isEnabled());
    }

    // A world whose name came from an archive, and that its export would refuse, takes no
    // section: the import says why and files nothing.
    view.tabs[size_t(ui::Surface::SectionPalette)] = { 1, 0 };
    user.clear();
    // ImportBMP is called directly with no height map path. It returns false and adds nothing to
    // that category.
    EXPECT_FALSE(SectionLibrary.ImportBMP(bitmap("fine.bmp", 64, 32), QString()));
    EXPECT_EQ(user.messages(),
        QStringList { "The world name \"arct.\" ends in a dot, which Windows drops from file "
                      "names." });
    EXPECT_EQ(SectionLibrary.worlds()[1]->categories()[0]->sections().size(), 1u);
}
