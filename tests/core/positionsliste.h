// The set positions of a Vector as a list, for readable test expectations and failure output.
#pragma once

#include <vector>

#include "core/vektor.h"

namespace lumor::test {

// Every set position among all 8192, so a position wrongly set beyond N shows up too.
inline std::vector<int> setPositions(const Vector& v) {
    std::vector<int> positions;
    v.forEachSet(kMaxSize, [&positions](int p) { positions.push_back(p); });
    return positions;
}

}  // namespace lumor::test
