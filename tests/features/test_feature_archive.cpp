// Feature pictures read from members of a real archive, in memory.
#include "features/feature_image_loader.h"
#include "features/gaf_reader.h"
#include "platform/hpi/hpi_test_support.h"
#include "support/gaf_fixture.h"
#include "support/model3do_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using FeatureArchive = ProgramTest;

// The archive holds three members: a sprite file, a model whose single triangle spans x 0 to 6 and
// z 0 to 4, and a member with a model's name that holds the sprite's bytes; the readable loads
// must leave no user message.
TEST_F(FeatureArchive, PicturesComeFromMembersByWhatTheMembersAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto sprite
        = fixture::writeGaf({ { "Tree1", { fixture::gafRawFrame(2, 2, { 1, 2, 3, 4 }, 1, 3) } } });
    fixture::Object3do rock;
    for (auto [x, z] : { std::pair { 0.0, 0.0 }, { 6.0, 0.0 }, { 6.0, 4.0 } })
        rock.vertices.push_back({ x, 0, z });
    rock.primitives = { { 0, 1, 2 } };
    const std::string archive = hpitest::pathIn(dir, "features.hpi");
    ASSERT_TRUE(hpitest::packMembers(archive,
        { { "anims\\trees.gaf", sprite }, { "objects3d\\rock.3do", fixture::write3do(rock).bytes },
            { "objects3d\\odd.3do", sprite } },
        2));
    ScriptedUi user;

    // The member and sequence names are asked for in other letter cases than they were packed in,
    // and still match.
    const auto tree = gaf::LoadGAFImage(archive, "ANIMS\\Trees.GAF", "tree1");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Pixels, (std::vector<uint8_t> { 1, 2, 3, 4 }));
    // The frame was built with 1 and 3 as its last two arguments; 3 returns here as PositionY, and
    // 1 returns below as PositionX of the misnamed member.
    EXPECT_EQ(tree->PositionY, 3);

    const auto outline = Load3DOImage(archive, "objects3d\\rock.3do");
    ASSERT_TRUE(outline);
    // Each side is one more than the triangle's span: 6 across gives 7, 4 deep gives 5.
    EXPECT_EQ(outline->Width, 7);
    EXPECT_EQ(outline->Height, 5);

    const auto placed = loadFeatureImage(archive, "objects3d\\rock.3do", "");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Pixels, outline->Pixels);
    // The 3.5 and 2.5 are half of the outline's 7 by 5.
    EXPECT_EQ(placed->PositionX, 4); // 3.5 to the even neighbour
    EXPECT_EQ(placed->PositionY, 2); // 2.5 likewise

    const auto odd = loadFeatureImage(archive, "objects3d\\odd.3do", "tree1");
    ASSERT_TRUE(odd) << "a sprite member is read as a sprite whatever its name";
    EXPECT_EQ(odd->PositionX, 1);

    EXPECT_TRUE(user.messages().isEmpty());

    // A member or an archive that cannot be read is named, once; so is a sequence the file
    // lacks, once for each such sequence (any case), while the file's others still draw.
    for (int pass = 0; pass < 2; ++pass) {
        // Every failure below happens twice, yet only four messages follow, so the second pass
        // adds none, even where "TREE2" differs from "tree2" only in case.
        EXPECT_FALSE(gaf::LoadGAFImage(archive, "anims\\missing.gaf", "tree1"));
        EXPECT_FALSE(Load3DOImage(hpitest::pathIn(dir, "none.hpi"), "objects3d\\rock.3do"));
        EXPECT_FALSE(loadFeatureImage(archive, "anims\\trees.gaf", pass ? "TREE2" : "tree2"));
        // The message quotes the member as it was asked for, "ANIMS\Trees.GAF", not as it was
        // packed.
        EXPECT_FALSE(gaf::LoadGAFImage(archive, "ANIMS\\Trees.GAF", "oak"));
        // A present sequence still loads from a file just reported for a missing one, and adds no
        // message.
        EXPECT_TRUE(gaf::LoadGAFImage(archive, "anims\\trees.gaf", "tree1"));
    }
    EXPECT_EQ(user.messages(),
        QStringList({ "The sprite file anims\\missing.gaf in features.hpi cannot be read: the "
                      "features drawn from it show no picture.",
            "The model file objects3d\\rock.3do in none.hpi cannot be read: the features drawn "
            "from it show no picture.",
            "The sprite file anims\\trees.gaf in features.hpi holds no sequence named \"tree2\": "
            "the features drawn from that sequence show no picture.",
            "The sprite file ANIMS\\Trees.GAF in features.hpi holds no sequence named \"oak\": "
            "the features drawn from that sequence show no picture." }));

    // No scratch copy of a member may be left in the working folder or the program's folder after
    // these loads.
    for (const QString& folder : { QDir::currentPath(), QCoreApplication::applicationDirPath() })
        for (const char* scratch : { "temp.gaf", "temp.3do" })
            EXPECT_FALSE(QDir(folder).exists(scratch)) << scratch;
}

TEST_F(FeatureArchive, TruecolourSpriteFilesAreRefusedWithOneMessagePerFile)
{
    QTemporaryDir dir;
    const auto frame = fixture::gafRawFrame(2, 1, { 5, 6 });
    // The same frame goes under two sequences, with a version word that the readers report as
    // truecolour.
    const auto truecolour
        = fixture::writeGaf({ { "tree1", { frame } }, { "tree2", { frame } } }, 0x00010101);
    const auto plain = fixture::writeGaf({ { "rock1", { frame } } });
    const std::string archive = hpitest::pathIn(dir, "later.hpi");
    ASSERT_TRUE(hpitest::packMembers(archive,
        { { "anims\\trees.gaf", truecolour }, { "objects3d\\bush", truecolour },
            { "anims\\rocks.gaf", plain } },
        2));
    // Clears the record of files already reported, so that this test's count does not depend on
    // earlier tests.
    forgetToldImageFiles();
    ScriptedUi user;

    // Two features of one file, each loaded twice (as after their pictures were released).
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(gaf::LoadGAFImage(archive, "anims\\trees.gaf", "tree1"));
        EXPECT_FALSE(loadFeatureImage(archive, "ANIMS\\Trees.gaf", "tree2"));
    }
    // Four refused loads, through two readers, two sequences and two spellings of the member, give
    // one message.
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join("\n").toStdString();
    const QString told = user.messages().front();
    EXPECT_TRUE(told.contains("anims\\trees.gaf")) << told.toStdString();
    EXPECT_TRUE(told.contains("later.hpi")) << told.toStdString();
    EXPECT_TRUE(told.contains("truecolour")) << told.toStdString();

    // A truecolour file under another name is a sprite file all the same, and told of itself.
    EXPECT_FALSE(loadFeatureImage(archive, "objects3d\\bush", "tree1"));
    // The second message names objects3d\bush, which lacks the sprite extension but holds the same
    // truecolour bytes.
    EXPECT_EQ(user.messages().size(), 2);
    EXPECT_TRUE(user.messages().back().contains("objects3d\\bush"));

    // 8-bit files read as before, without a word.
    const auto rock = gaf::LoadGAFImage(archive, "anims\\rocks.gaf", "rock1");
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->Pixels, (std::vector<uint8_t> { 5, 6 }));
    // Loading the plain sprite leaves the count at two.
    EXPECT_EQ(user.messages().size(), 2);
}
