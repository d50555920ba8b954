// Showing Vectors as text: as bits, in the model's display alphabet, and decoded as pairs,
// triples, features or a list of positions.
//
// Every function works on positions 1..n of the Vector (n taken as 0..8192) and never fails,
// whatever the display alphabet: with fewer than two characters the bits are shown as "0" and
// "1" unchanged, and a group value beyond the end of the alphabet is shown as kBeyondAlphabet.
#pragma once

#include <string>
#include <string_view>

#include "core/vektor.h"

namespace lumor {

// Stands for a value that has no character in the alphabet it is shown in.
inline constexpr char kBeyondAlphabet = '\xB7';  // the middle dot

struct DisplayOptions {
    bool showControlCodes = false;  // codes 1..31 as "#" + decimal code instead of "."
    bool insertSeparators = false;  // a separator before every fourth character from the right
    char separator = '\'';
};

// n characters "1"/"0", position 1 first.
std::string vectorToBits(const Vector& x, int n);

// The bits (every character other than "0" is 1) padded on the left with "0" to a multiple of
// displayWidth(alphabet), each group of that many bits shown as the alphabet character whose
// 0-based index is the group's value (most significant bit first).
std::string bitsToDisplay(std::string_view bits, std::string_view alphabet);

// bitsToDisplay of the Vector's bits; then code 0 becomes a blank and codes 1..31 become "." (or
// "#" and the decimal code); then, when asked, the separator goes before the 4th, 8th, ...
// character counted from the right end, never before the first one.
std::string vectorToDisplay(const Vector& x, int n, std::string_view alphabet,
                            const DisplayOptions& options = {});

// Hexadecimal digits as four bits each (other characters skipped), shown by bitsToDisplay.
std::string hexToDisplay(std::string_view hex, std::string_view alphabet);

// The alphabet's first character counts as "0", its second as "1", anything else is dropped;
// the bits, padded on the left to a multiple of four, as hexadecimal digits "0"-"9", "A"-"F".
std::string displayToHex(std::string_view text, std::string_view alphabet);

// Every set position p in ascending order as the pair-alphabet characters of (p - 1) div m and
// (p - 1) mod m (0-based), then a blank.
std::string decodePairs(const Vector& x, int n);

// Every set position as three triple-alphabet characters (base t digits of p - 1), then a blank.
std::string decodeTriples(const Vector& x, int n);

// Every set position as "(p - 1) div features" "-" "(p - 1) mod features", then a blank.
std::string decodeFeatures(const Vector& x, int n, int features);

// Every set position's number, then a blank.
std::string listPositions(const Vector& x, int n);

}  // namespace lumor
