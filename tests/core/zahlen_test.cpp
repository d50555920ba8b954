/*
 * Tests leadingInteger's prefix reading, roundHalfEven, and wholeNumber's check of the whole
 * string.
 */
#include "core/zahlen.h"

#include <gtest/gtest.h>

namespace lumor {
namespace {

TEST(Numbers, LeadingIntegerReadsAsFarAsDigitsGo) {
    // Leading spaces and a sign are allowed, $ and 0x mean hex, no digits gives 0, and a value
    // past the int range clamps to 2147483647.
    const std::pair<const char*, long long> cases[] = {
        {"42", 42}, {"  17abc", 17}, {"-5", -5},
        {"+8", 8},  {"$ff", 255},    {"0x1F", 31},
        {"abc", 0}, {"", 0},         {"99999999999", 2147483647},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(leadingInteger(text), expected) << text;
}

TEST(Numbers, RoundingTakesHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(1.92), 2);
    EXPECT_EQ(roundHalfEven(0.08), 0);
}

TEST(Numbers, WholeNumberRejectsTrailingText) {
    EXPECT_EQ(wholeNumber(" 12 "), 12);
    EXPECT_FALSE(wholeNumber("12x").has_value());
    EXPECT_FALSE(wholeNumber("").has_value());
}

}  // namespace
}  // namespace lumor
