// The spectrum of one frame of samples: a real FFT of power-of-two length S over the samples as
// they are (rectangular window, no scaling), turned into amplitudes so that a sine of amplitude A
// at a bin frequency gives A at that bin.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lumor {

inline constexpr const char* kNotPowerOfTwo = "data length must be power of 2";

class Spectrum {
  public:
    // An analyser for frames of the given length; check ok() (a length that is no power of 2,
    // or below 2, is refused with kNotPowerOfTwo).
    explicit Spectrum(int length);
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    bool ok() const { return plan_ != nullptr; }
    const std::string& error() const { return error_; }
    int length() const { return length_; }

    // Computes the spectrum of length() samples.
    void compute(std::span<const std::int16_t> frame);

    // amplitude(0) = |X(0)| / S; amplitude(i) = 2 |X(i)| / S for i in 1..S/2; 0 for any other i.
    double amplitude(int i) const {
        return i >= 0 && i <= length_ / 2 && ok() ? amplitudes_[static_cast<std::size_t>(i)] : 0.0;
    }
    // The amplitudes of bins 0..S/2 of the last frame.
    std::span<const double> amplitudes() const { return amplitudes_; }

  private:
    struct Plan;
    int length_;
    std::unique_ptr<Plan> plan_;
    std::string error_;
    std::vector<float> input_;
    std::vector<double> amplitudes_;
};

// frequency(i) = i x rate / S for i in 1..S/2, 0 otherwise.
double binFrequency(int i, int sampleRate, int length);

}  // namespace lumor
