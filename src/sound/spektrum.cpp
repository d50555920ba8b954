/*
 * Turns one frame of 16-bit samples into amplitudes with a kiss_fft real transform. The
 * constructor checks the length and builds one Plan. compute() refills the float input and
 * rescales each output bin. binFrequency maps a bin number to Hz.
 */
#include "sound/spektrum.h"

#include <kiss_fftr.h>

#include <cmath>

namespace lumor {

// Owns the kiss_fftr configuration and the S/2 + 1 complex outputs. Copying is deleted, so only
// one owner frees the config.
struct Spectrum::Plan {
    explicit Plan(int n) : config(kiss_fftr_alloc(n, 0, nullptr, nullptr)), bins(n / 2 + 1) {}
    ~Plan() { kiss_fftr_free(config); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    kiss_fftr_cfg config;
    std::vector<kiss_fft_cpx> bins;
};

Spectrum::Spectrum(int length) : length_(length) {
    // length & (length - 1) is zero only for powers of two: 1024 & 1023 = 0, but 1000 & 999 is
    // not.
    if (length < 2 || (length & (length - 1)) != 0) {
        error_ = kNotPowerOfTwo;
        return;
    }
    plan_ = std::make_unique<Plan>(length);
    if (plan_->config == nullptr) {
        plan_.reset();
        error_ = "out of memory";
        return;
    }
    input_.resize(static_cast<std::size_t>(length));
    amplitudes_.assign(static_cast<std::size_t>(length / 2 + 1), 0.0);
}

Spectrum::~Spectrum() = default;

void Spectrum::compute(std::span<const std::int16_t> frame) {
    if (!ok()) return;
    const std::size_t n = input_.size();
    // A shorter frame is padded with zeros, and samples past the length are ignored.
    for (std::size_t k = 0; k < n; ++k) input_[k] = k < frame.size() ? frame[k] : 0.0f;
    kiss_fftr(plan_->config, input_.data(), plan_->bins.data());
    const double s = length_;
    for (std::size_t i = 0; i < amplitudes_.size(); ++i) {
        const double magnitude = std::hypot(static_cast<double>(plan_->bins[i].r),
                                            static_cast<double>(plan_->bins[i].i));
        amplitudes_[i] = (i == 0 ? 1.0 : 2.0) * magnitude / s;
    }
}

double binFrequency(int i, int sampleRate, int length) {
    if (length <= 0 || i < 1 || i > length / 2) return 0.0;
    // For example, bin 10 at 22050 Hz with S = 1024 gives about 215.3 Hz.
    return static_cast<double>(i) * sampleRate / length;
}

}  // namespace lumor
