/*
 * Draws random sparse codes for a class. It reads the class's union of used positions through
 * used, counts the free positions in lo..hi and picks the needed number among them. allocate and
 * allocateInRange only work out the count and the bounds before handing over to draw. A drawn code
 * joins its class's union, except for the combined class, which reads two unions but owns none;
 * markUsed and reset skip it too. The unions live in this object, so a code only avoids codes
 * recorded in the same allocator.
 */
#include "core/codezuteilung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/zahlen.h"

namespace lumor {

namespace {

// max(1, round(width × density / 100)); a density that is no number or beyond 100 % asks for
// more positions than there are, so the drawing reports that no room is left.
int bitsFor(int width, double density) {
    // The negated test is also true for NaN; in allocate, width + 1 exceeds the n positions, so
    // draw returns nothing.
    if (!(density <= 100.0)) return width + 1;
    // A negative density counts as 0 and still gives one bit; e.g. width 1000 and density 2.5 give
    // 25.
    return static_cast<int>(std::max(1LL, roundHalfEven(width * std::max(density, 0.0) / 100.0)));
}

}  // namespace

int CodeAllocator::bitsPerCode(int n, double density) {
    return bitsFor(n, density);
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
    const int bits = bitsFor(std::abs(last - first + 1), density);
    // The bit count comes from the unclamped width; a range lying wholly above n leaves lo > hi,
    // so draw returns nothing.
    const int lo = std::max(1, std::min(first, last));
    const int hi = std::min(n, std::max(first, last));
    return draw(cls, n, bits, lo, hi);
}

std::optional<Vector> CodeAllocator::draw(CodeClass cls, int n, int bits, int lo, int hi) {
    if (n < 1 || lo > hi) return std::nullopt;
    const Vector avoid = used(cls);
    Vector range;  // positions lo..hi
    for (int i = (lo - 1) / kWordBits; i < wordsFor(hi); ++i)
        range.word(i) = maskOfWord(hi, i) & ~maskOfWord(lo - 1, i);
    Vector taken = avoid;
    taken &= range;
    // Only used positions inside lo..hi lower the free count; e.g. range 1..100 with 30 taken
    // leaves 70.
    const int free = (hi - lo + 1) - taken.count(hi);
    if (free < bits) return std::nullopt;

    Vector code;
    if (free < 2 * bits) {
        // Few free positions: choose among them directly instead of rejecting most draws.
        std::vector<int> candidates;
        for (int p = lo; p <= hi; ++p)
            if (!avoid.test(p)) candidates.push_back(p);
        for (int k = 0; k < bits; ++k) {
            // candidates holds exactly the free positions, at least bits of them, so the pick
            // range is never empty; swapping the pick into slot k gives a partial shuffle.
            const int pick = random_.uniform(k, static_cast<int>(candidates.size()) - 1);
            std::swap(candidates[static_cast<std::size_t>(k)],
                      candidates[static_cast<std::size_t>(pick)]);
            code.set(candidates[static_cast<std::size_t>(k)]);
        }
    } else {
        // With at least twice bits positions free, a draw finds an unused one at least half the
        // time; code.test keeps the new code's own positions distinct.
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
