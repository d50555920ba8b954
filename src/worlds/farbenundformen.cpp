/*
 * Maps the colour and shape words to values, and steps a colour or a shape to the next one in a
 * fixed cycle. Every lookup is a linear search with exact comparison. An unknown word or colour
 * falls back to red, and an unknown shape word falls back to the square. Shapes are found by their
 * position in a word table whose order must follow the PenShape values.
 */
#include "worlds/farbenundformen.h"

#include <array>
#include <utility>

namespace lumor {

namespace {

// A lookup returns the first entry whose word matches exactly.
constexpr std::array<std::pair<std::string_view, RgbColour>, 17> kColourWords{{
    {"weiss", {255, 255, 255}},
    {"schwarz", {0, 0, 0}},
    {"grau", {128, 128, 128}},
    {"blau", {0, 0, 255}},
    {"rot", {255, 0, 0}},
    {"gruen", {0, 128, 0}},
    {"gelb", {255, 255, 0}},
    {"pink", {255, 0, 255}},
    {"creme", {255, 251, 240}},
    {"orange", {255, 136, 0}},
    {"braun", {128, 0, 0}},
    {"purpur", {128, 0, 128}},
    {"hellblau", {166, 202, 240}},
    {"oliv", {128, 128, 0}},
    {"silber", {192, 192, 192}},
    {"dunkelgrau", {160, 160, 164}},
    {"pfefferminz", {192, 220, 192}},
}};

// The cycle of nextColour; the colour after the last is the first.
constexpr std::array<RgbColour, 11> kColourCycle{{{255, 0, 0},
                                                  {255, 136, 0},
                                                  {255, 255, 0},
                                                  {136, 255, 0},
                                                  {0, 102, 34},
                                                  {0, 255, 255},
                                                  {0, 136, 255},
                                                  {0, 0, 255},
                                                  {136, 0, 255},
                                                  {255, 0, 204},
                                                  {255, 187, 255}}};

// The index of a word is cast straight to PenShape, so the order here must stay that of the enum
// values 0 to 5.
constexpr std::array<std::string_view, 6> kShapeWords{"quadrat", "kreis", "kreuz",
                                                      "plus",    "karo",  "punkt"};

}  // namespace

RgbColour colourByName(std::string_view word) {
    for (const auto& [name, colour] : kColourWords)
        if (name == word) return colour;
    return kRed;
}

RgbColour nextColour(RgbColour colour) {
    for (std::size_t i = 0; i < kColourCycle.size(); ++i)
        if (kColourCycle[i] == colour) return kColourCycle[(i + 1) % kColourCycle.size()];
    // Named colours outside the cycle, such as "weiss", also go to red.
    return kRed;
}

PenShape shapeByName(std::string_view word) {
    for (std::size_t i = 0; i < kShapeWords.size(); ++i)
        if (kShapeWords[i] == word) return static_cast<PenShape>(i);
    return PenShape::Square;
}

PenShape nextShape(PenShape shape) {
    // Dot (5) becomes (5 + 1) % 6 = 0, the square; a new shape would need this 6 changed.
    return static_cast<PenShape>((static_cast<int>(shape) + 1) % 6);
}

}  // namespace lumor
