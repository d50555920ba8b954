// Fuzz target: arbitrary bytes as a model description, a program and the files beside it (see
// uebersetzungseingabe.h for how the input is split). Any breach of the translator's results
// aborts, as crashes, hangs and sanitizer reports do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/uebersetzungseingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string breach = lumor::fuzz::translateFuzzInput(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!breach.empty()) {
        std::fprintf(stderr, "translation result broken: %s\n", breach.c_str());
        std::abort();
    }
    return 0;
}
