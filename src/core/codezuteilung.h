// Drawing of random sparse codes that avoid every code of their class.
//
// Each class keeps the union of the positions its codes use, updated as codes are drawn or
// recorded, so drawing a code never rescans the earlier codes.
#pragma once

#include <array>
#include <optional>

#include "core/vektor.h"
#include "core/zufall.h"

namespace lumor {

enum class CodeClass {
    LineAddresses,
    Commands,
    Variables,
    ChainCodes,
    ChainCodesAndVariables,  // avoids both; the caller records the code where it keeps it
    CallNumbers,
};

class CodeAllocator {
  public:
    explicit CodeAllocator(Random& random) : random_(random) {}

    // Number of positions a new code sets: max(1, round(n × density / 100)).
    static int bitsPerCode(int n, double density);

    // A code of bitsPerCode(n, density) positions among 1..n that no code of the class uses; it
    // is recorded in the class. Nothing when too few positions are free (the caller reports
    // error 20 and uses an all-0 code).
    std::optional<Vector> allocate(CodeClass cls, int n, double density);

    // The same within positions first..last (either order), the count taken from the range's
    // width. Bounds outside 1..n are clamped so that no position beyond n is ever set.
    std::optional<Vector> allocateInRange(CodeClass cls, int n, double density, int first,
                                          int last);

    // Records a code made elsewhere (a bit-pattern command code, a loaded variable).
    void markUsed(CodeClass cls, const Vector& code);
    // Forgets every code of the class.
    void reset(CodeClass cls);
    void resetAll();

    // The union of the positions the class's codes use (both unions for the combined class).
    Vector used(CodeClass cls) const;

  private:
    static constexpr int kClasses = 6;
    std::optional<Vector> draw(CodeClass cls, int n, int bits, int lo, int hi);
    Vector& unionOf(CodeClass cls) { return used_[static_cast<int>(cls)]; }

    Random& random_;
    std::array<Vector, kClasses> used_{};
};

}  // namespace lumor
