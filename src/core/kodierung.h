// Symbol coding: how texts, numbers and bit notations written by the learner become Vectors.
//
// Every encoder returns a Vector of the matrix size n in which only positions 1..n can be set;
// a position an encoder computes outside 1..n is dropped without a message (the checkers below
// and the operand checks of translation report what the learner can correct). n is taken as
// 0..8192. Texts are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

#include "core/vektor.h"
#include "core/zufall.h"

namespace lumor {

// The 105 characters of the pair code, in index order (index 1 is "#").
inline constexpr std::string_view kPairAlphabet =
    "#ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "\xE4\xF6\xFC\xDF\xC4\xD6\xDC \xB0!\"$%&'()*+,-./:;<=>?@[\\]^_{|}~"
    "\xE1\xE2\xE0\xE9\xEA\xEB\xE8\xED\xEF\xEE\xEC\xF3\xF4\xF2\xFA\xFB\xF9\xE7"
    "\xC1\xC0\xC9\xC8\xCD\xCC\xD3\xD2\xDA\xD9\xA7";
static_assert(kPairAlphabet.size() == 105);

// The 28 characters of the triple code: "#", "A" to "Z", the section sign.
inline constexpr std::string_view kTripleAlphabet = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ\xA7";
static_assert(kTripleAlphabet.size() == 28);

// Widths derived from the matrix size. The roots are exact integer roots (the largest w with
// w² ≤ n, or w³ ≤ n), so 1000 gives the triple width 10, 1024 gives 10 and 8192 gives 20.
int pairWidth(int n);         // m: usable characters of one text's pair code
int pairWidthOfTwo(int n);    // m2: the same for each of two texts, from n / 2
int tripleWidth(int n);       // t
int tripleWidthOfTwo(int n);  // t2, from n / 2

// Bits one character of the display alphabet occupies: log2 of its length, rounded (1 for "01",
// 8 for all 256 codes). 0 for an alphabet of fewer than two characters.
int displayWidth(std::string_view alphabet);

// Each hexadecimal digit (either case) as four bits "0"/"1", most significant first; any other
// character is skipped.
std::string hexToBits(std::string_view hex);

// A bit string: "0" gives 0, every other character 1. A string shorter than n is right-aligned
// (its last character at position n); a longer one fills 1..n from its first n characters.
Vector encodeBitPattern(int n, std::string_view bits);

// Hexadecimal digits turned into bits by hexToBits and placed as a bit pattern.
Vector encodeHex(int n, std::string_view hex);

// Each character's index in the display alphabet (first occurrence, from 0) as displayWidth bits,
// most significant first, placed as one bit pattern. A character missing from the alphabet adds
// no bits; an index too large for the width keeps its low bits.
Vector encodeDisplayText(int n, std::string_view alphabet, std::string_view text);

// Bigram code of "#" + text + "#" (ASCII letters upper-cased): pair c1 c2 sets (i1 - 1) × m + i2,
// i being the 1-based index among the first m characters of kPairAlphabet, m for any other.
Vector encodePairs(int n, std::string_view text);

// Two texts side by side, each with width m2: the first as encodePairs, the second shifted by
// m2 × m2 and with m2 - 1 as the index of characters outside the usable alphabet.
Vector encodePairsOfTwo(int n, std::string_view text1, std::string_view text2);

// Trigram code of "#" + text + "#" over kTripleAlphabet: (i1 - 1) × t² + (i2 - 1) × t + i3, with
// index t for characters outside the first t.
Vector encodeTriples(int n, std::string_view text);

// Two texts with width t2; the second shifted by t2³.
Vector encodeTriplesOfTwo(int n, std::string_view text1, std::string_view text2);

// A comma-separated list: an item "p" sets position p, an item "a-b" sets feature a with value b
// at a × features + b + 1. Numbers are read from their leading digits; an item that is not wholly
// numbers clears the position it names instead of setting it.
Vector encodePositions(int n, int features, std::string_view list);

// The trimmed text is a count c: when it is a whole number above 0, c positions drawn uniformly
// from 1..n are set (a position may be drawn twice). Otherwise all 0.
Vector encodeRandomBits(int n, std::string_view count, Random& random);

// Segments "count,pattern" separated by ";", the pattern "*" + binary or "$" + hexadecimal digits
// (blanks ignored). The patterns are written one after another from position 1, each repeated
// count times; "1" gives 1, every other digit 0. A count that is not wholly digits counts as 0;
// a segment without a valid pattern writes nothing.
Vector encodeSegments(int n, std::string_view list);

// Checks a segment list before encodeSegments; the first faulty segment decides. 0 when valid;
// -1 a segment without count; -2 a segment without pattern (no comma, or no digit after the
// marker); -3 count × pattern bits above n (four bits per hexadecimal digit); -4 a pattern not
// beginning with "*" or "$"; -5 - k a count with a non-digit at position k of the trimmed count;
// k > 0 the first bad digit is the k-th digit of the pattern (after the marker, blanks removed).
int checkSegments(int n, std::string_view list);

// Checks hexadecimal digits: -1 when the trimmed text is empty, -2 when it is longer than n / 4
// characters, else the 1-based position in the trimmed text of the first character that is no
// hexadecimal digit, or 0.
int checkHex(int n, std::string_view hex);

// The same for binary digits "0" and "1", with a length limit of n.
int checkBits(int n, std::string_view bits);

}  // namespace lumor
