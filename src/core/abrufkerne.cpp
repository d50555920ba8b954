// Highway compiles this file once per target; HWY_EXPORT below builds the dispatch tables.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/abrufkerne.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/abrufkerne.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace lumor::kerne::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<Word>;
using V = hn::Vec<D>;

// A line of zeros that makes up the last group of 16 when fewer lines are left.
alignas(64) const Word kZeroRow[kMaxWords] = {};

HWY_INLINE bool allZero(D d, V v) {
    return hn::AllTrue(d, hn::Eq(v, hn::Zero(d)));
}

// Carry-save adder: low + a + b = 2·high + low'.
HWY_INLINE void csa(V& high, V& low, V a, V b) {
    const V u = hn::Xor(low, a);
#if HWY_TARGET <= HWY_AVX3
    high = hn::IfVecThenElse(u, b, low);  // bitwise select: one ternary-logic instruction
#else
    high = hn::OrAnd(hn::And(low, a), u, b);
#endif
    low = hn::Xor(u, b);
}

// out &= the G lines of g; false when out is all 0 afterwards.
template <int G>
HWY_INLINE bool AndLines(const Word* const* g, int words, Word* out) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    V any = hn::Zero(d);
    for (int i = 0; i < words; i += n) {
        V v = hn::LoadU(d, out + i);
        for (int j = 0; j < G; ++j) v = hn::And(v, hn::Load(d, g[j] + i));
        hn::StoreU(v, d, out + i);
        any = hn::Or(any, v);
    }
    return !allZero(d, any);
}

bool CommonOfRows(const Word* const* rows, std::size_t count, int words, Word* out) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    V any = hn::Zero(d);
    for (int i = 0; i < words; i += n) {
        const V v = hn::Load(d, rows[0] + i);
        hn::StoreU(v, d, out + i);
        any = hn::Or(any, v);
    }
    if (allZero(d, any)) return false;
    // Lines scattered in memory arrive fastest when many are read side by side, up to 16; but an
    // AND that empties (as for most questions that were never learnt) should be noticed early.
    // So the groups grow: 4, 8, then 16 lines, each followed by the test for an empty AND.
    std::size_t k = 1;
    std::size_t group = 4;
    while (k < count) {
        const std::size_t left = count - k;
        const Word* const* g = rows + k;
        bool nonEmpty;
        if (group >= 16 && left >= 16) {
            nonEmpty = AndLines<16>(g, words, out);
            k += 16;
        } else if (group >= 8 && left >= 8) {
            nonEmpty = AndLines<8>(g, words, out);
            k += 8;
        } else if (left >= 4) {
            nonEmpty = AndLines<4>(g, words, out);
            k += 4;
        } else if (left >= 2) {
            nonEmpty = AndLines<2>(g, words, out);
            k += 2;
        } else {
            nonEmpty = AndLines<1>(g, words, out);
            k += 1;
        }
        if (!nonEmpty) return false;
        group = std::min<std::size_t>(group * 2, 16);
    }
    return true;
}

// Lines are added sixteen at a time: a tree of carry-save adders folds them into the four low
// planes, and only the carry of weight 16 ripples into the planes above. Each line is read
// front to back, so the reads stream like a plain pass over the rows.
void CountRows(const Word* const* rows, std::size_t count, int words, Word* planes,
               int planeCount) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    const std::size_t planeWords = static_cast<std::size_t>(words);
    for (std::size_t i = 0; i < planeWords * static_cast<std::size_t>(planeCount); i += n)
        hn::StoreU(hn::Zero(d), d, planes + i);
    Word* const p1 = planes;
    Word* const p2 = planes + planeWords;
    Word* const p4 = planes + 2 * planeWords;
    Word* const p8 = planes + 3 * planeWords;
    for (std::size_t r = 0; r < count; r += 16) {
        const Word* g[16];
        for (std::size_t k = 0; k < 16; ++k) g[k] = r + k < count ? rows[r + k] : kZeroRow;
        for (int i = 0; i < words; i += n) {
            V ones = hn::LoadU(d, p1 + i), twos = hn::LoadU(d, p2 + i),
              fours = hn::LoadU(d, p4 + i), eights = hn::LoadU(d, p8 + i);
            V twosA, twosB, foursA, foursB, eightsA, eightsB, sixteens;
            csa(twosA, ones, hn::Load(d, g[0] + i), hn::Load(d, g[1] + i));
            csa(twosB, ones, hn::Load(d, g[2] + i), hn::Load(d, g[3] + i));
            csa(foursA, twos, twosA, twosB);
            csa(twosA, ones, hn::Load(d, g[4] + i), hn::Load(d, g[5] + i));
            csa(twosB, ones, hn::Load(d, g[6] + i), hn::Load(d, g[7] + i));
            csa(foursB, twos, twosA, twosB);
            csa(eightsA, fours, foursA, foursB);
            csa(twosA, ones, hn::Load(d, g[8] + i), hn::Load(d, g[9] + i));
            csa(twosB, ones, hn::Load(d, g[10] + i), hn::Load(d, g[11] + i));
            csa(foursA, twos, twosA, twosB);
            csa(twosA, ones, hn::Load(d, g[12] + i), hn::Load(d, g[13] + i));
            csa(twosB, ones, hn::Load(d, g[14] + i), hn::Load(d, g[15] + i));
            csa(foursB, twos, twosA, twosB);
            csa(eightsB, fours, foursA, foursB);
            csa(sixteens, eights, eightsA, eightsB);
            hn::StoreU(ones, d, p1 + i);
            hn::StoreU(twos, d, p2 + i);
            hn::StoreU(fours, d, p4 + i);
            hn::StoreU(eights, d, p8 + i);
            V carry = sixteens;
            for (int b = 4; b < planeCount; ++b) {
                Word* p = planes + static_cast<std::size_t>(b) * planeWords + i;
                const V plane = hn::LoadU(d, p);
                hn::StoreU(hn::Xor(plane, carry), d, p);
                carry = hn::And(plane, carry);
            }
        }
    }
}

// From the highest plane down, keep the columns that have the plane's bit where any candidate
// has it: what is left are the columns of the largest sum.
int LargestSum(const Word* planes, int planeCount, int words, Word* answer) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    int largest = 0;
    for (int b = planeCount - 1; b >= 0; --b) {
        const Word* plane = planes + static_cast<std::size_t>(b) * static_cast<std::size_t>(words);
        V any = hn::Zero(d);
        if (largest == 0) {
            for (int i = 0; i < words; i += n) any = hn::Or(any, hn::LoadU(d, plane + i));
            if (allZero(d, any)) continue;
            for (int i = 0; i < words; i += n) hn::StoreU(hn::LoadU(d, plane + i), d, answer + i);
        } else {
            for (int i = 0; i < words; i += n)
                any = hn::Or(any, hn::And(hn::LoadU(d, answer + i), hn::LoadU(d, plane + i)));
            if (allZero(d, any)) continue;
            for (int i = 0; i < words; i += n)
                hn::StoreU(hn::And(hn::LoadU(d, answer + i), hn::LoadU(d, plane + i)), d,
                           answer + i);
        }
        largest |= 1 << b;
    }
    if (largest == 0)
        for (int i = 0; i < words; i += n) hn::StoreU(hn::Zero(d), d, answer + i);
    return largest;
}

void OrIntoRows(Word* const* rows, std::size_t count, const Word* source, int words) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    for (std::size_t k = 0; k < count; ++k) {
        Word* r = rows[k];
        for (int i = 0; i < words; i += n)
            hn::Store(hn::Or(hn::Load(d, r + i), hn::LoadU(d, source + i)), d, r + i);
    }
}

void AssignRows(Word* const* rows, std::size_t count, const Word* source, int words) {
    const D d;
    const int n = static_cast<int>(hn::Lanes(d));
    for (std::size_t k = 0; k < count; ++k) {
        Word* r = rows[k];
        for (int i = 0; i < words; i += n) hn::Store(hn::LoadU(d, source + i), d, r + i);
    }
}

const char* CurrentTargetName() {
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace lumor::kerne::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumor::kerne {

HWY_EXPORT(CommonOfRows);
HWY_EXPORT(CountRows);
HWY_EXPORT(LargestSum);
HWY_EXPORT(OrIntoRows);
HWY_EXPORT(AssignRows);
HWY_EXPORT(CurrentTargetName);

bool commonOfRows(const Word* const* rows, std::size_t count, int words, Word* out) {
    return HWY_DYNAMIC_DISPATCH(CommonOfRows)(rows, count, words, out);
}
void countRows(const Word* const* rows, std::size_t count, int words, Word* planes,
               int planeCount) {
    HWY_DYNAMIC_DISPATCH(CountRows)(rows, count, words, planes, planeCount);
}
int largestSum(const Word* planes, int planeCount, int words, Word* answer) {
    return HWY_DYNAMIC_DISPATCH(LargestSum)(planes, planeCount, words, answer);
}
void orIntoRows(Word* const* rows, std::size_t count, const Word* source, int words) {
    HWY_DYNAMIC_DISPATCH(OrIntoRows)(rows, count, source, words);
}
void assignRows(Word* const* rows, std::size_t count, const Word* source, int words) {
    HWY_DYNAMIC_DISPATCH(AssignRows)(rows, count, source, words);
}

std::vector<std::int64_t> availableTargets() {
    std::vector<std::int64_t> targets;
    for (std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS; t != 0; t &= t - 1)
        targets.push_back(t & -t);
    return targets;
}

std::string targetName(std::int64_t target) {
    return hwy::TargetName(target);
}

std::string currentTargetName() {
    return HWY_DYNAMIC_DISPATCH(CurrentTargetName)();
}

void forceTarget(std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

}  // namespace lumor::kerne
#endif  // HWY_ONCE
