// The speech file: the samples of one WAV file with the header texts shown beside them, the
// waveform view's place in it, and the chunk size and stripe count of its spectra. One instance
// serves the speech window and the models that speak and listen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumor {

struct SpeechFile {
    static constexpr int kMaxSamples = 300000;

    std::string fileName;               // full path of the current speech file
    std::vector<std::int16_t> samples;  // sample number k is samples[k - 1]
    int sampleRate = 0;                 // Hz, from the file header
    double zoom = 1.0;                  // waveform zoom; 1.0 shows the whole file
    int offset = 0;                     // samples by which the view is shifted from the centre
    int first = 1;                      // first and last sample shown
    int last = 0;
    int chunkSize = 1024;  // FFT length: 128, 256, 512 or 1024
    int stripeCount = 8;   // spectra shown at once: 1, 2, 4, 6, ..., 16
    // File size, format, channels, sample rate, bytes per second, bits per sample, sample count.
    std::array<std::string, 7> info;

    int count() const { return static_cast<int>(samples.size()); }
    // Sample number k, 1-based.
    std::int16_t sample(int k) const { return samples[static_cast<std::size_t>(k - 1)]; }
    // Frames of chunkSize samples; a shorter rest is ignored.
    int frameCount() const { return count() / chunkSize; }
};

// The status texts of the reader.
inline constexpr const char* kUnknownFileFormat = " +++ unbekanntes Dateiformat";
inline constexpr const char* kUnknownFormat = "+++ unbekanntes Format";

// Reads the file named by speech.fileName. The data are taken as signed 16-bit samples of one
// channel whatever the header says, the first 300000 of them at most. Returns the status: empty
// on success (the view then shows the whole file); a wrong header gives a status text and no
// samples. A file that cannot be opened gives no samples, no info texts and an empty status.
std::string readWaveFile(SpeechFile& speech);
// The same over the bytes of a file; fileSize is the size of the whole file when the bytes hold
// only its beginning.
std::string readWaveBytes(SpeechFile& speech, std::string_view bytes, std::uint64_t fileSize);

// Zoom 1.0, no offset, the whole file.
void resetView(SpeechFile& speech);
// Places first and last for a view of the given width in pixels from zoom and offset.
void placeView(SpeechFile& speech, int width);
// The mouse wheel over the waveform: one step in (up) or out. Zooming out to 1.0 or below shows
// the whole file again.
void zoomStep(SpeechFile& speech, bool in, int width);
// The zoom as the window shows it: round(zoom x 100) followed by " %".
std::string zoomText(const SpeechFile& speech);
// The sample shown at pixel column x of a view of the given width.
int sampleAtColumn(const SpeechFile& speech, int x, int width);
// The time in milliseconds at pixel column x, as shown under the pointer ("123 ms").
std::string timeText(const SpeechFile& speech, int x, int width);

}  // namespace lumor
