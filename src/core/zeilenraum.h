// The storage of one matrix's lines: address space for all N lines in line order, each line a
// whole number of cache lines. The system backs a page with memory only when a line in it is
// first written, so lines that were never set cost no storage (beyond the rest of their page).
// A line's place follows from its number alone, so a recall finds the lines a question selects
// without reading anything, and reads them in ascending order.
#pragma once

#include <cstddef>

#include "core/vektor.h"

namespace lumor {

class LineSpace {
  public:
    LineSpace() = default;
    ~LineSpace();
    LineSpace(LineSpace&& other) noexcept;
    LineSpace& operator=(LineSpace&& other) noexcept;
    LineSpace(const LineSpace&) = delete;
    LineSpace& operator=(const LineSpace&) = delete;

    // Room for `lines` lines of lineWords words each, all 0; what was there before is given up.
    void reserve(int lines, int lineWords);
    // Line `index` (0-based).
    Word* line(int index) const {
        return base_ + static_cast<std::size_t>(index) * lineWords_;
    }
    // Gives every page back to the system: all lines read 0 again.
    void discard();

  private:
    void unmap();
    Word* base_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t lineWords_ = 0;
};

}  // namespace lumor
