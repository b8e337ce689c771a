// Reading the number a text begins with.
#include "platform/text.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using LeadingNumber = ProgramTest;

// The cases show the rules: leading blanks are skipped, a sign is taken, and a fraction is taken
// with digits on either side of the point. An exponent counts only when digits follow it ("3e"
// gives 3). Reading stops at a second point or a blank, and text with no digits gives 0.
TEST_F(LeadingNumber, ReadsTheLongestLeadingNumber)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = { { "", 0 }, { "abc", 0 }, { "12", 12 }, { "  42abc", 42 }, { "-7", -7 },
        { "+3", 3 }, { "12.5", 12.5 }, { ".5", 0.5 }, { "5.", 5 }, { "1.2.3", 1.2 },
        { "1e3", 1000 }, { "2E-1x", 0.2 }, { "3e", 3 }, { "-", 0 }, { ".", 0 }, { "1 2", 1 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(text::leadingNumber(c.text), c.value) << c.text;
}

// Blanks::Anywhere skips blanks inside the number too: "1 2" gives 12.
TEST_F(LeadingNumber, FootprintsSkipBlanksAnywhereAndHugeExponentsSaturate)
{
    EXPECT_DOUBLE_EQ(text::leadingNumber("1 2", text::Blanks::Anywhere), 12);
    EXPECT_DOUBLE_EQ(text::leadingNumber("\t- 2 .5;", text::Blanks::Anywhere), -2.5);
    EXPECT_EQ(text::leadingNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(text::leadingNumber("1e-999"), 0);
    // Out of range with the exponent's sign pointing the other way: the digits decide.
    EXPECT_EQ(text::leadingNumber("1" + std::string(400, '0') + "e-1"),
        std::numeric_limits<double>::infinity());
    // The mantissa is 1e-401, and e+1 raises it to 1e-400, still below the smallest double, so the
    // result is 0.
    EXPECT_DOUBLE_EQ(text::leadingNumber("0." + std::string(400, '0') + "1e+1"), 0);
    // Leading zeros add nothing to the mantissa, and the sign survives the overflow.
    EXPECT_EQ(text::leadingNumber("-00012e99999999999999999999"),
        -std::numeric_limits<double>::infinity());
}
