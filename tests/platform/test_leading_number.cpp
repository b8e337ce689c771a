// Reading the number a text begins with.
#include "platform/leading_number.h"

#include <gtest/gtest.h>

TEST(LeadingNumber, ReadsTheLongestLeadingNumber)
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
