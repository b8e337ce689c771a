// The editor's open and save dialogs: they open at a size that shows each file's name, size,
// type and date whole, and at the size the user last gave them.
#include "dialogs/modal_dialog.h"

#include "platform/ui/qt/file_dialog.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/settings.h"
#include "support/program_test.h"
#include "support/settings_store.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

class FileDialogs : public ProgramTest
{
protected:
    ui::QtBackend backend;
    QTemporaryDir folder;

    void SetUp() override
    {
        // A long name, a size in KiB, the editor's own archive type and a date with seconds.
        QFile file(folder.filePath("Coastal Plateau of the North.ufo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(57654, 'x'));
    }
    ui::FileDialogRequest request() const
    {
        ui::FileDialogRequest asked;
        asked.Filter = "TA Maps|*.tnt; *.ufo";
        asked.InitDir = folder.path();
        return asked;
    }
};

// The list once the folder has been read: every column as wide as what it shows needs.
void expectColumnsWhole(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }))
        << "the folder was never listed";
    QTest::qWait(50);
    const QAbstractItemView& view = *list;
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(list->header()->sectionSize(column), view.sizeHintForColumn(column))
            << "column " << column << " is cut";
}

} // namespace

TEST_F(FileDialogs, OpenAtASizeThatShowsEveryColumnWholeAndKeepTheSizeTheUserGives)
{
    bool shown = false;
    whileModal<QFileDialog>([&] { backend.showOpen(request()); },
        [&](QFileDialog& dialog) {
            shown = true;
            EXPECT_EQ(dialog.size(), ui::defaultFileDialogSize(dialog));
            expectColumnsWhole(dialog);
            // Cancelled at its own size: nothing is kept.
            dialog.reject();
        });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(ui::HasSetting("Startup", "FileDialogWidth"));

    whileModal<QFileDialog>([&] { backend.showSave(request()); },
        [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            expectColumnsWhole(dialog);
            // Dragged smaller: no screen is too small for it.
            dialog.resize(dialog.width() - 90, dialog.height() - 40);
            dialog.reject();
        });
    const std::optional<int32_t> width = ui::GetSettingNumber("Startup", "FileDialogWidth");
    const std::optional<int32_t> height = ui::GetSettingNumber("Startup", "FileDialogHeight");
    ASSERT_TRUE(width && height);

    // The next dialog, and the next run's, opens at it.
    whileModal<QFileDialog>([&] { backend.showOpen(request()); },
        [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.size(), QSize(*width / 15, *height / 15));
            dialog.reject();
        });
}

TEST_F(FileDialogs, AChosenFileComesBackWithItsFilter)
{
    ui::FileDialogRequest asked = request();
    asked.Filter = "TA:CC map|*.ufo|TA map|*.ufo";
    asked.FilterIndex = 2;
    asked.FileName = "Coastal Plateau of the North.ufo";
    ui::FileDialogResult chosen;
    whileModal<QFileDialog>([&] { chosen = backend.showOpen(asked); },
        [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.selectedNameFilter(), "TA map (*.ufo)");
            static_cast<QDialog&>(dialog).accept();
        });
    EXPECT_TRUE(chosen.Accepted);
    EXPECT_EQ(chosen.FileName, folder.filePath("Coastal Plateau of the North.ufo"));
    EXPECT_EQ(chosen.FilterIndex, 2);

    whileModal<QFileDialog>(
        [&] { chosen = backend.showSave(asked); }, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(chosen.Accepted);
}
