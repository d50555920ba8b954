/*
 * Seeds the generator from LUMOR_SEED when wholeNumber accepts its text, a negative seed wrapping
 * to a large unsigned value; otherwise from the clock's tick count.
 */
#include "core/zufall.h"

#include <chrono>
#include <cstdlib>

#include "core/zahlen.h"

namespace lumor {

Random Random::fromEnvironment() {
    if (const char* text = std::getenv("LUMOR_SEED")) {
        if (const auto seed = wholeNumber(text)) return Random(static_cast<std::uint64_t>(*seed));
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Random(static_cast<std::uint64_t>(now));
}

}  // namespace lumor
