/*
 * Counts spectral peaks frame by frame and codes the counts as a Vector. A first pass stores every
 * frame's amplitudes and their maximum, and the threshold is derived from that maximum. A second
 * pass finds the peaks and builds the peak text and the protocol lines. The protocol is then
 * written and the text encoded.
 */
#include "sound/sprachvektor.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/kodierung.h"
#include "core/textdatei.h"
#include "core/zahlen.h"
#include "sound/spektrum.h"

namespace lumor {

namespace {

constexpr int kFirstPeakBin = 3;
constexpr int kLastPeakBin = 140;
constexpr int kProtocolBins = 255;

// Gives -1, 0 or 1 by the sign of v.
int signOf(long long v) {
    return (v > 0) - (v < 0);
}

}  // namespace

SpeechAnalysis speechFileToVector(const SpeechFile& speech, const SpeechCoding& coding,
                                  std::string_view protocolPath) {
    SpeechAnalysis result;
    const int s = speech.chunkSize;
    Spectrum spectrum(s);
    // A chunk size that is no power of two gives no frames, hence an empty peak text and a maximum
    // of 0.
    const int frames = spectrum.ok() ? speech.frameCount() : 0;
    const std::size_t bins = static_cast<std::size_t>(s / 2 + 1);

    // First pass: every frame's amplitudes, kept for the second pass, and their maximum.
    std::vector<double> amplitudes(static_cast<std::size_t>(frames) * bins);
    double maximum = 0;
    for (int k = 0; k < frames; ++k) {
        spectrum.compute(
            std::span(speech.samples)
                .subspan(static_cast<std::size_t>(k) * s, static_cast<std::size_t>(s)));
        const auto a = spectrum.amplitudes();
        std::copy(a.begin(), a.end(), amplitudes.begin() + static_cast<std::ptrdiff_t>(k * bins));
        // Bin 0, the constant part, is left out of the maximum.
        for (std::size_t i = 1; i < a.size(); ++i) maximum = std::max(maximum, a[i]);
    }
    result.maximum = static_cast<int>(roundHalfEven(maximum));

    std::string protocol =
        "Spalte, Frequenz, St\xE4rke, Differenz, Peak?\r\n"
        "------------------------------------------\r\n"
        "Maximum: " +
        std::to_string(result.maximum) + "\r\n";
    // With a maximum of 5000 the threshold is 100.
    const long long threshold = (2LL * result.maximum) / 100;

    // Second pass. amp(i) and rise(i) are 0 wherever the frame has no such bin.
    const int rises = std::max(s, kLastPeakBin + 1);
    // Sized for at least index 141, since the peak test reads rise[i + 1] up to i = 140 even when
    // S is 128.
    std::vector<long long> rise(static_cast<std::size_t>(rises) + 1);
    for (int k = 1; k <= frames; ++k) {
        const double* a = amplitudes.data() + static_cast<std::size_t>(k - 1) * bins;
        const auto amp = [&](int i) { return i >= 0 && i < static_cast<int>(bins) ? a[i] : 0.0; };
        std::fill(rise.begin(), rise.end(), 0);
        // Above S/2 both amplitudes are 0, so those rises are 0, except the first one past the
        // last bin.
        for (int i = 2; i <= s; ++i) rise[i] = roundHalfEven(amp(i) - amp(i - 1));
        std::vector<bool> peak(static_cast<std::size_t>(rises) + 1, false);
        int peaks = 0;
        // A peak needs a rise above the threshold followed by one below it with a different sign,
        // that is, a flat or falling step.
        for (int i = kFirstPeakBin; i <= kLastPeakBin; ++i) {
            peak[i] = signOf(rise[i]) != signOf(rise[i + 1]) && rise[i] > threshold &&
                      rise[i + 1] < threshold;
            peaks += peak[i];
        }
        // One character per frame, in frame order.
        result.peakText.push_back(static_cast<char>('0' + peaks));
        // Frames are counted from 1 here, so these are the sixth to eighth frames.
        if (k >= 6 && k <= 8) {
            for (int i = 1; i <= std::min(s, kProtocolBins); ++i) {
                protocol += std::to_string(k) + "," + std::to_string(i) + ": " +
                            std::to_string(roundHalfEven(binFrequency(i, speech.sampleRate, s))) +
                            ", " + std::to_string(roundHalfEven(amp(i))) + ", " +
                            std::to_string(rise[i]) + ", " + (peak[i] ? "-1" : "0") + "\r\n";
            }
        }
    }
    // The protocol is written only when a path was given.
    if (!protocolPath.empty()) result.protocolWritten = writeFileAtomically(protocolPath, protocol);
    result.vector = encodeDisplayText(coding.n, coding.alphabet, result.peakText);
    return result;
}

}  // namespace lumor
