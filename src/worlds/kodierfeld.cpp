/*
 * Converts between the coding dialog's 5 × 5 grid of texts and a CodingField, and turns the field
 * values that a coding field selects around a cell into a Vector. senseField gathers sensed values
 * 1..count by scanning the coding cells, optionally formats the 5 × 5 neighbourhood as text, and
 * hands the values to pairCode. pairCode links each value with the next one around the ring.
 */
#include "worlds/kodierfeld.h"

#include <algorithm>
#include <cstdio>

#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

CodingField codingFieldFromGrid(const CodingGridTexts& texts) {
    CodingField field;
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b) {
            const std::string& text =
                texts[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
            // A cell counts whenever its trimmed text is non-empty, even when the number it reads
            // as repeats another cell's number.
            if (!trim(text).empty()) ++field.count;
            field.setCell(a, b, static_cast<std::int32_t>(leadingInteger(text)));
        }
    return field;
}

CodingGridTexts gridTextsOf(const CodingField& field) {
    CodingGridTexts texts;
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b) {
            const std::int32_t v = field.cell(a, b);
            texts[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] =
                v == 0 ? std::string() : std::to_string(v);
        }
    return texts;
}

Vector pairCode(std::span<const int> values, int features, int n) {
    Vector result;
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        const long long p =
            static_cast<long long>(values[i]) * features + values[(i + 1) % count] + 1;
        // The min with kMaxSize keeps every position inside the Vector even when n is larger.
        if (p >= 1 && p <= std::min(n, kMaxSize)) result.set(static_cast<int>(p));
    }
    return result;
}

Sensing senseField(const RobotField& field, const CodingField& coding, int x, int y, int features,
                   int n, bool withNeighbourhood) {
    assert(coding.count >= 0 && coding.count <= kMaxSensedValues);
    const int count = std::clamp(coding.count, 0, kMaxSensedValues);
    Sensing sensing;
    if (withNeighbourhood)
        for (int b = 1; b <= kCodingSide; ++b)
            for (int a = 1; a <= kCodingSide; ++a) {
                char cell[16];
                // Line b is built for columns x-2..x+2 at row y+b-3, one blank-prefixed two-wide
                // value per cell.
                std::snprintf(cell, sizeof cell, " %2d", field.at(x + a - 3, y + b - 3));
                sensing.neighbourhood[static_cast<std::size_t>(b - 1)] += cell;
            }

    std::array<int, kMaxSensedValues> values{};
    for (int k = 1; k <= count; ++k)
        for (int a = 1; a <= kCodingSide; ++a)
            for (int b = 1; b <= kCodingSide; ++b) {
                // Every coding cell holding k is visited, so a later one in the a-then-b scan
                // overwrites an earlier one.
                if (coding.cell(a, b) != k) continue;
                // Only the low byte of the field value is used.
                const int v = field.at(x + a - 3, y + b - 3) & 0xFF;
                values[static_cast<std::size_t>(k - 1)] = v;
                if (v != 0) sensing.allEmpty = false;
            }
    // An all-0 sensing leaves the vector empty rather than coding a ring of zeros, which would set
    // position 1 (0·m+0+1).
    if (!sensing.allEmpty)
        sensing.vector = pairCode(
            std::span<const int>(values.data(), static_cast<std::size_t>(count)), features, n);
    return sensing;
}

}  // namespace lumor
