/*
 * Tests the robot field's bounds rules, the path's step limit and the keypad mapping between
 * direction digits and step offsets. The field stores its cells column by column in a fixed-size
 * store; only cells inside the field's own columns and rows can be read or written.
 */
#include "worlds/robotfeld.h"

#include <gtest/gtest.h>

namespace lumor {
namespace {

TEST(RobotField, CellsOutsideTheFieldReadZeroAndIgnoreWrites) {
    RobotField field;
    field.columns = 3;
    field.rows = 2;
    EXPECT_TRUE(field.set(3, 2, 7));
    EXPECT_EQ(field.at(3, 2), 7);
    // Column-major store with the stride of the full 50 rows.
    EXPECT_EQ(field.cells[2 * kFieldRows + 1], 7);
    // Each probe lies just past one edge of the 3 by 2 field, or outside the whole store.
    for (const auto& [x, y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}, {-99, 25}, {71, 51}}) {
        EXPECT_FALSE(field.set(x, y, 5)) << x << "/" << y;
        EXPECT_EQ(field.at(x, y), 0) << x << "/" << y;
    }
    // A cell of the store beyond the field's size is not part of the field.
    field.cells[10 * kFieldRows] = 9;
    EXPECT_EQ(field.at(11, 1), 0);
}

TEST(RobotPath, TakesAtMostAThousandSteps) {
    RobotPath path;
    // Exactly kMaxPathSteps appends succeed; the next one fails and leaves the count unchanged.
    for (int i = 0; i < kMaxPathSteps; ++i) ASSERT_TRUE(path.append(6));
    EXPECT_FALSE(path.append(8));
    EXPECT_EQ(path.count, kMaxPathSteps);
    EXPECT_EQ(path.step(kMaxPathSteps), 6);
}

TEST(Directions, DigitsAndOffsetsMatchTheKeypad) {
    for (int d = 1; d <= 9; ++d) {
        const StepOffset o = directionOffset(d);
        if (d == 5) {
            EXPECT_FALSE(isStepDigit(d));
            EXPECT_EQ(digitOfOffset(o.columns, o.rows), 0);
            continue;
        }
        // Keypad layout, for example d = 6: columns (5 % 3) - 1 = 1, rows 5 / 3 - 1 = 0, one cell
        // to the right.
        EXPECT_EQ(o.columns, (d - 1) % 3 - 1) << d;
        EXPECT_EQ(o.rows, (d - 1) / 3 - 1) << d;
        // Scaling the offset by 4 and 7 still maps back to d, so only the sign of each part
        // counts.
        EXPECT_EQ(digitOfOffset(o.columns * 4, o.rows * 7), d);
    }
    // Digits that are not steps give a zero offset.
    for (int d : {0, 5, 10, 255}) {
        EXPECT_EQ(directionOffset(d).columns, 0) << d;
        EXPECT_EQ(directionOffset(d).rows, 0) << d;
    }
}

}  // namespace
}  // namespace lumor
