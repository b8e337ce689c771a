// Packing and reading back: both methods, member shapes and sizes, listing and ranged reads.
#include "hpi_test_support.h"

#include <gtest/gtest.h>

using namespace hpitest;

namespace {

class RoundTrip : public ::testing::TestWithParam<int32_t>
{
protected:
    QTemporaryDir dir;
};

TEST_P(RoundTrip, membersReadBackByteForByte)
{
    const Members members = {
        {"maps\\Coast.tnt", tileLikeBytes(300000, 1)},
        {"maps\\Coast.ota", {'[', 'G', ']', '\r', '\n'}},
        {"sections\\world\\category\\rock.sct", tileLikeBytes(65536, 2)},
        {"sections\\world\\category\\sand.sct", randomBytes(65537, 3)},
        {"empty.txt", {}},
        {"big\\noise.bin", randomBytes(3 * 1024 * 1024 + 17, 4)},
    };
    const std::string path = pathIn(dir, "round.ufo");
    ASSERT_TRUE(packMembers(path, members, GetParam()));

    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    std::vector<std::string> listed = listMembers(archive);
    std::vector<std::string> expected = {"maps\\Coast.tnt", "maps\\Coast.ota",
                                         "sections\\world\\category\\rock.sct",
                                         "sections\\world\\category\\sand.sct", "empty.txt",
                                         "big\\noise.bin"};
    EXPECT_EQ(listed, expected);
    for (const auto& [name, bytes] : members) {
        auto read = hpi::HPIReadFile(archive, name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_TRUE(*read == bytes) << name;
    }
    hpi::HPIClose(archive);
}

TEST_P(RoundTrip, emptyPackGivesAnEmptyArchive)
{
    const std::string path = pathIn(dir, "empty.hpi");
    ASSERT_TRUE(packMembers(path, {}, GetParam()));
    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    std::string name = "unchanged";
    EXPECT_EQ(hpi::HPIGetFiles(archive, 0, name), 0);
    hpi::HPIClose(archive);
}

INSTANTIATE_TEST_SUITE_P(BothMethods, RoundTrip, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Lz77" : "Zlib"; });

} // namespace
