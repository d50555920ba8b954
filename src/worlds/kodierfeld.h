// The coding field: which of the 5 × 5 cells around a robot it senses, and in which order, and
// how the sensed values become a Vector.
//
// Coding cell [a][b] (a, b = 1..5) lies at column x + a - 3, row y + b - 3 of the robot. A cell
// holding k in 1..n supplies the k-th sensed value; 0 means the cell is not sensed. The values
// s(1..n) form a ring of pairs: with m the number of feature values, each neighbouring pair
// s(i), s(i+1) sets position s(i)·m + s(i+1) + 1, and s(n), s(1) closes the ring.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string>

#include "core/vektor.h"
#include "worlds/robotfeld.h"

namespace lumor {

// The most values one sensing takes; coding-field files that count more are refused.
inline constexpr int kMaxSensedValues = 30;
inline constexpr int kCodingSide = 5;

struct CodingField {
    int count = 0;  // n, 0..kMaxSensedValues
    std::array<std::array<std::int32_t, kCodingSide>, kCodingSide> cells{};  // [a - 1][b - 1]

    std::int32_t cell(int a, int b) const {
        assert(a >= 1 && a <= kCodingSide && b >= 1 && b <= kCodingSide);
        return cells[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
    }
    void setCell(int a, int b, std::int32_t value) {
        assert(a >= 1 && a <= kCodingSide && b >= 1 && b <= kCodingSide);
        cells[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] = value;
    }
    // Count 0, every cell 0.
    void clear() { *this = CodingField{}; }

    friend bool operator==(const CodingField&, const CodingField&) = default;
};

// The texts of the coding dialog's grid, [a - 1][b - 1].
using CodingGridTexts = std::array<std::array<std::string, kCodingSide>, kCodingSide>;

// The coding field a confirmed grid stands for: the count is the number of cells whose trimmed
// text is not empty, each cell the integer its text reads as (an empty text gives 0).
CodingField codingFieldFromGrid(const CodingGridTexts& texts);
// The texts the dialog shows for a coding field: the value in decimal, nothing for 0.
CodingGridTexts gridTextsOf(const CodingField& field);

// The ring of pairs of the values with m = features; positions outside 1..n are dropped.
// No values give an all-0 Vector.
Vector pairCode(std::span<const int> values, int features, int n);

struct Sensing {
    Vector vector;         // all 0 when every sensed cell was 0
    bool allEmpty = true;  // no sensed cell held a value other than 0
    // Only when asked for: line b (b = 1..5) holds, for a = 1..5, a blank and the value of the
    // field cell at offset [a][b] right-aligned in 2 characters.
    std::array<std::string, kCodingSide> neighbourhood;
};

// Senses the field around (x, y) through the coding field: value k is the low byte of the field
// cell under the last coding cell (scanning a, then b) that holds k; a k no coding cell holds
// gives 0. Cells outside the field read as 0.
Sensing senseField(const RobotField& field, const CodingField& coding, int x, int y, int features,
                   int n, bool withNeighbourhood = false);

}  // namespace lumor
