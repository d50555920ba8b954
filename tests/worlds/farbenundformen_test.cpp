/*
 * Checks that colour and shape words are looked up only by their exact spelling, with red as the
 * colour fallback, and that nextColour and nextShape step through fixed cycles.
 */
#include "worlds/farbenundformen.h"

#include <gtest/gtest.h>

namespace lumor {
namespace {

TEST(ColourWords, ExactWordsOnlyAndRedForTheRest) {
    EXPECT_EQ(colourByName("gruen"), (RgbColour{0, 128, 0}));
    EXPECT_EQ(colourByName("pfefferminz"), (RgbColour{192, 220, 192}));
    // value() packs the three channels with red in the low byte: 255 + 251·256 + 240·65536.
    EXPECT_EQ(colourByName("creme").value(), 255 + 256 * 251 + 65536 * 240);
    // A capital letter, a trailing blank, an empty word or a non-ASCII spelling all miss and give
    // red.
    for (const char* word : {"Gruen", "gruen ", "", "grün"}) EXPECT_EQ(colourByName(word), kRed);
}

TEST(ColourWords, TheCycleReturnsToRedAfterElevenColours) {
    RgbColour c = kRed;
    for (int i = 0; i < 10; ++i) {
        c = nextColour(c);
        EXPECT_NE(c, kRed) << i;
    }
    // After ten steps from red the cycle stands on its eleventh colour, and the next step returns
    // to red.
    EXPECT_EQ(c, (RgbColour{255, 187, 255}));
    EXPECT_EQ(nextColour(c), kRed);
    // A colour that is not in the cycle steps to red.
    EXPECT_EQ(nextColour(colourByName("gruen")), kRed);  // not part of the cycle
}

TEST(ShapeWords, NamesAndCycle) {
    EXPECT_EQ(shapeByName("karo"), PenShape::Diamond);
    EXPECT_EQ(shapeByName("punkt"), PenShape::Dot);
    // The capitalised word does not match and yields Square.
    EXPECT_EQ(shapeByName("Kreis"), PenShape::Square);
    EXPECT_EQ(nextShape(PenShape::Dot), PenShape::Square);
    EXPECT_EQ(nextShape(PenShape::Square), PenShape::Circle);
}

}  // namespace
}  // namespace lumor
