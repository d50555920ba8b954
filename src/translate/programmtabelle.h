// The program table: the coded machine lines that translation makes and entering learns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vektor.h"

namespace lumor {

struct MachineLine {
    Vector address;  // where the line is fetched
    Vector next;     // address of the line that follows; all 0 after the last line
    Vector command;  // code of the command word
    Vector param1;
    Vector param2;
    std::string comment;  // macro and subroutine notes, empty for ordinary lines
};

// Machine lines 1..count, plus line count + 1, which holds only the address that follows the last
// line. Lines are numbered from 1.
class ProgramTable {
  public:
    static constexpr int kCapacity = 8192;

    ProgramTable() { order_.push_back(fresh()); }

    int count() const { return count_; }
    bool full() const { return count_ >= kCapacity; }

    MachineLine& line(int j) { return *order_.at(static_cast<std::size_t>(j - 1)); }
    const MachineLine& line(int j) const { return *order_.at(static_cast<std::size_t>(j - 1)); }

    // Empties the table; line 1 gets the start address.
    void reset(const Vector& startAddress);
    // Adds line count + 1 (whose address is already set) with the given codes; the new line
    // count + 2 gets nextAddress as its address, which is also the new line's next. Returns its
    // number. The caller checks full() first.
    int append(const Vector& command, const Vector& param1, const Vector& param2,
               const Vector& nextAddress);
    // Moves lines after+1 .. count+1 up by k places and makes room for k empty lines there.
    void openGap(int after, int k);

  private:
    MachineLine* fresh();

    int count_ = 0;
    // Lines are kept in a pool and ordered by pointers, so opening a gap for a subroutine's
    // return test moves pointers, not lines of five full vectors each.
    std::vector<MachineLine*> order_;                 // lines 1..count+1
    std::vector<std::unique_ptr<MachineLine>> pool_;  // storage, reused by the next translation
    std::size_t used_ = 0;
};

}  // namespace lumor
