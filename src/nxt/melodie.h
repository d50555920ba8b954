// The tone sequences of the tone window: the scale and the melody file "NXT/lied.txt".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lumor {

struct Tone {
    int frequencyHz = 0;
    int durationMs = 0;
    bool operator==(const Tone&) const = default;
};

// Twelve tones from the frequency up, each the one before times 2^(1/12), rounded to whole Hz.
std::vector<Tone> scaleTones(int frequencyHz, int durationMs);

// The melody file's notes on the base frequency f: "c" f, "cis" f·q, ... "c2" f·q^12 with
// q = 2^(1/12); "p" a rest of 14000 Hz; any other name f. Durations in units of 500 ms. Reading
// stops at a line without a comma or a duration that is not a number. Nothing plays when f is
// below 10 or its half above 10000.
std::vector<Tone> melodyTones(std::string_view fileBytes, double f);

}  // namespace lumor
