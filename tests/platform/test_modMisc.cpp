// Names and archive member paths: only "\" separates.
#include "platform/modMisc.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

using ModMisc = ProgramTest;

// The first byte is upper-cased and the rest lower-cased, using the Windows-1252 letter pairs, for
// example 0xE9 and 0xC9. A byte with no partner stays as it is.
TEST_F(ModMisc, ProperCase)
{
    const std::pair<std::string, std::string> cases[] = { { "ARM", "Arm" },
        { "green planet", "Green planet" }, { "x", "X" }, { "", "" },
        // Windows-1252 letters: e acute, A ring; micro sign and sharp s have no partner there.
        { "\xe9T\xc9", "\xc9t\xe9" }, { "\xb5M", "\xb5m" },
        { "\xdf"
          "A",
            "\xdf"
            "a" } };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ProperCase(in), out) << in;
}

// The path is the text before the last backslash and the name is the text after it. With no
// backslash, both are the whole text. A trailing backslash gives an empty name, and "/" is an
// ordinary character.
TEST_F(ModMisc, MemberPathsSplitAtTheLastBackslashOnly)
{
    struct Case
    {
        std::string text, path, name;
    };
    const Case cases[] = {
        { "C:\\maps\\island.tnt", "C:\\maps", "island.tnt" },
        { "C:\\island.tnt", "C:", "island.tnt" },
        { "\\island.tnt", "", "island.tnt" },
        { "island.tnt", "island.tnt", "island.tnt" },
        { "C:\\maps\\", "C:\\maps", "" },
        { "maps/island.tnt", "maps/island.tnt", "maps/island.tnt" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFilePath(c.text), c.path) << c.text;
        EXPECT_EQ(GetFileName(c.text), c.name) << c.text;
    }
}
