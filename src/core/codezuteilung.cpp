#include "core/codezuteilung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/zahlen.h"

namespace lumor {

int CodeAllocator::bitsPerCode(int n, double density) {
    return std::max(1LL, roundHalfEven(n * density / 100.0));
}

Vector CodeAllocator::used(CodeClass cls) const {
    if (cls == CodeClass::ChainCodesAndVariables) {
        Vector u = used_[static_cast<int>(CodeClass::ChainCodes)];
        u |= used_[static_cast<int>(CodeClass::Variables)];
        return u;
    }
    return used_[static_cast<int>(cls)];
}

std::optional<Vector> CodeAllocator::allocate(CodeClass cls, int n, double density) {
    return draw(cls, n, bitsPerCode(n, density), 1, n);
}

std::optional<Vector> CodeAllocator::allocateInRange(CodeClass cls, int n, double density,
                                                     int first, int last) {
    const int bits = std::max(1LL, roundHalfEven(std::abs(last - first + 1) * density / 100.0));
    const int lo = std::max(1, std::min(first, last));
    const int hi = std::min(n, std::max(first, last));
    return draw(cls, n, bits, lo, hi);
}

std::optional<Vector> CodeAllocator::draw(CodeClass cls, int n, int bits, int lo, int hi) {
    if (n < 1 || lo > hi) return std::nullopt;
    const Vector avoid = used(cls);
    int free = 0;
    for (int p = lo; p <= hi; ++p) free += avoid.test(p) ? 0 : 1;
    if (free < bits) return std::nullopt;

    Vector code;
    if (free < 2 * bits) {
        // Few free positions: choose among them directly instead of rejecting most draws.
        std::vector<int> candidates;
        for (int p = lo; p <= hi; ++p)
            if (!avoid.test(p)) candidates.push_back(p);
        for (int k = 0; k < bits; ++k) {
            const int pick = random_.uniform(k, static_cast<int>(candidates.size()) - 1);
            std::swap(candidates[static_cast<std::size_t>(k)], candidates[static_cast<std::size_t>(pick)]);
            code.set(candidates[static_cast<std::size_t>(k)]);
        }
    } else {
        for (int k = 0; k < bits; ++k) {
            int p = 0;
            do p = random_.uniform(lo, hi);
            while (avoid.test(p) || code.test(p));
            code.set(p);
        }
    }
    if (cls != CodeClass::ChainCodesAndVariables) unionOf(cls) |= code;
    return code;
}

void CodeAllocator::markUsed(CodeClass cls, const Vector& code) {
    if (cls != CodeClass::ChainCodesAndVariables) unionOf(cls) |= code;
}

void CodeAllocator::reset(CodeClass cls) {
    if (cls != CodeClass::ChainCodesAndVariables) unionOf(cls).clear();
}

void CodeAllocator::resetAll() {
    for (Vector& u : used_) u.clear();
}

}  // namespace lumor
