/*
 * Maps the keypad direction digits to column and row changes and back, by table lookup one way and
 * by the signs of the changes the other way.
 */
#include "worlds/robotfeld.h"

namespace lumor {

namespace {

// Changes of the digits 0..9; 0 and 5 move nowhere.
constexpr std::array<StepOffset, 10> kOffsets{
    {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

int sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

bool isStepDigit(int digit) {
    return digit >= 1 && digit <= 9 && digit != 5;
}

StepOffset directionOffset(int digit) {
    return isStepDigit(digit) ? kOffsets[static_cast<std::size_t>(digit)] : StepOffset{};
}

int digitOfOffset(int columnChange, int rowChange) {
    const int dx = sign(columnChange);
    const int dy = sign(rowChange);
    if (dx == 0 && dy == 0) return 0;
    // Rows give the keypad row and columns the position in it: dx = 1, dy = -1 gives 0 · 3 + 2 + 1
    // = 3 (up-right); dx = -1, dy = 1 gives 2 · 3 + 0 + 1 = 7.
    return (dy + 1) * 3 + (dx + 1) + 1;
}

}  // namespace lumor
