/*
 * Turns a base frequency into tone lists: a twelve-step scale, or the notes of a melody file read
 * line by line as "name, duration". Frequencies and durations are rounded to whole numbers through
 * rounded.
 */
#include "nxt/melodie.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

const double kSemitone = std::pow(2.0, 1.0 / 12.0);

int rounded(double v) {
    return static_cast<int>(roundHalfEven(v));
}

}  // namespace

std::vector<Tone> scaleTones(int frequencyHz, int durationMs) {
    std::vector<Tone> tones;
    double f = frequencyHz;
    for (int i = 0; i < 12; ++i) {
        tones.push_back({rounded(f), durationMs});
        // Each step multiplies the already rounded value, so rounding carries on: 440 gives
        // 466.16, rounded 466, then 466 × q = 493.71, rounded 494.
        f = rounded(f * kSemitone);
    }
    return tones;
}

std::vector<Tone> melodyTones(std::string_view bytes, double f) {
    std::vector<Tone> tones;
    // Written as !(f >= 10) so that NaN is rejected too; the second test rejects f from 20002 up.
    if (!(f >= 10) || std::floor(f / 2) > 10000) return tones;
    static constexpr std::string_view kNotes[] = {"c", "cis", "d", "dis", "e", "f", "fis",
                                                  "g", "gis", "a", "b",   "h", "c2"};
    for (const std::string& raw : splitLines(bytes)) {
        const std::string line(trim(raw));
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) break;
        const std::string note = lowerAscii(line.substr(0, comma));
        const std::string durationText(trim(line.substr(comma + 1)));
        char* end = nullptr;
        const double units = std::strtod(durationText.c_str(), &end);
        // An empty duration, text after the number, or infinity or NaN ends reading; later lines
        // are ignored.
        if (durationText.empty() || *end != '\0' || !std::isfinite(units)) break;
        double frequency = f;
        if (note == "p") {
            frequency = 14000;
        } else {
            // The index is the number of semitones above f, e.g. "a" is 9, so f = 262 gives
            // 440.63, rounded 441; names that match no entry keep f.
            for (std::size_t i = 0; i < std::size(kNotes); ++i)
                if (note == kNotes[i]) frequency = f * std::pow(kSemitone, static_cast<double>(i));
        }
        // Durations are in units of 500 ms, e.g. "0.5" gives 250 ms.
        tones.push_back({rounded(frequency), rounded(units * 500)});
    }
    return tones;
}

}  // namespace lumor
