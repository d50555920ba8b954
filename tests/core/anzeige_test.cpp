/*
 * Checks the conversions between vectors and their shown forms: bit strings, alphabets whose
 * characters each stand for a fixed group of bits, hexadecimal, and the pair, triple, feature and
 * position encodings. Each test calls the functions directly on small inputs and compares the
 * exact strings. Alphabet size sets how many bits one character covers, so most expected strings
 * follow from splitting the bits into groups and reading each group as an index into the alphabet.
 */
#include "core/anzeige.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/kodierung.h"

namespace lumor {
namespace {

// Sixteen characters, so each one shows four positions and a value's index equals its hex digit.
const std::string kHexDigits = "0123456789ABCDEF";

// An alphabet of all 256 byte values in order, so a character's index is its own code and one
// character covers eight positions.
std::string allCodes() {
    std::string all(256, '\0');
    for (int c = 0; c < 256; ++c) all[static_cast<std::size_t>(c)] = static_cast<char>(c);
    return all;
}

// Position 1 is the leftmost character; with the alphabet "01" the display equals the plain bits,
// and zero positions give an empty string.
TEST(VectorDisplay, BitsShowPositionOneFirst) {
    EXPECT_EQ(vectorToBits(Vector{1, 8}, 8), "10000001");
    EXPECT_EQ(vectorToDisplay(Vector{1, 8}, 8, "01"), "10000001");
    EXPECT_EQ(vectorToBits(Vector{}, 0), "");
}

TEST(VectorDisplay, GroupsArePaddedOnTheLeftAndShownInTheAlphabet) {
    // N = 10 with sixteen characters: padded to 12 bits, one character per four positions.
    EXPECT_EQ(vectorToDisplay(Vector{1, 10}, 10, kHexDigits), "201");
    // Each case is bits, alphabet, expected text; "11100100" in "abcd" splits into 11, 10, 01, 00,
    // which are indices 3, 2, 1, 0 and so "dcba", and "1" is padded to "01" and shows "b".
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"11100100", "abcd", "dcba"},
        {"1", "abcd", "b"},
        // Alphabets that do not fill their width show values beyond their end as a middle dot.
        {"11100100", "abc",
         "\xB7"
         "cba"},
        {"111000", "abcdef",
         "\xB7"
         "a"},
        // Fewer than two characters: the bits themselves.
        {"1001", "x", "1001"},
        {"1001", "", "1001"},
        {"", "abcd", ""},
    };
    for (const auto& [bits, alphabet, expected] : cases)
        EXPECT_EQ(bitsToDisplay(bits, alphabet), expected) << bits << " in " << alphabet;
}

TEST(VectorDisplay, ControlCodesBecomeBlanksDotsOrTheirNumbers) {
    const std::string all = allCodes();
    // 24 positions in a 256-character alphabet are three characters; the text holds a zero byte,
    // so the string_view is given its length 3 explicitly instead of stopping at that byte.
    const Vector v = encodeDisplayText(24, all,
                                       std::string_view("\0\x07"
                                                        "A",
                                                        3));
    EXPECT_EQ(vectorToDisplay(v, 24, all), " .A");
    // Code 0 shows as a blank in both modes, while code 7 shows as a dot by default and as "#7"
    // when control codes are shown.
    EXPECT_EQ(vectorToDisplay(v, 24, all, {.showControlCodes = true}), " #7A");
}

TEST(VectorDisplay, SeparatorsGroupFourCharactersFromTheRight) {
    // Vector{1} sets only the leftmost position, so n = 5 gives "10000", grouped from the right as
    // "1'0000".
    const DisplayOptions separated{.insertSeparators = true, .separator = '\''};
    const std::pair<int, std::string> cases[] = {
        {4, "1000"}, {5, "1'0000"}, {9, "1'0000'0000"}, {8, "1000'0000"}, {1, "1"}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(vectorToDisplay(Vector{1}, n, "01", separated), expected) << n;
}

TEST(VectorDisplay, TextRoundTripsThroughItsCode) {
    // 16 positions in the hex alphabet make exactly four characters, so the text comes back
    // unchanged.
    const Vector v = encodeDisplayText(16, kHexDigits, "C0DE");
    EXPECT_EQ(vectorToDisplay(v, 16, kHexDigits), "C0DE");
    // A short text lands right-aligned: the leading group shows the alphabet's first character.
    EXPECT_EQ(vectorToDisplay(encodeDisplayText(16, kHexDigits, "A"), 16, kHexDigits), "000A");
}

TEST(VectorDisplay, HexadecimalConvertsToAndFromTheAlphabet) {
    // One hex digit becomes four binary characters, lowercase input is accepted, and binary input
    // is padded on the left to whole digits: "110" reads as 0110, and nine bits read as
    // 000111110000, giving "1F0".
    EXPECT_EQ(hexToDisplay("4", "01"), "0100");
    EXPECT_EQ(hexToDisplay("a5", kHexDigits), "A5");
    EXPECT_EQ(displayToHex("1010", "01"), "A");
    EXPECT_EQ(displayToHex("110", "01"), "6");
    EXPECT_EQ(displayToHex("yx yxq1", "xy"), "A");  // blank, q and 1 are not 0 or 1 here
    EXPECT_EQ(displayToHex("", "01"), "");
    EXPECT_EQ(displayToHex("111110000", "01"), "1F0");
}

TEST(VectorDisplay, PairsAndTriplesDecodeInPositionOrder) {
    // Words are framed by "#" at both ends, and the parts come out sorted by their encoded
    // position, not by their place in the word: for HALLO, "AL" precedes "HA".
    EXPECT_EQ(decodePairs(encodePairs(1024, "HALLO"), 1024), "#H AL HA LL LO O# ");
    EXPECT_EQ(decodeTriples(encodeTriples(27, "AB"), 27), "#AB AB# ");
    EXPECT_EQ(decodeTriples(encodeTriples(8192, "HALLO"), 8192), "#HA ALL HAL LLO LO# ");
    EXPECT_EQ(decodePairs(Vector{}, 1024), "");
}

TEST(VectorDisplay, FeaturesAndPositionsList) {
    // One vector read two ways: as features with the second argument 30, and as a plain list of
    // its set positions.
    const Vector v = encodePositions(100, 30, "3,1-2");
    EXPECT_EQ(decodeFeatures(v, 100, 30), "0-2 1-2 ");
    EXPECT_EQ(listPositions(v, 100), "3 33 ");
}

}  // namespace
}  // namespace lumor
