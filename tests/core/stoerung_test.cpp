/*
 * Tests the disturbance tools that set, clear, invert or sprinkle cells of an AssocMatrix. They
 * are reached through discs at a given centre, through disturbMatrix on one matrix of a MatrixSet,
 * through applyDisturbance and disturbOnce, and through the zoom helpers that map a shown area and
 * a pointer position to cells. Memory builds a MatrixSet with initMatrixSet and then sets
 * programEntered. setCells, Snapshot and inDisc compute the values the results are checked
 * against. Lines and columns run from 1 to size, and a line can be present while holding no set
 * cell.
 */
#include "core/stoerung.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumor {
namespace {

// Visits every line and column from 1 to size, so lines that are not present are read too.
int setCells(const AssocMatrix& m) {
    int count = 0;
    for (int i = 1; i <= m.size(); ++i)
        for (int j = 1; j <= m.size(); ++j) count += m.cell(i, j) ? 1 : 0;
    return count;
}

// Every cell of the matrix, line by line, and which lines are present.
struct Snapshot {
    // Pushes cells line after line, so cell (i, j) sits at index (i - 1) * size + j - 1, the
    // formula the tests use to read single cells back.
    explicit Snapshot(const AssocMatrix& m) {
        for (int i = 1; i <= m.size(); ++i) {
            present.push_back(m.linePresent(i));
            for (int j = 1; j <= m.size(); ++j) cells.push_back(m.cell(i, j));
        }
    }
    // The defaulted comparison compares both vectors, so two snapshots are equal only when every
    // cell and every line's presence match.
    bool operator==(const Snapshot&) const = default;
    std::vector<bool> present;
    std::vector<bool> cells;
};

// Sets every cell, which also makes every line present.
void fill(AssocMatrix& m) {
    for (int i = 1; i <= m.size(); ++i)
        for (int j = 1; j <= m.size(); ++j) setCell(m, i, j);
}

// A machine memory of size n; the entered flag as the test needs it.
struct Memory {
    // initMatrixSet runs first, so the flag given here is the one the test sees.
    Memory(int n, bool entered) {
        initMatrixSet(set, n);
        set.programEntered = entered;
    }
    AssocMatrix& sequence() { return set[kSequenceMatrix]; }
    MatrixSet set;
};

// The comparison is strict, so a cell exactly radius away is outside: offset (0, 5) gives 0 + 25,
// which is not below 25.
bool inDisc(int ci, int cj, int i, int j, int radius) {
    return (ci - i) * (ci - i) + (cj - j) * (cj - j) < radius * radius;
}

TEST(Disturbance, DerivedValuesOfTheUsualSizes) {
    EXPECT_EQ(Memory(16, true).set.circleRadius, 1);
    EXPECT_EQ(Memory(16, true).set.sprinkleCount, 2);
    EXPECT_EQ(Memory(256, true).set.circleRadius, 5);
}

TEST(Disturbance, DiscAwayFromTheEdgesCoversSixtyNineCells) {
    Memory mem(256, true);
    setDisc(mem.sequence(), 100, 120, 5);
    // Offsets with dx² + dy² < 25: rows with |dx| of 0, 1 and 2 hold 9 cells each, |dx| 3 holds 7
    // and |dx| 4 holds 5, so 9 + 2·9 + 2·9 + 2·7 + 2·5 = 69.
    EXPECT_EQ(setCells(mem.sequence()), 69);
    EXPECT_EQ(mem.sequence().presentLines(), 9);  // lines 96 to 104
    // The 21 by 21 square around the centre holds the whole disc plus a border of cells that must
    // stay unset.
    for (int i = 90; i <= 110; ++i)
        for (int j = 110; j <= 130; ++j)
            EXPECT_EQ(mem.sequence().cell(i, j), inDisc(100, 120, i, j, 5)) << i << "/" << j;
}

TEST(Disturbance, DiscOfRadiusOneIsTheCentreCellAlone) {
    Memory mem(16, true);
    // With radius 1, only offset (0, 0) satisfies dx² + dy² < 1.
    setDisc(mem.sequence(), 7, 9, 1);
    EXPECT_EQ(setCells(mem.sequence()), 1);
    EXPECT_TRUE(mem.sequence().cell(7, 9));
}

TEST(Disturbance, DiscsAtTheCornersCoverOnlyTheQuarterInside) {
    struct Case {
        int line, column;
    };
    // At a corner only offsets pointing inward remain: rows 0 to 4 hold 5, 5, 5, 4 and 3 cells, 22
    // in all.
    for (const Case c : {Case{1, 1}, Case{256, 256}, Case{1, 256}, Case{256, 1}}) {
        Memory mem(256, true);
        setDisc(mem.sequence(), c.line, c.column, 5);
        EXPECT_EQ(setCells(mem.sequence()), 22) << c.line << "/" << c.column;
        for (int i = 1; i <= 256; ++i)
            for (int j = 1; j <= 256; ++j)
                if (mem.sequence().cell(i, j)) {
                    EXPECT_TRUE(inDisc(c.line, c.column, i, j, 5)) << i << "/" << j;
                }
    }
}

TEST(Disturbance, PunchClearsPresentLinesAndCreatesNone) {
    Memory mem(256, true);
    AssocMatrix& m = mem.sequence();
    for (int j = 1; j <= 256; ++j) setCell(m, 100, j);
    clearDisc(m, 100, 50, 5);
    EXPECT_EQ(m.presentLines(), 1);
    EXPECT_EQ(setCells(m), 256 - 9);  // the disc's middle line holds 9 cells
    // The disc's middle line covers columns 46 to 54 (|dy| up to 4); columns 45 and 55 lie at
    // distance 5 and stay set.
    EXPECT_FALSE(m.cell(100, 46));
    EXPECT_FALSE(m.cell(100, 54));
    EXPECT_TRUE(m.cell(100, 45));
    EXPECT_TRUE(m.cell(100, 55));
}

TEST(Disturbance, XorTwiceRestoresTheCellsAndKeepsTheCreatedLines) {
    Memory mem(256, true);
    AssocMatrix& m = mem.sequence();
    // Only odd columns are set, so the disc holds both set and unset cells and each of them must
    // flip.
    for (int j = 1; j <= 256; j += 2) setCell(m, 40, j);
    const Snapshot before(m);
    // Unlike clearDisc, xorDisc makes all 9 lines from 36 to 44 present, because it sets cells on
    // them.
    xorDisc(m, 40, 40, 5);
    EXPECT_EQ(m.presentLines(), 9);
    EXPECT_TRUE(m.cell(40, 40));   // was 0
    EXPECT_FALSE(m.cell(40, 41));  // was 1
    // The second xor flips every cell back, but the lines made present by the first one stay
    // present, now empty.
    xorDisc(m, 40, 40, 5);
    EXPECT_EQ(m.presentLines(), 9);
    for (int i = 1; i <= 256; ++i)
        for (int j = 1; j <= 256; ++j)
            ASSERT_EQ(m.cell(i, j), before.cells[static_cast<std::size_t>((i - 1) * 256 + j - 1)]);
    // Lines present after both passes, other than 40, must hold no set cell.
    for (int i = 35; i <= 45; ++i)
        if (i != 40 && m.linePresent(i)) {
            for (int j = 1; j <= 256; ++j) EXPECT_FALSE(m.cell(i, j));
        }
}

TEST(Disturbance, CircleSetOnTheSmallMatrixSetsAtMostElevenSingleCells) {
    for (const std::uint64_t seed : {1U, 2U, 3U, 42U, 1000U}) {
        Memory mem(16, true);
        Random random(seed);
        // Size 16 gives circleRadius 1, so each disc sets a single cell; the test accepts 1 to 11
        // set cells for every seed.
        disturbMatrix(mem.set, kSequenceMatrix, DisturbanceTool::CircleSet, random);
        const int count = setCells(mem.sequence());
        EXPECT_GE(count, 1) << seed;
        EXPECT_LE(count, 11) << seed;
    }
}

TEST(Disturbance, WateringCanOnTheSmallMatrixClearsAtMostTwoCells) {
    for (const std::uint64_t seed : {1U, 2U, 3U, 42U, 1000U}) {
        Memory mem(16, true);
        // Starting from a full matrix, each cell the can touches turns from set to clear, so the
        // cleared count measures its reach.
        fill(mem.sequence());
        Random random(seed);
        disturbMatrix(mem.set, kSequenceMatrix, DisturbanceTool::WateringCan, random);
        const int cleared = 256 - setCells(mem.sequence());
        EXPECT_GE(cleared, 1) << seed;
        // The bounds of 1 and 2 match sprinkleCount 2 for size 16.
        EXPECT_LE(cleared, 2) << seed;
    }
}

TEST(Disturbance, WateringCanCreatesNoLines) {
    Memory mem(16, true);
    setCell(mem.sequence(), 3, 3);
    Random random(5);
    // After 200 applications on a matrix with one present line, no further line may be present.
    applyDisturbance(mem.sequence(), DisturbanceTool::WateringCan, 200, 1, 2, random);
    EXPECT_LE(mem.sequence().presentLines(), 1);
}

TEST(Disturbance, NothingHappensWhileNoProgramIsEntered) {
    for (const DisturbanceTool tool : {DisturbanceTool::WateringCan, DisturbanceTool::Punch,
                                       DisturbanceTool::CircleSet, DisturbanceTool::CircleXor}) {
        Memory mem(16, false);
        for (int j = 1; j <= 16; ++j) setCell(mem.sequence(), 5, j);
        const Snapshot before(mem.sequence());
        Random random(9);
        // Twenty calls per tool, all with the flag false, must leave the cells and line presence
        // unchanged.
        for (int k = 0; k < 20; ++k) disturbMatrix(mem.set, kSequenceMatrix, tool, random);
        EXPECT_EQ(Snapshot(mem.sequence()), before) << static_cast<int>(tool);
    }
}

TEST(Disturbance, MenuApplicationIgnoresTheEnteredFlagAndRepeatsCountTimes) {
    Memory mem(16, false);
    Random random(11);
    // applyDisturbance takes only the matrix, not the MatrixSet holding the flag; three
    // applications of at most 11 cells each allow up to 33.
    applyDisturbance(mem.sequence(), DisturbanceTool::CircleSet, 3, 1, 2, random);
    const int count = setCells(mem.sequence());
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 33);

    // The same seed gives the same cells as three single applications.
    Memory again(16, false);
    Random sameRandom(11);
    // With the same seed, applyDisturbance with count 3 must draw from the random source exactly
    // as three disturbOnce calls do.
    for (int k = 0; k < 3; ++k)
        disturbOnce(again.sequence(), DisturbanceTool::CircleSet, 1, 2, sameRandom);
    EXPECT_EQ(Snapshot(again.sequence()), Snapshot(mem.sequence()));
}

TEST(Disturbance, CountBelowOneAppliesNothing) {
    // Zero and negative counts both mean no application, so no line becomes present.
    for (const int count : {0, -1, -50}) {
        Memory mem(16, true);
        Random random(3);
        applyDisturbance(mem.sequence(), DisturbanceTool::CircleSet, count, 1, 2, random);
        EXPECT_EQ(mem.sequence().presentLines(), 0) << count;
    }
}

TEST(Disturbance, ZoomAreaAndTheCellUnderThePointer) {
    const ShownArea area = zoomArea(50, 60, 200, 300);
    EXPECT_EQ(area.firstLine, 30);
    EXPECT_EQ(area.firstColumn, 30);
    EXPECT_EQ(area.lines, 40);
    EXPECT_EQ(area.columns, 60);
    struct Case {
        int x, y, line, column;
    };
    for (const Case c : {Case{150, 100, 50, 60}, Case{154, 104, 50, 60}, Case{149, 99, 49, 59},
                         Case{0, 0, 30, 30}, Case{299, 199, 69, 89}}) {
        const CellPosition cell = zoomCellAt(50, 60, 200, 300, c.x, c.y);
        EXPECT_EQ(cell.line, c.line) << c.x << "/" << c.y;
        EXPECT_EQ(cell.column, c.column) << c.x << "/" << c.y;
    }
    // Near the first line the picture starts above the matrix; the area starts at line 1.
    EXPECT_EQ(zoomArea(3, 4, 200, 200).firstLine, 1);
    EXPECT_EQ(zoomCellAt(3, 4, 200, 200, 0, 0).line, 3 - 20);
}

TEST(Disturbance, ZoomWateringCanNearTheEdgeTouchesOnlyShownCellsInsideTheMatrix) {
    Memory mem(16, true);
    AssocMatrix& m = mem.sequence();
    for (int i = 1; i <= 16; i += 2)
        for (int j = 1; j <= 16; ++j) setCell(m, i, j);
    const Snapshot before(m);
    // Read here as firstLine 10 and firstColumn 12, matching the test shown = i >= 10 && j >= 12
    // below.
    const ShownArea area{10, 12, 20, 20};  // reaches far beyond line and column 16
    Random random(4);
    sprinkleArea(m, area, 5000, random);
    for (int i = 1; i <= 16; ++i) {
        // Line presence keeps its old pattern: clearing removes no line, and drops on even lines
        // add none.
        EXPECT_EQ(m.linePresent(i), i % 2 == 1) << i;
        for (int j = 1; j <= 16; ++j) {
            const bool shown = i >= 10 && j >= 12;
            const bool was = before.cells[static_cast<std::size_t>((i - 1) * 16 + j - 1)];
            // Outside the shown part nothing changes; 5000 draws hit every shown cell.
            EXPECT_EQ(m.cell(i, j), shown ? false : was) << i << "/" << j;
        }
    }
}

TEST(Disturbance, ZoomDiscCentredOutsideTheMatrixIsClamped) {
    Memory mem(256, true);
    const ShownArea area = zoomArea(1, 1, 100, 100);
    Random random(1);
    disturbArea(mem.sequence(), DisturbanceTool::CircleSet, area, CellPosition{0, -1}, 5, 655,
                random);
    EXPECT_GT(setCells(mem.sequence()), 0);
    // Only cells inside the matrix are set, and exactly those in the disc; for example, (1, 1)
    // gives 1 + 4 = 5 < 25.
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            EXPECT_EQ(mem.sequence().cell(i, j), inDisc(0, -1, i, j, 5)) << i << "/" << j;
}

TEST(Disturbance, ClickInvertsOnlyCellsInsideTheMatrix) {
    Memory mem(16, true);
    AssocMatrix& m = mem.sequence();
    struct Case {
        int line, column;
    };
    // 0 and 17 lie just outside a 16 by 16 matrix on each side, and −3 lies further out.
    for (const Case c : {Case{0, 5}, Case{17, 5}, Case{5, 0}, Case{5, 17}, Case{-3, -3}}) {
        EXPECT_FALSE(invertCell(m, c.line, c.column));
        EXPECT_EQ(m.presentLines(), 0);
    }
    // Inverting makes the line present when needed; inverting again clears the cell, but the line
    // stays present.
    EXPECT_TRUE(invertCell(m, 16, 16));
    EXPECT_TRUE(m.linePresent(16));
    EXPECT_TRUE(m.cell(16, 16));
    EXPECT_TRUE(invertCell(m, 16, 16));
    EXPECT_FALSE(m.cell(16, 16));
    EXPECT_TRUE(m.linePresent(16));
}

}  // namespace
}  // namespace lumor
