// The New Map dialog: its boxes and size label, the blank and the bitmap paths, and the sizes
// it refuses.
#include "mainwindow/file_commands_fixture.h"

#include "dialogs/FrmNew.h"
#include "dialogs/path_box_check.h"
#include "support/bmp_fixture.h"
#include "widgets/controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// Fixture that opens the New Map dialog over a window with maps. The dialog is held in a QPointer,
// so it reads null once the dialog is deleted, and that is how the tests check that OK or a
// refusal closed it.
class NewMapDialog : public WindowWithMaps
{
protected:
    QPointer<FrmNew> dialog;

    void SetUp() override
    {
        WindowWithMaps::SetUp();
        // The File New action is triggered before FrmNew::Show is asked for the dialog. The ASSERT
        // ends SetUp with a fatal failure, so no test body runs with a null dialog.
        window->action("mnuFileNew")->trigger();
        dialog = FrmNew::Show(window.get());
        ASSERT_TRUE(dialog);
    }
    void TearDown() override
    {
        // A test may already have closed and deleted the dialog, so it is closed only while the
        // pointer still holds it. Events are then pumped so the close finishes before the base
        // fixture tears the window down.
        if (dialog)
            dialog->close();
        QApplication::processEvents();
        WindowWithMaps::TearDown();
    }
    // Types into a box and leaves it.
    void typeAndLeave(int index, const QString& text)
    {
        (index == 0 ? dialog->TxtWidth : dialog->TxtHeight)->setText(text);
        // ClampBox stands in for the box losing focus. Index 0 is the width box and 1 is the
        // height box, the same index that Scroll uses.
        dialog->ClampBox(index);
    }
    QString writeBitmap(const QString& name, int32_t width, int32_t height)
    {
        // Builds an 8-bit bitmap with every pixel set to palette index 7 and a palette of distinct
        // colours, writes it under the fixture's folder and returns its path. The pixel count is
        // multiplied in size_t, so the 65568 by 32 strip used below does not overflow int.
        fixture::BmpFields fields;
        fields.width = width;
        fields.height = height;
        fields.pixels.assign(size_t(width) * size_t(height), 7);
        fields.palette = fixture::distinctPalette();
        fixture::writeFile(path(name), fixture::bmpBytes(fields));
        return path(name);
    }
    void chooseBitmap(int index, const QString& file)
    {
        // The scripted user answers the next file request with file, and an empty string answers
        // it as cancelled. Index 0 browses for the bitmap to cut and index 1 for the height map.
        user.answerFile(file);
        dialog->CmdBrowse_Click(index);
    }
    // Selects a tab of TabNewMap by its key. "bmp" is the bitmap tab, which hides FrameMap and
    // shows FrameBitmap.
    void pickTab(const char* key) { dialog->TabNewMap->SelectKey(key); }
};

} // namespace

// 64 by 64 gives "4 x 4" because the size label divides each side by 16.
TEST_F(NewMapDialog, OpensAt64By64AndClampsWhatIsTyped)
{
    EXPECT_EQ(dialog->windowTitle(), "New Map");
    EXPECT_EQ(dialog->TxtWidth->text(), "64");
    EXPECT_EQ(dialog->TxtHeight->text(), "64");
    EXPECT_EQ(dialog->LblMapSize->text(), "4 x 4");
    EXPECT_TRUE(dialog->FrameMap->isVisible());
    EXPECT_FALSE(dialog->FrameBitmap->isVisible());
    EXPECT_TRUE(dialog->Status->text().isEmpty());

    const struct
    {
        const char* typed;
        const char* kept;
    } clamps[] = { { "5", "16" }, { "9999", "4096" }, { "", "16" },
        { "99999999999999999999999", "4096" }, { "17", "17" } };
    // Each typed text is clamped into 16..4096 when the box is left. A value that is too small, an
    // empty box or a number too long for an int falls to a bound, and the scroll bar follows the
    // kept value. 17 stays, and 17 / 16 rounds up to 2 units.
    for (const auto& c : clamps) {
        typeAndLeave(0, c.typed);
        EXPECT_EQ(dialog->TxtWidth->text(), c.kept) << c.typed;
        EXPECT_EQ(dialog->Scroll[0]->value(), QString(c.kept).toInt()) << c.typed;
    }
    // 17 wide, 16 high: 2 x 1 units.
    typeAndLeave(1, "16");
    EXPECT_EQ(dialog->LblMapSize->text(), "2 x 1");
    // A box left far above the range (typed while the value already stood at the top) has no
    // overflow in its size.
    EXPECT_EQ(FrmNew::SizeUnits("4096"), 256);
    // SizeUnits works on the text, so 3000000000, which is past the int range, still gives
    // 3000000000 / 16 = 187500000. In the same way 4096 gives 256.
    EXPECT_EQ(FrmNew::SizeUnits("3000000000"), 187500000);
    // The boxes take digits only.
    dialog->TxtWidth->setText("");
    for (QChar key : QString("1a-2.")) {
        // Key presses go through the real event path so that the box's input filter runs. 'a', '-'
        // and '.' are dropped, and only 1 and 2 reach the text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(dialog->TxtWidth, &press);
    }
    EXPECT_EQ(dialog->TxtWidth->text(), "12");
}

TEST_F(NewMapDialog, OKOnTheMapTabMakesABlankMapAndRefusesSidesNoMapCanHave)
{
    // Typed and confirmed with Enter: never clamped by a focus change, OK does it.
    dialog->TxtWidth->setText("3000");
    // 3000 is checked only at OK. It is over the 2048 tile limit, so it is refused with one
    // message and no map is loaded.
    dialog->BtnOK->click();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("A map can be at most 2048 tiles"));
    EXPECT_TRUE(dialog) << "the dialog stays for another size";
    EXPECT_FALSE(AnyMapLoaded());

    // At OK, 5 is raised to 16 while 20 stays. The map is therefore 16 by 20 tiles, which at two
    // cells each gives the 40 cell height.
    dialog->TxtWidth->setText("5");
    dialog->TxtHeight->setText("20");
    dialog->BtnOK->click();
    // The dialog is gone only after the events are pumped, so the pump comes before the QPointer
    // is checked.
    QApplication::processEvents();
    EXPECT_FALSE(dialog) << "closed and gone";
    ASSERT_EQ(CurrentMap, 0);
    EXPECT_EQ(map(0).Width(), 32) << "16 tiles, 2 cells each";
    EXPECT_EQ(map(0).Height(), 40);
    // Once the map is made, the interface is enabled again and no busy state is left behind.
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(NewMapDialog, TheBitmapTabCutsTheMapFromTheChosenBitmap)
{
    // A width of 100 is typed first to show that the bitmap path ignores it.
    typeAndLeave(0, "100");
    pickTab("bmp");
    EXPECT_FALSE(dialog->FrameMap->isVisible());
    EXPECT_TRUE(dialog->FrameBitmap->isVisible());
    // A cancelled browse keeps the box; the boxes cannot be typed into.
    chooseBitmap(0, writeBitmap("land.bmp", 96, 64));
    chooseBitmap(0, QString());
    EXPECT_EQ(dialog->TxtExtractBMP->text(), path("land.bmp"));
    EXPECT_TRUE(dialog->TxtExtractBMP->isReadOnly());
    // The last file request offered .bmp files only.
    EXPECT_EQ(user.shown().back().request.Filter, "Bitmap files (*.bmp)|*.bmp");

    dialog->BtnOK->click();
    QApplication::processEvents();
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    ASSERT_EQ(CurrentMap, 0);
    // The map is cut at one tile per 16 pixels, so 96 by 64 pixels gives 6 by 4.
    EXPECT_EQ(map(0).Width(), 6) << "the bitmap's size, not the typed width";
    EXPECT_EQ(map(0).Height(), 4);
    EXPECT_EQ(map(0).Heights[0], 76) << "no height map";
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_FALSE(dialog);
}

TEST_F(NewMapDialog, ABitmapThatMakesNoMapIsRefusedAndTheCommandsComeBack)
{
    // A map is already open in slot 0, so the test can check that a refused bitmap leaves that
    // map's own commands, such as Save, enabled.
    NewMap(16, 16);
    const struct
    {
        const char* name;
        QString file;
        const char* message;
    } cases[] = {
        { "no bitmap chosen", QString(), "The bitmap must be in 256 color mode." },
        { "not a bitmap", path("notes.bmp"), "The bitmap must be in 256 color mode." },
        { "wider than a map", writeBitmap("strip.bmp", 32 * 2049, 32), "The bitmap is too large" },
    };
    // notes.bmp is only a "BM" header followed by two more bytes. It is written here, before the
    // loop, because building the case array only computed its path.
    fixture::writeFile(path("notes.bmp"), std::vector<uint8_t> { 'B', 'M', 1, 2 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.clear();
        // A refused bitmap closes the dialog, so each case opens a fresh one. With no file chosen,
        // OK still goes ahead and is refused with the same message as a file that is not a bitmap.
        dialog = FrmNew::Show(window.get());
        pickTab("bmp");
        if (!c.file.isEmpty())
            chooseBitmap(0, c.file);
        dialog->BtnOK->click();
        QApplication::processEvents();
        ASSERT_EQ(user.messages().size(), 1);
        EXPECT_TRUE(user.messages()[0].startsWith(c.message)) << user.messages()[0].toStdString();
        // A new map would go into slot 1, and that slot must not be loaded after a refusal.
        EXPECT_EQ(Maps.size() > 1 && Maps[1]->MapLoaded, false);
        EXPECT_TRUE(window->action("mnuFileNew")->isEnabled());
        EXPECT_TRUE(window->action("mnuFileOpen")->isEnabled());
        EXPECT_TRUE(window->action("mnuFileSave")->isEnabled()) << "the open map keeps its own";
        EXPECT_FALSE(ui::IsBusy());
        EXPECT_FALSE(dialog);
    }
}

TEST_F(NewMapDialog, TheBitmapPathsFillTheirRowsAndShowTheFileName)
{
    pickTab("bmp");
    // A long path with spaces makes the layout checks fail if the box does not take up the row.
    const QString folder = "/home/mapmaker/Maps/Archipelago project/bitmaps for the islands/";
    chooseBitmap(0, folder + "south island texture.bmp");
    chooseBitmap(1, folder + "south island heights.bmp");
    // Events are pumped so the layout is finished before widths and positions are read.
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QLineEdit* box = i == 0 ? dialog->TxtExtractBMP : dialog->TxtHeightMap;
        QPushButton* browse = dialog->CmdBrowse[i];
        // The browse button stays narrow and sits just right of its box. The box is at least six
        // times the button's width and at least two thirds of the frame's width.
        EXPECT_LT(browse->width(), 50) << "a button for three dots";
        EXPECT_GE(box->width(), 6 * browse->width());
        EXPECT_GE(box->width(), dialog->FrameBitmap->width() * 2 / 3) << "the path takes the row";
        EXPECT_LT(browse->geometry().left() - box->geometry().right(), 20) << "side by side";
        // With the cursor at the end, the box scrolls so the file name shows rather than the
        // folder. The tooltip carries the whole path.
        EXPECT_EQ(box->cursorPosition(), box->text().size()) << "the end, the file's name, shows";
        EXPECT_EQ(box->toolTip(), box->text());
    }
}

TEST_F(NewMapDialog, TheBitmapPathBoxesLookReadOnlyAndTakeNoFocus)
{
    // The dialog is made the active window first, so that the focus checks in the helper mean
    // something.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    pickTab("bmp");
    chooseBitmap(0, writeBitmap("land.bmp", 64, 64));
    QApplication::processEvents();
    // Both path boxes get the same check: the filled bitmap box and the empty height-map box.
    for (QLineEdit* box : { dialog->TxtExtractBMP, dialog->TxtHeightMap })
        expectPathBoxTakesNoTyping(box);
}
