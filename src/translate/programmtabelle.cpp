/*
 * Stores machine lines in a reusable pool, ordered by a pointer list whose last entry is line
 * count + 1, which holds only an address. reset rewinds the pool, so a new translation clears old
 * lines rather than allocating new ones.
 */
#include "translate/programmtabelle.h"

#include <cassert>

namespace lumor {

MachineLine* ProgramTable::fresh() {
    if (used_ == pool_.size()) pool_.push_back(std::make_unique<MachineLine>());
    MachineLine* line = pool_[used_++].get();
    *line = MachineLine{};
    return line;
}

void ProgramTable::reset(const Vector& startAddress) {
    count_ = 0;
    used_ = 0;
    order_.assign(1, fresh());
    order_.front()->address = startAddress;
}

int ProgramTable::append(const Vector& command, const Vector& param1, const Vector& param2,
                         const Vector& nextAddress) {
    assert(!full());
    ++count_;
    MachineLine& made = line(count_);
    made.command = command;
    made.param1 = param1;
    made.param2 = param2;
    made.next = nextAddress;
    made.comment.clear();
    order_.push_back(fresh());
    order_.back()->address = nextAddress;
    return count_;
}

void ProgramTable::openGap(int after, int k) {
    assert(after >= 0 && after <= count_ && count_ + k <= kCapacity);
    std::vector<MachineLine*> gap;
    for (int i = 0; i < k; ++i) gap.push_back(fresh());
    // Inserting at index after puts the k empty lines at after + 1 .. after + k, ahead of the
    // trailing line.
    order_.insert(order_.begin() + after, gap.begin(), gap.end());
    count_ += k;
}

}  // namespace lumor
