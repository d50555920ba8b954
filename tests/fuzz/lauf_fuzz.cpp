// Fuzz target: see laufeingabe.h for how the input is used. Any breach of what must hold aborts, as
// crashes, hangs and sanitizer reports do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/laufeingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string breach =
        lumor::fuzz::runFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!breach.empty()) {
        std::fprintf(stderr, "run result broken: %s\n", breach.c_str());
        std::abort();
    }
    return 0;
}
