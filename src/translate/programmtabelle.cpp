#include "translate/programmtabelle.h"

#include <cassert>

namespace lumor {

void ProgramTable::reset(const Vector& startAddress) {
    count_ = 0;
    lines_.assign(1, MachineLine{});
    lines_.front().address = startAddress;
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
    lines_.emplace_back();
    lines_.back().address = nextAddress;
    return count_;
}

void ProgramTable::openGap(int after, int k) {
    assert(after >= 0 && after <= count_ && count_ + k <= kCapacity);
    lines_.insert(lines_.begin() + after, static_cast<std::size_t>(k), MachineLine{});
    count_ += k;
}

}  // namespace lumor
