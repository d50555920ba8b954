// WAV files over plain byte buffers: the header of a RIFF "WAVE" file as the speech functions
// need it, and the 16-bit mono file written for playback.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumor {

enum class WaveStatus {
    Ok,
    UnknownFileFormat,  // no RIFF/WAVE, no "fmt " or no "data" chunk, or the header is cut short
    UnknownFormat,      // a format tag other than 1 (PCM)
};

// What the header of a WAV file says, and where its sample data lie in the bytes. Fields after
// the point where reading stopped keep their zero values.
struct WaveHeader {
    WaveStatus status = WaveStatus::UnknownFileFormat;
    std::uint32_t riffSize = 0;  // the size field after "RIFF"
    bool riffRead = false;       // riffSize was read
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataLength = 0;  // the length the "data" chunk declares
    std::size_t dataOffset = 0;    // where the sample data begin in the bytes
    // The data bytes present after dataOffset, at most dataLength (less in a truncated file).
    std::uint64_t dataPresent = 0;
};

// Reads the header: "RIFF", size, "WAVE", the "fmt " chunk, then the "data" chunk. Chunks of
// other kinds (such as "LIST") before "data" are skipped, and so is any rest of a "fmt " chunk
// longer than 16 bytes. fileSize is the size of the whole file when the bytes hold only its
// beginning; the data present are judged by it.
WaveHeader readWaveHeader(std::string_view bytes, std::uint64_t fileSize);
inline WaveHeader readWaveHeader(std::string_view bytes) {
    return readWaveHeader(bytes, bytes.size());
}

// A complete 16-bit mono PCM WAV file of the samples at the given rate (44-byte header).
std::string waveFileBytes(std::span<const std::int16_t> samples, std::uint32_t sampleRate);

// The signed 16-bit little-endian sample at a byte position.
inline std::int16_t sampleAt(std::string_view bytes, std::size_t position) {
    const auto lo = static_cast<unsigned char>(bytes[position]);
    const auto hi = static_cast<unsigned char>(bytes[position + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace lumor
