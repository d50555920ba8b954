// The colour and shape words the three worlds share, and the pen a robot or homunculus draws
// with. Words are compared exactly (case-sensitive).
#pragma once

#include <cstdint>
#include <string_view>

namespace lumor {

struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    // The colour as files store it: red + 256 × green + 65536 × blue.
    std::int32_t value() const { return red + 256 * green + 65536 * blue; }
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

inline constexpr RgbColour kRed{255, 0, 0};

// The colour a word names ("weiss", "schwarz", "rot", "gruen", ...); an unknown word gives red.
RgbColour colourByName(std::string_view word);
// The next colour of the rainbow cycle that begins and ends with red; a colour outside the cycle
// goes to red.
RgbColour nextColour(RgbColour colour);

enum class PenShape : std::uint8_t {
    Square = 0,
    Circle = 1,
    Cross = 2,
    Plus = 3,
    Diamond = 4,
    Dot = 5
};

// "quadrat", "kreis", "kreuz", "plus", "karo", "punkt"; an unknown word gives the square.
PenShape shapeByName(std::string_view word);
// Square, circle, cross, plus, diamond, dot, and back to the square.
PenShape nextShape(PenShape shape);

struct RobotPen {
    RgbColour colour = kRed;
    PenShape shape = PenShape::Square;
    std::uint8_t down = 1;
    friend bool operator==(const RobotPen&, const RobotPen&) = default;
};

}  // namespace lumor
