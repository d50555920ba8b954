/*
 * Implements the lookups of the symbol tables, each returning a 1-based index with 0 for no match.
 * Variables are found through a name map; labels, parameters and subroutines are found through
 * firstIndex, a linear scan that stops at the first match.
 */
#include "translate/symboltabellen.h"

#include <utility>

namespace lumor {

namespace {

template <class Entries, class Match>
int firstIndex(const Entries& entries, Match match) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (match(entries[i])) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

void VariableTable::clear() {
    entries_.clear();
    // Both are cleared together so the map never points at entries that are gone.
    first_.clear();
}

int VariableTable::add(std::string name, const Vector& code) {
    entries_.push_back({std::move(name), code});
    const int index = count();
    // try_emplace leaves an existing name's index in place, so a duplicate name still finds its
    // first entry, as the linear scans do.
    first_.try_emplace(entries_.back().name, index);
    return index;
}

int VariableTable::indexOf(std::string_view name) const {
    const auto it = first_.find(std::string(name));
    return it == first_.end() ? 0 : it->second;
}

Vector VariableTable::codeOf(std::string_view name) const {
    const int i = indexOf(name);
    return i ? entries_[static_cast<std::size_t>(i - 1)].code : Vector{};
}

int LabelTable::indexOf(std::string_view name) const {
    return firstIndex(entries, [&](const LabelEntry& e) { return e.name == name; });
}

int LabelTable::lineOf(std::string_view name) const {
    const int i = indexOf(name);
    // A known label the main pass has not reached yet gives -1, not 0.
    return i ? entries[static_cast<std::size_t>(i - 1)].line : 0;
}

int ParameterTable::firstOf(std::string_view subroutine) const {
    return firstIndex(entries, [&](const ParameterEntry& e) { return e.subroutine == subroutine; });
}

bool ParameterTable::exists(std::string_view subroutine, std::string_view name) const {
    return firstIndex(entries, [&](const ParameterEntry& e) {
               return e.subroutine == subroutine && e.name == name;
           }) != 0;
}

int SubroutineTable::indexOf(std::string_view name) const {
    return firstIndex(entries, [&](const SubroutineEntry& e) { return e.name == name; });
}

}  // namespace lumor
