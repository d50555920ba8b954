// The application's one random generator.
//
// Seeded from the clock, or from the environment variable LUMOR_SEED (a whole number) so that a
// run can be repeated exactly. Codes, noise, dice and random steps all draw from it.
#pragma once

#include <cstdint>
#include <random>

namespace lumor {

class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // LUMOR_SEED when it holds a whole number, else the clock.
    static Random fromEnvironment();

    // A whole number drawn uniformly from lo..hi (both included).
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

    std::mt19937_64& engine() { return engine_; }

  private:
    std::mt19937_64 engine_;
};

}  // namespace lumor
