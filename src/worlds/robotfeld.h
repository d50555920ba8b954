// The grid of numbered cells the worlds walk on, the paths walked over it and the codes of the
// eight directions.
//
// A field has columns x = 1..columns (left to right) and rows y = 1..rows (top to bottom) inside a
// fixed store of 70 × 50 cells kept column by column. Cells outside columns × rows read as 0 and
// ignore writes, so a robot standing at the edge (or beyond it) never reaches outside the store.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "core/vektor.h"

namespace lumor {

inline constexpr int kFieldColumns = 70;
inline constexpr int kFieldRows = 50;

struct RobotField {
    int columns = kFieldColumns;  // 1..70
    int rows = kFieldRows;        // 1..50
    // Column-major over the whole store: cell (x, y) is cells[(x - 1) * kFieldRows + (y - 1)].
    std::array<std::int32_t, kFieldColumns * kFieldRows> cells{};

    bool inside(int x, int y) const { return x >= 1 && x <= columns && y >= 1 && y <= rows; }
    // The value of cell (x, y); 0 outside the field.
    std::int32_t at(int x, int y) const { return inside(x, y) ? cells[index(x, y)] : 0; }
    // Sets cell (x, y); a cell outside the field is left alone and the result is false.
    bool set(int x, int y, std::int32_t value) {
        if (!inside(x, y)) return false;
        cells[index(x, y)] = value;
        return true;
    }
    // Every cell 0; the size stays.
    void clear() { cells.fill(0); }

    friend bool operator==(const RobotField&, const RobotField&) = default;

  private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>((x - 1) * kFieldRows + (y - 1));
    }
};

// Direction digits as on a keypad, with rows counted downwards: 1 up-left, 2 up, 3 up-right,
// 4 left, 6 right, 7 down-left, 8 down, 9 down-right. 5 is no step.
struct StepOffset {
    int columns = 0;
    int rows = 0;
};
bool isStepDigit(int digit);
// The move of a digit; any digit that is not a step moves nowhere.
StepOffset directionOffset(int digit);
// The digit of a move by the signs of its changes; 0 when both are 0.
int digitOfOffset(int columnChange, int rowChange);

inline constexpr int kMaxPathSteps = 1000;
// The start column of a path whose start the path editor has not yet been given.
inline constexpr int kNoStartColumn = -99;

struct RobotPath {
    int startColumn = 0;
    int startRow = 0;
    int count = 0;                                    // 0..kMaxPathSteps
    std::array<std::uint8_t, kMaxPathSteps> steps{};  // steps[0] is step 1

    bool empty() const { return count == 0; }
    std::uint8_t step(int i) const {
        assert(i >= 1 && i <= count);
        return steps[static_cast<std::size_t>(i - 1)];
    }
    // Appends a step; a full path takes no more and the result is false.
    bool append(std::uint8_t digit) {
        if (count >= kMaxPathSteps) return false;
        steps[static_cast<std::size_t>(count++)] = digit;
        return true;
    }

    friend bool operator==(const RobotPath&, const RobotPath&) = default;
};

// The codes of the direction digits 1..9 (5 is drawn like the others but never used).
struct DirectionCodes {
    std::array<Vector, 10> codes{};  // index 0 unused

    Vector& operator[](int digit) {
        assert(digit >= 1 && digit <= 9);
        return codes[static_cast<std::size_t>(digit)];
    }
    const Vector& operator[](int digit) const {
        assert(digit >= 1 && digit <= 9);
        return codes[static_cast<std::size_t>(digit)];
    }
};

}  // namespace lumor
