#include "core/codezuteilung.h"

#include <gtest/gtest.h>

namespace lumor {
namespace {

TEST(CodeAllocation, CodesOfOneClassArePairwiseDisjointUntilTheyRunOut) {
    Random random(1);
    CodeAllocator codes(random);
    // N = 64 at 3 %: round(1.92) = 2 positions a code, so 32 codes fit and the 33rd does not.
    Vector seen;
    for (int i = 0; i < 32; ++i) {
        const auto code = codes.allocate(CodeClass::LineAddresses, 64, 3.0);
        ASSERT_TRUE(code.has_value()) << i;
        EXPECT_EQ(code->count(64), 2);
        Vector overlap = *code;
        overlap &= seen;
        EXPECT_TRUE(overlap.none(64)) << i;
        seen |= *code;
    }
    EXPECT_FALSE(codes.allocate(CodeClass::LineAddresses, 64, 3.0).has_value());
    // Other classes are independent of the exhausted one.
    EXPECT_TRUE(codes.allocate(CodeClass::Variables, 64, 3.0).has_value());
}

TEST(CodeAllocation, CombinedClassAvoidsChainCodesAndVariables) {
    Random random(2);
    CodeAllocator codes(random);
    codes.markUsed(CodeClass::ChainCodes, Vector{1, 2, 3});
    codes.markUsed(CodeClass::Variables, Vector{4, 5});
    for (int i = 0; i < 50; ++i) {
        const auto code = codes.allocate(CodeClass::ChainCodesAndVariables, 8, 25.0);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->count(8), 2);
        for (int p = 1; p <= 5; ++p) EXPECT_FALSE(code->test(p)) << p;
    }
}

TEST(CodeAllocation, RangeCodesStayInsideTheRangeAndTheMatrix) {
    Random random(3);
    CodeAllocator codes(random);
    // Bounds in either order; the count comes from the range width (40 × 10 % = 4).
    const auto code = codes.allocateInRange(CodeClass::Variables, 100, 10.0, 60, 21);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->count(100), 4);
    code->forEachSet(100, [](int p) { EXPECT_TRUE(p >= 21 && p <= 60) << p; });
    // A range reaching beyond N never sets a position beyond N.
    const auto edge = codes.allocateInRange(CodeClass::ChainCodes, 16, 50.0, 15, 40);
    EXPECT_FALSE(edge.has_value());
    EXPECT_EQ(CodeAllocator::bitsPerCode(16, 0.1), 1);
}

}  // namespace
}  // namespace lumor
