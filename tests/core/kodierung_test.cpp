#include "core/kodierung.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "positionsliste.h"

namespace lumor {
namespace {

using Positions = std::vector<int>;
using test::setPositions;

TEST(SymbolCoding, WidthsAreExactIntegerRoots) {
    // n, m, m2, t, t2. 1000 and 4096 are exact cubes, where a floating-point root falls short.
    const std::tuple<int, int, int, int, int> cases[] = {
        {1, 1, 0, 1, 0},       {16, 4, 2, 2, 2},      {256, 16, 11, 6, 5},
        {1000, 31, 22, 10, 7}, {1024, 32, 22, 10, 8}, {8192, 90, 64, 20, 16},
    };
    for (const auto& [n, m, m2, t, t2] : cases) {
        EXPECT_EQ(pairWidth(n), m) << n;
        EXPECT_EQ(pairWidthOfTwo(n), m2) << n;
        EXPECT_EQ(tripleWidth(n), t) << n;
        EXPECT_EQ(tripleWidthOfTwo(n), t2) << n;
    }
}

TEST(SymbolCoding, DisplayWidthIsTheRoundedLogarithmOfTheAlphabetLength) {
    std::string all(256, '\0');
    for (int c = 0; c < 256; ++c) all[static_cast<std::size_t>(c)] = static_cast<char>(c);
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"x", 0},
        {"01", 1},
        {"abc", 2},
        {"abcde", 2},
        {"abcdef", 3},
        {"0123456789ABCDEF", 4},
        {all, 8},
    };
    for (const auto& [alphabet, b] : cases) EXPECT_EQ(displayWidth(alphabet), b) << alphabet;
}

TEST(SymbolCoding, BitNotationsAreRightAlignedOrCutToTheFirstN) {
    const std::tuple<const char*, int, std::string, Positions> cases[] = {
        {"bits", 8, "101", {6, 8}},     {"bits", 8, "0000000111", {8}},  // first eight of ten
                                                                         // characters
        {"bits", 8, "x0-", {6, 8}},                                      // anything but "0" is 1
        {"bits", 8, "00000000", {}},    {"hex", 8, "F", {5, 6, 7, 8}},  {"hex", 8, "a1", {1, 3, 8}},
        {"hex", 8, "g/A.1", {1, 3, 8}},  // non-digits skipped
        {"hex", 4, "F0", {1, 2, 3, 4}},
    };
    for (const auto& [kind, n, text, expected] : cases) {
        const Vector v =
            std::string(kind) == "hex" ? encodeHex(n, text) : encodeBitPattern(n, text);
        EXPECT_EQ(setPositions(v), expected) << kind << " " << text << " N=" << n;
    }
}

TEST(SymbolCoding, DisplayTextUsesTheAlphabetIndexAsBits) {
    EXPECT_EQ(setPositions(encodeDisplayText(8, "01", "101")), (Positions{6, 8}));
    // "abcd": two bits a character; d a b = 11 00 01, right-aligned in eight positions.
    EXPECT_EQ(setPositions(encodeDisplayText(8, "abcd", "dab")), (Positions{3, 4, 8}));
    EXPECT_EQ(setPositions(encodeDisplayText(8, "abcd", "dxa?b")), (Positions{3, 4, 8}));
    // "abcde" is two bits wide too: e's index 4 keeps its low bits 00.
    EXPECT_EQ(setPositions(encodeDisplayText(8, "abcde", "be")), (Positions{6}));
    EXPECT_TRUE(encodeDisplayText(8, "x", "xxx").none(kMaxSize));
}

TEST(SymbolCoding, PairCodeSetsOnePositionPerBigram) {
    const std::tuple<int, std::string, Positions> cases[] = {
        {16, "AB", {2, 7, 9}},  // #A, AB, B# with usable characters # A B C
        {16, "ab", {2, 7, 9}},  // letters are upper-cased
        {16, "A", {2, 5}},      // one character still gives two bigrams
        {16, "Z", {4, 13}},     // beyond the usable characters: index m, like C
        {1024, "HALLO", {9, 45, 258, 397, 400, 481}},
        {256, "P", {16, 241}},     // N = 256: every letter after O codes as O
        {256, "\xC4", {16, 241}},  // a character far down the alphabet, likewise
    };
    for (const auto& [n, text, expected] : cases)
        EXPECT_EQ(setPositions(encodePairs(n, text)), expected) << text << " N=" << n;
}

TEST(SymbolCoding, SecondTextOfAPairCodeLiesAboveTheFirstWithItsOwnFallbackIndex) {
    // N = 16: m2 = 2, usable # A. The first text takes index 2 for others, the second index 1.
    EXPECT_EQ(setPositions(encodePairsOfTwo(16, "A", "A")), (Positions{2, 3, 6, 7}));
    EXPECT_EQ(setPositions(encodePairsOfTwo(16, "B", "B")), (Positions{2, 3, 5}));
    // N = 1 leaves no room for either text.
    EXPECT_EQ(setPositions(encodePairsOfTwo(1, "AB", "CD")), Positions{});
}

TEST(SymbolCoding, TripleCodeSetsOnePositionPerTrigram) {
    const std::tuple<int, std::string, Positions> cases[] = {
        {27, "AB", {6, 16}},  // t = 3: #AB = 0·9 + 1·3 + 3, AB# = 1·9 + 2·3 + 1
        {27, "Z", {7}},       // index t for characters beyond the usable three
        {1000, "A", {11}},    // t = 10; with t = 9 it would be 10
    };
    for (const auto& [n, text, expected] : cases)
        EXPECT_EQ(setPositions(encodeTriples(n, text)), expected) << text << " N=" << n;
    // N = 54: t2 = 3, the second text shifted by 27.
    EXPECT_EQ(setPositions(encodeTriplesOfTwo(54, "a", "A")), (Positions{4, 31}));
}

TEST(SymbolCoding, PositionListsSetFeaturesAndClearMalformedItems) {
    const std::tuple<int, std::string, Positions> cases[] = {
        {100, "3,1-2", {3, 33}},
        {100, " 4 , 2 - 0 ", {4, 61}},
        {100, "5,7,5x", {7}},  // a malformed item clears its position
        {100, "1-2,1-2y", {}},
        {16, "3,17,0-20,1-0", {3}},  // 17, 21 and 31 lie beyond N and are dropped
        {16, ",0,-1,99999999999", {}},
    };
    for (const auto& [n, text, expected] : cases)
        EXPECT_EQ(setPositions(encodePositions(n, 30, text)), expected) << text;
}

TEST(SymbolCoding, RandomBitsDrawTheCountWithRepeats) {
    Random random(7);
    for (int round = 0; round < 20; ++round) {
        const Vector v = encodeRandomBits(64, " 5 ", random);
        EXPECT_GE(v.count(64), 1);
        EXPECT_LE(v.count(64), 5);
        EXPECT_EQ(v.count(kMaxSize), v.count(64));
    }
    for (const char* text : {"0", "-2", "x", "", "3x"})
        EXPECT_TRUE(encodeRandomBits(64, text, random).none(kMaxSize)) << text;
    // A huge count fills the vector and ends.
    EXPECT_EQ(encodeRandomBits(16, "2000000000", random).count(kMaxSize), 16);
}

TEST(SymbolCoding, SegmentsWritePatternsOneAfterAnother) {
    const std::tuple<int, std::string, Positions> cases[] = {
        {8, "2,*10", {1, 3}},
        {12, "1,$F;2,*01", {1, 2, 3, 4, 6, 8}},
        {8, " 1 , * 1 1 ", {1, 2}},  // blanks in the pattern do not count
        {8, "1,*12", {1}},           // digits other than 1 give 0
        {8, "x,*1;1,*01", {2}},      // a malformed count writes nothing
        {4, "3,*11", {1, 2, 3, 4}},  // beyond N dropped
        {4, "99999999999,*1", {1, 2, 3, 4}},
    };
    for (const auto& [n, text, expected] : cases)
        EXPECT_EQ(setPositions(encodeSegments(n, text)), expected) << text;
}

TEST(SymbolCoding, SegmentCheckerNamesTheFirstFault) {
    const std::pair<const char*, int> cases[] = {
        {"2,*10", 0},   {" 2 , $ f ", 0}, {"", -1},          {",*1", -1},
        {"3", -2},      {"3,", -2},       {"3,*", -2},       {"9,*1", -3},  // nine bits in N = 8
        {"3,$f", -3},                                                       // twelve bits
        {"2,$f", 0},    {"3,x1", -4},     {"3a,*1", -7},      // -5 - 2: the second character of the
                                                              // count
        {"3,*1021", 3}, {"1,$fg", 2},     {"1,*1;2,*12", 2},  // the second segment is faulty
        {"1,*1;", -1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(checkSegments(8, text), expected) << text;
}

TEST(SymbolCoding, DigitCheckersReportEmptinessLengthAndTheFirstBadCharacter) {
    const std::tuple<const char*, std::string, int> cases[] = {
        {"hex", "", -1},
        {"hex", "  ", -1},
        {"hex", "ffff", 0},
        {"hex", " aB09 ", 0},
        {"hex", "fffff", -2},
        {"hex", "1g", 2},
        {"hex", "1gz", 2},
        {"bits", "", -1},
        {"bits", "1010101010101010", 0},
        {"bits", "10101010101010101", -2},
        {"bits", "102", 3},
    };
    for (const auto& [kind, text, expected] : cases) {
        const int r = std::string(kind) == "hex" ? checkHex(16, text) : checkBits(16, text);
        EXPECT_EQ(r, expected) << kind << " '" << text << "'";
    }
}

}  // namespace
}  // namespace lumor
