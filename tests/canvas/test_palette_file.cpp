// The palette file: a whole file fills palette and marker; a short one leaves zeros, untouched;
// the file is found beside the program or in its installed data folder.
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

using PaletteFile = ProgramTest;

TEST_F(PaletteFile, ReadsPaletteThenMarker)
{
    QTemporaryDir dir;
    auto bytes = pixels::paletteFileBytes();
    QByteArray content(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    content.append("trailing bytes are ignored");
    writeFile(dir.filePath("quorvane.bin"), content);
    EXPECT_EQ(readPaletteFile(dir.filePath("quorvane.bin").toStdString()), 2048u);
    EXPECT_TRUE(std::equal(Palette.begin(), Palette.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(StartMarker.begin(), StartMarker.end(), bytes.begin() + 1024));
}

TEST_F(PaletteFile, MissingOrShortFilesLeaveZerosAndAreNotChanged)
{
    QTemporaryDir dir;
    QString missing = dir.filePath("quorvane.bin");
    Palette.fill(7);
    StartMarker.fill(7);
    EXPECT_EQ(readPaletteFile(missing.toStdString()), 0u);
    EXPECT_TRUE(std::all_of(Palette.begin(), Palette.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(QFile::exists(missing));

    writeFile(missing, QByteArray(1500, '\x05'));
    EXPECT_EQ(readPaletteFile(missing.toStdString()), 1500u);
    EXPECT_EQ(Palette[1023], 5);
    EXPECT_EQ(StartMarker[475], 5);
    EXPECT_EQ(StartMarker[476], 0);
    EXPECT_EQ(QFile(missing).size(), 1500);
}

TEST_F(PaletteFile, MarkerHasTransparentCornersAndADrawnCentre)
{
    auto marker = pixels::startMarkerImage();
    EXPECT_EQ(marker[0], 255);
    EXPECT_EQ(marker[31 * 32 + 31], 255);
    EXPECT_NE(marker[16 * 32 + 16], 255);
}

TEST_F(PaletteFile, IsFoundBesideTheProgramOrInTheDataFolderOfItsPrefix)
{
    // A prefix as an installation leaves it: the program in bin/, the file in share/quorvane/.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/quorvane"));
    const std::string bin = prefix.filePath("bin").toStdString();
    const std::string beside = bin + "/quorvane.bin";
    // Neither there: the place beside the program is named, as a build leaves it.
    EXPECT_EQ(paletteFilePath(bin), beside);
    writeFile(prefix.filePath("share/quorvane/quorvane.bin"), QByteArray(2048, '\x01'));
    const std::string installed = paletteFilePath(bin);
    EXPECT_EQ(QFileInfo(QString::fromStdString(installed)).canonicalFilePath(),
        QFileInfo(prefix.filePath("share/quorvane/quorvane.bin")).canonicalFilePath());
    EXPECT_EQ(readPaletteFile(installed), 2048u);
    // A file beside the program, as in the build folder, comes first.
    writeFile(QString::fromStdString(beside), QByteArray(2048, '\x02'));
    EXPECT_EQ(paletteFilePath(bin), beside);
}
