// A whole speech file as one input Vector: the spectral peaks of each frame counted and the
// counts coded as a display text, with an analysis protocol for frames 6 to 8.
#pragma once

#include <string>
#include <string_view>

#include "core/vektor.h"
#include "sound/sprachdatei.h"

namespace lumor {

struct SpeechAnalysis {
    Vector vector;
    // One character per frame: "0" plus the number of peaks of the frame.
    std::string peakText;
    int maximum = 0;  // the largest amplitude over all frames, rounded
    bool protocolWritten = false;
};

// How the peak text becomes a Vector: the matrix size and the model's display alphabet.
struct SpeechCoding {
    int n = 0;
    std::string alphabet;
};

// The analysis protocol's file name in the program folder.
inline constexpr const char* kAnalysisProtocol = "protokoll.txt";

// Frames of speech.chunkSize samples. The first pass finds the largest amplitude M of bins 1..S
// over all frames; the second counts in each frame the peaks among bins 3 to 140: bin i is a peak
// when the rises D(i) = round(a(i) - a(i-1)) and D(i+1) differ in sign, D(i) is above and D(i+1)
// below the threshold (2 M) div 100. Rises the frame does not have count as 0. The protocol
// (header lines, then one line per bin 1..min(S, 255) of frames 6, 7 and 8) replaces
// protocolPath when that is not empty. The result is the display-text code of the peak text.
SpeechAnalysis speechFileToVector(const SpeechFile& speech, const SpeechCoding& coding,
                                  std::string_view protocolPath);

}  // namespace lumor
