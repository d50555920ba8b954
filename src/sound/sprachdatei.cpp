/*
 * Loads a WAV file into the SpeechFile and maps the waveform view's pixels to samples.
 * readWaveFile reads a bounded prefix of the file and hands it to readWaveBytes, which fills the
 * info texts and samples and then calls resetView. placeView, zoomStep, sampleAtColumn and
 * timeText then work from first, last, zoom and offset.
 */
#include "sound/sprachdatei.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/textdatei.h"
#include "core/zahlen.h"
#include "sound/wavdatei.h"

namespace lumor {

namespace {

// A header with every chunk we might skip fits in this; the samples beyond it are never read.
constexpr std::uint64_t kHeaderRoom = 1 << 20;

std::string channelsText(int channels) {
    if (channels == 1) return "Mono";
    if (channels == 2) return "Stereo";
    return std::to_string(channels) + " Kan\xE4le";
}

// Leaves first above last (1 and 0), which is the empty view.
void clearSamples(SpeechFile& speech) {
    speech.samples.clear();
    speech.first = 1;
    speech.last = 0;
}

}  // namespace

std::string readWaveBytes(SpeechFile& speech, std::string_view bytes, std::uint64_t fileSize) {
    speech.info = {};
    clearSamples(speech);
    const WaveHeader h = readWaveHeader(bytes, fileSize);
    // The size text is set even when the format is refused: it is the RIFF size plus the 8 bytes
    // of the tag and the size field.
    if (h.riffRead) speech.info[0] = std::to_string(std::uint64_t{h.riffSize} + 8) + " Bytes";
    if (h.status == WaveStatus::UnknownFormat) return kUnknownFormat;
    if (h.status != WaveStatus::Ok) return kUnknownFileFormat;
    speech.info[1] = "PCM";
    speech.info[2] = channelsText(h.channels);
    speech.info[3] = std::to_string(h.sampleRate) + " Hz Abtastrate";
    speech.info[4] = std::to_string(h.bytesPerSecond) + " Bytes/Sekunde";
    speech.info[5] = std::to_string(h.bitsPerSample) + " Bits/Abtastwert";
    // Sample counts are the byte counts halved, whatever the channel count or bit depth.
    const std::uint32_t declared = h.dataLength / 2;
    const auto present = static_cast<std::uint32_t>(h.dataPresent / 2);
    speech.info[6] = std::to_string(declared) + " Abtastwerte";
    if (present < declared) speech.info[6] += " (Datei unvollst\xE4ndig)";
    // Capped at 2^30 so the conversion to int cannot overflow.
    speech.sampleRate = static_cast<int>(std::min<std::uint32_t>(h.sampleRate, 1u << 30));
    const std::size_t available = bytes.size() > h.dataOffset ? bytes.size() - h.dataOffset : 0;
    // The bytes may hold only the file's beginning, so the samples read are bounded by the data
    // present, by kMaxSamples and by the bytes actually held after dataOffset.
    const std::size_t n = std::min<std::size_t>(
        {present, static_cast<std::size_t>(SpeechFile::kMaxSamples), available / 2});
    speech.samples.resize(n);
    for (std::size_t k = 0; k < n; ++k) speech.samples[k] = sampleAt(bytes, h.dataOffset + 2 * k);
    resetView(speech);
    return {};
}

std::string readWaveFile(SpeechFile& speech) {
    namespace fs = std::filesystem;
    const fs::path path = resolvePath(speech.fileName);
    std::error_code error;
    std::ifstream in;
    // Only a regular file is opened. Anything else leaves the stream unopened and ends in the
    // empty-status branch below.
    if (fs::is_regular_file(path, error)) in.open(path, std::ios::binary);
    const std::uint64_t size = in ? fs::file_size(path, error) : 0;
    if (!in || error) {
        speech.info = {};
        clearSamples(speech);
        return {};
    }
    // The header, the chunks before the data and at most the samples that are kept.
    std::string bytes(static_cast<std::size_t>(
                          std::min<std::uint64_t>(size, kHeaderRoom + 2 * SpeechFile::kMaxSamples)),
                      '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Passing the real size lets the header judge the data present even when the read stopped at
    // the buffer limit.
    return readWaveBytes(speech, bytes, std::max<std::uint64_t>(size, bytes.size()));
}

void resetView(SpeechFile& speech) {
    speech.zoom = 1.0;
    speech.offset = 0;
    speech.first = 1;
    speech.last = speech.count();
}

void placeView(SpeechFile& speech, int width) {
    const int count = speech.count();
    if (width <= 0 || count == 0) return;
    // p is samples per pixel. With count 10000, width 500 and zoom 2, p = 10 and c = 2500, so the
    // view runs from 2500 to 7500 plus offset before the clamps.
    const double p = static_cast<double>(count) / width / speech.zoom;
    const long long c = roundHalfEven(count - width * p) / 2;
    long long first = c + speech.offset;
    long long last = roundHalfEven(width * p) + c + speech.offset;
    if (first > count) first = count - 1;
    if (last > count) last = count;
    if (first < 1) first = 1;
    // Keeps at least two samples in view.
    if (last <= first) last = first + 1;
    speech.first = static_cast<int>(first);
    speech.last = static_cast<int>(last);
}

void zoomStep(SpeechFile& speech, bool in, int width) {
    if (in)
        speech.zoom *= 1.02;
    else
        speech.zoom /= 1.02;
    // Stepping out as far as in leaves a rounding error in the last digit: that is 1.0 too.
    if (speech.zoom <= 1.0 + 1e-9) {
        resetView(speech);
        return;
    }
    placeView(speech, width);
}

std::string zoomText(const SpeechFile& speech) {
    // A zoom of 1.0404, after two steps in, shows as "104 %".
    return std::to_string(roundHalfEven(speech.zoom * 100)) + " %";
}

int sampleAtColumn(const SpeechFile& speech, int x, int width) {
    if (width <= 0) return speech.first;
    // Example: first 2500, last 7500, width 500 and x 100 give 2500 + 1000.2, so sample 3500.
    return static_cast<int>(roundHalfEven(
        speech.first + static_cast<double>(x) * (speech.last - speech.first + 1) / width));
}

std::string timeText(const SpeechFile& speech, int x, int width) {
    // Guards both divisions. At 22050 Hz, sample 3500.2 gives 158.7 ms, shown as "159 ms".
    if (width <= 0 || speech.sampleRate <= 0) return "0 ms";
    const double sample =
        static_cast<double>(x) * (speech.last - speech.first + 1) / width + speech.first;
    return std::to_string(roundHalfEven(sample / speech.sampleRate * 1000)) + " ms";
}

}  // namespace lumor
