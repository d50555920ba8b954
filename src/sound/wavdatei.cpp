/*
 * Reads and writes WAV bytes. FieldReader walks little-endian fields and chunk tags with a failure
 * flag that stays set. readWaveHeader uses it to fill a WaveHeader step by step and returns at the
 * first failure. waveFileBytes writes the fixed 44-byte mono header, then the samples, through
 * put.
 */
#include "sound/wavdatei.h"

#include <algorithm>

namespace lumor {

namespace {

// Reads little-endian fields one after the other; a read past the end fails and stays failed.
class FieldReader {
  public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

    std::uint32_t number(int size) {
        // pos_ never passes the buffer size, so the subtraction cannot wrap.
        if (!ok_ || bytes_.size() - pos_ < static_cast<std::size_t>(size)) {
            ok_ = false;
            return 0;
        }
        std::uint32_t value = 0;
        // Built from the last byte down: 44 AC 00 00 gives 0xAC44 = 44100.
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
        pos_ += static_cast<std::size_t>(size);
        return value;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
    std::uint32_t u32() { return number(4); }

    bool tag(std::string_view expected) {
        if (!ok_ || bytes_.size() - pos_ < 4) {
            ok_ = false;
            return false;
        }
        const bool same = bytes_.substr(pos_, 4) == expected;
        // Moves on even when the tag differs; only a short buffer sets the failure flag.
        pos_ += 4;
        return same;
    }
    std::string_view peekTag() const {
        return ok_ && bytes_.size() - pos_ >= 4 ? bytes_.substr(pos_, 4) : std::string_view();
    }
    // Moves on by a chunk's length; false when that leaves the bytes.
    bool skip(std::uint64_t length) {
        if (!ok_ || bytes_.size() - pos_ < length) {
            ok_ = false;
            return false;
        }
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void put(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

WaveHeader readWaveHeader(std::string_view bytes, std::uint64_t fileSize) {
    WaveHeader h;
    FieldReader in(bytes);
    if (!in.tag("RIFF")) return h;
    h.riffSize = in.u32();
    // Recorded separately so the file size can be shown even when the rest of the header is
    // refused.
    h.riffRead = in.ok();
    if (!in.tag("WAVE") || !in.tag("fmt ")) return h;
    const std::uint32_t fmtLength = in.u32();
    const std::size_t fmtStart = in.position();
    h.formatTag = in.u16();
    if (!in.ok()) return h;
    if (h.formatTag != 1) {
        h.status = WaveStatus::UnknownFormat;
        return h;
    }
    h.channels = in.u16();
    h.sampleRate = in.u32();
    h.bytesPerSecond = in.u32();
    h.blockAlign = in.u16();
    h.bitsPerSample = in.u16();
    // A "fmt " chunk shorter than the 16 bytes of the six fields above is refused.
    if (!in.ok() || fmtLength < 16) return h;
    // The rest of a longer "fmt " chunk, then every chunk before "data"; chunks are padded to
    // an even length.
    in.skip(fmtStart + fmtLength + (fmtLength & 1) - in.position());
    // The skip above moves on 2 bytes for a fmtLength of 18, and also 2 for 17 because of the
    // padding. With fewer than four bytes left, peekTag is empty and the skip fails, so the loop
    // ends and tag("data") fails.
    while (in.ok() && in.peekTag() != "data") {
        in.skip(4);
        const std::uint32_t length = in.u32();
        in.skip(std::uint64_t{length} + (length & 1));
    }
    if (!in.tag("data")) return h;
    h.dataLength = in.u32();
    if (!in.ok()) return h;
    h.dataOffset = in.position();
    // Example: dataOffset 44, fileSize 1044 and a declared 2000 bytes leave 1000 bytes present.
    const std::uint64_t after = fileSize > h.dataOffset ? fileSize - h.dataOffset : 0;
    h.dataPresent = std::min<std::uint64_t>(h.dataLength, after);
    h.status = WaveStatus::Ok;
    return h;
}

std::string waveFileBytes(std::span<const std::int16_t> samples, std::uint32_t sampleRate) {
    const auto dataLength = static_cast<std::uint32_t>(2 * samples.size());
    std::string out;
    out.reserve(44 + dataLength);
    out += "RIFF";
    // The RIFF size counts everything after its own field, the remaining 36 header bytes plus the
    // data. Three samples give 42, in a 50-byte file.
    put(out, 36 + dataLength, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // one channel
    put(out, sampleRate, 4);
    put(out, 2 * sampleRate, 4);  // bytes per second
    put(out, 2, 2);               // block align
    put(out, 16, 2);              // bits per sample
    out += "data";
    put(out, dataLength, 4);
    // Negative samples keep their two's-complement bits through the unsigned cast.
    for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace lumor
