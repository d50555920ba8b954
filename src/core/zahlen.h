// Number reading and rounding as the machine's texts and files use them.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

namespace lumor {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline long long roundHalfEven(double x) {
    return static_cast<long long>(std::nearbyint(x));
}

// The whole number formed by the leading characters of a text: blanks skipped, an optional "-" or
// "+", then decimal digits, or hexadecimal digits after "$" or "0x". A text without a leading
// number gives 0. Values are clamped to the range of a 32-bit signed integer.
long long leadingInteger(std::string_view text);

// A decimal number with "." as separator, read as far as it goes; 0 when there is none.
double leadingDecimal(std::string_view text);

// A text that is wholly a decimal whole number (after trimming blanks), or nothing.
std::optional<long long> wholeNumber(std::string_view text);

}  // namespace lumor
