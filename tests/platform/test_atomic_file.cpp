// The one way files are written over others: complete or not at all, and two together.
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AtomicWrite : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(AtomicWrite, ACommittedFileReplacesTheOldOneWhole)
{
    put("a.txt", "old");
    AtomicFile file(path("a.txt"));
    EXPECT_TRUE(file.write(std::string_view("new ")));
    EXPECT_TRUE(file.write(std::string_view("bytes")));
    EXPECT_EQ(read("a.txt"), "old") << "nothing replaced before the commit";
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(read("a.txt"), "new bytes");
    EXPECT_EQ(files(), QStringList { "a.txt" });
}

TEST_F(AtomicWrite, AFileNeverCommittedOrFailedKeepsTheOldOneAndLeavesNothingBeside)
{
    put("a.txt", "old");
    {
        AtomicFile file(path("a.txt"));
        file.write(std::string_view("half"));
    }
    EXPECT_EQ(read("a.txt"), "old");
    EXPECT_EQ(files(), QStringList { "a.txt" });

    const WriteResult missing = writeFileAtomically(path("no/such/folder/b.txt"), "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.reason.isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir("c.txt"));
    EXPECT_FALSE(writeFileAtomically(path("c.txt"), "x"));
    EXPECT_TRUE(QFileInfo(path("c.txt")).isDir());
    EXPECT_EQ(files(), QStringList { "a.txt" });
}

TEST_F(AtomicWrite, FilesThatBelongTogetherReplaceNeitherUnlessBothAreComplete)
{
    put("map.tnt", "old map");
    AtomicFile map(path("map.tnt"));
    map.write(std::string_view("new map"));
    AtomicFile settings(path("no/such/folder/map.ota"));
    EXPECT_FALSE(settings.write(std::string_view("settings")));
    const WriteResult both = AtomicFile::commitTogether({ &map, &settings });
    EXPECT_FALSE(both);
    EXPECT_FALSE(both.reason.isEmpty());
    EXPECT_EQ(read("map.tnt"), "old map");
    EXPECT_EQ(files(), QStringList { "map.tnt" });

    AtomicFile map2(path("map.tnt")), settings2(path("map.ota"));
    map2.write(std::string_view("new map"));
    settings2.write(std::string_view("settings"));
    EXPECT_TRUE(AtomicFile::commitTogether({ &map2, &settings2 }));
    EXPECT_EQ(read("map.tnt"), "new map");
    EXPECT_EQ(read("map.ota"), "settings");
}
