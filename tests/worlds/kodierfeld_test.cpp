#include "worlds/kodierfeld.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumor {
namespace {

std::vector<int> setPositions(const Vector& v, int n) {
    std::vector<int> p;
    v.forEachSet(n, [&](int i) { p.push_back(i); });
    return p;
}

TEST(PairCode, RingOfPairsAndPositionsBeyondNDropped) {
    const int values[] = {1, 2, 3};
    // 1·30+2+1, 2·30+3+1, 3·30+1+1
    EXPECT_EQ(setPositions(pairCode(values, 30, 1024), 1024), (std::vector<int>{33, 64, 92}));
    EXPECT_EQ(setPositions(pairCode(values, 30, 64), 64), (std::vector<int>{33, 64}));
    const int one[] = {4};
    EXPECT_EQ(setPositions(pairCode(one, 30, 1024), 1024), (std::vector<int>{4 * 30 + 4 + 1}));
    EXPECT_TRUE(pairCode({}, 30, 1024).none(1024));
    const int big[] = {255, 255};  // low bytes of large field values stay inside any Vector
    EXPECT_TRUE(pairCode(big, 255, kMaxSize).none(kMaxSize));
}

struct SenseFixture : ::testing::Test {
    SenseFixture() {
        field.columns = 10;
        field.rows = 10;
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y) field.set(x, y, x + 10 * (y - 1));
    }
    RobotField field;
    CodingField coding;
};

TEST_F(SenseFixture, ValuesComeFromTheCodedCellsAroundTheRobot) {
    coding.count = 2;
    coding.setCell(3, 3, 1);  // the robot's own cell
    coding.setCell(4, 2, 2);  // one column right, one row up
    const Sensing s = senseField(field, coding, 5, 5, 100, 8192);
    EXPECT_FALSE(s.allEmpty);
    const int values[] = {45, 36};
    EXPECT_EQ(s.vector, pairCode(values, 100, 8192));
}

TEST_F(SenseFixture, EdgeCountZeroAndMissingSlots) {
    // Near the corner the cells outside the field read 0; when all sensed cells are 0 the result
    // is all 0 even though the ring would set position 1.
    coding.count = 1;
    coding.setCell(1, 1, 1);
    Sensing s = senseField(field, coding, 1, 1, 30, 1024);
    EXPECT_TRUE(s.allEmpty);
    EXPECT_TRUE(s.vector.none(1024));

    coding.clear();
    s = senseField(field, coding, 5, 5, 30, 1024);
    EXPECT_TRUE(s.allEmpty);

    // The count says 3 but only cells 1 and 2 are coded: the third value is 0.
    coding.count = 3;
    coding.setCell(3, 3, 1);
    coding.setCell(3, 4, 2);
    s = senseField(field, coding, 2, 2, 100, 8192);
    const int values[] = {12, 22, 0};
    EXPECT_EQ(s.vector, pairCode(values, 100, 8192));
}

TEST_F(SenseFixture, TheLastCellScannedWinsAndNeighbourhoodLines) {
    coding.count = 1;
    coding.setCell(1, 5, 1);
    coding.setCell(5, 1, 1);  // scanned after [1][5] (a outer, b inner)
    const int values[] = {5};
    EXPECT_EQ(senseField(field, coding, 3, 3, 100, 8192).vector, pairCode(values, 100, 8192));
    // Rows and columns 0 lie outside the field.
    const Sensing s = senseField(field, coding, 2, 2, 100, 8192, true);
    EXPECT_EQ(s.neighbourhood[0], "  0  0  0  0  0");
    EXPECT_EQ(s.neighbourhood[2], "  0 11 12 13 14");
    EXPECT_EQ(s.neighbourhood[4], "  0 31 32 33 34");
}

TEST(CodingGrid, OkCountsTheFilledCellsAndReadsTheirNumbers) {
    CodingGridTexts texts;
    texts[0][0] = "1";
    texts[2][2] = " 2 ";
    texts[4][4] = "x";    // not empty: counted, value 0
    texts[1][3] = "   ";  // blank: not counted
    texts[3][1] = "$0A";  // hexadecimal
    const CodingField f = codingFieldFromGrid(texts);
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(f.cell(1, 1), 1);
    EXPECT_EQ(f.cell(3, 3), 2);
    EXPECT_EQ(f.cell(5, 5), 0);
    EXPECT_EQ(f.cell(4, 2), 10);
    EXPECT_EQ(gridTextsOf(f)[3][1], "10");
    EXPECT_EQ(gridTextsOf(f)[4][4], "");
}

}  // namespace
}  // namespace lumor
