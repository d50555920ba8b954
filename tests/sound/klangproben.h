// Small sounds for the sound tests: sines at bin frequencies and WAV files built field by field.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace lumor::test {

// n samples of the sum of sines, each (amplitude, cycles per length samples).
inline std::vector<std::int16_t> sines(int n, int length,
                                       std::vector<std::pair<double, int>> parts) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        double v = 0;
        for (const auto& [a, cycles] : parts)
            v += a * std::sin(2 * std::numbers::pi * cycles * k / length);
        out[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

inline void le(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV header field by field; data holds dataBytes bytes counting 0, 1, 2, ...
struct WaveBuilder {
    std::string riff = "RIFF", wave = "WAVE", fmt = "fmt ", data = "data";
    std::uint32_t fmtLength = 16;
    std::uint16_t tag = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::string extraChunks;     // whole chunks between "fmt " and "data"
    std::uint32_t declared = 8;  // the data length in the header
    std::size_t dataBytes = 8;   // the bytes that follow it

    std::string bytes() const {
        std::string out = riff;
        le(out, 0, 4);
        out += wave + fmt;
        le(out, fmtLength, 4);
        le(out, tag, 2);
        le(out, channels, 2);
        le(out, rate, 4);
        le(out, rate * channels * bits / 8, 4);
        le(out, channels * bits / 8, 2);
        le(out, bits, 2);
        if (fmtLength > 16) out.append(fmtLength - 16, '\0');
        out += extraChunks + data;
        le(out, declared, 4);
        for (std::size_t k = 0; k < dataBytes; ++k) out.push_back(static_cast<char>(k & 0xFF));
        const auto size = static_cast<std::uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        return out;
    }
};

}  // namespace lumor::test
