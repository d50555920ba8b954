// The symbol tables of one translation: variables, labels, subroutine parameters, subroutines.
//
// Names are stored qualified: empty prefix at top level, the subroutine's name and "." inside a
// subroutine. Lookups compare whole names exactly and take the first match in table order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/variablen.h"
#include "core/vektor.h"

namespace lumor {

inline constexpr int kTableCapacity = 8192;

// Variables keep a name index besides the list, since macros may create thousands of them.
class VariableTable {
  public:
    const std::vector<VariableEntry>& entries() const { return entries_; }
    VariableEntry& at(int index) { return entries_.at(static_cast<std::size_t>(index - 1)); }
    int count() const { return static_cast<int>(entries_.size()); }
    void clear();
    // Appends the variable (the caller checks full() and whether it exists); returns its index.
    int add(std::string name, const Vector& code);

    int indexOf(std::string_view name) const;  // 1-based, 0 when unknown
    bool exists(std::string_view name) const { return indexOf(name) != 0; }
    // The code of the variable, all 0 when unknown.
    Vector codeOf(std::string_view name) const;
    bool full() const { return entries_.size() >= kTableCapacity; }

  private:
    std::vector<VariableEntry> entries_;
    std::unordered_map<std::string, int> first_;  // name -> index of its first entry
};

struct LabelEntry {
    std::string name;
    int line = -1;  // the machine line the label marks; -1 until the main pass reaches it
};

struct LabelTable {
    std::vector<LabelEntry> entries;

    int indexOf(std::string_view name) const;
    bool exists(std::string_view name) const { return indexOf(name) != 0; }
    int lineOf(std::string_view name) const;  // 0 when unknown
    bool full() const { return entries.size() >= kTableCapacity; }
};

struct ParameterEntry {
    std::string subroutine;
    std::string name;
    bool starred = false;  // written with a leading "*": copied back after the call
};

struct ParameterTable {
    std::vector<ParameterEntry> entries;

    // Index of the first parameter of the subroutine, 0 when it has none.
    int firstOf(std::string_view subroutine) const;
    bool hasParameters(std::string_view subroutine) const { return firstOf(subroutine) != 0; }
    bool exists(std::string_view subroutine, std::string_view name) const;
    bool full() const { return entries.size() >= kTableCapacity; }
};

struct SubroutineEntry {
    std::string name;
    std::string parameters;  // the text of its "par " line
    Vector entry;            // address of its first body line
    int first = 0;           // first body machine line
    int last = 0;            // last body machine line, before any return tests
    int extra = 0;           // return-test lines after its body (and inside it, of nested ones)
    int calls = 0;
    int parameterCount = 0;
    int starredCount = 0;
};

struct SubroutineTable {
    std::vector<SubroutineEntry> entries;

    int indexOf(std::string_view name) const;  // 1-based, 0 when unknown
    SubroutineEntry& at(int index) { return entries.at(static_cast<std::size_t>(index - 1)); }
    const SubroutineEntry& at(int index) const {
        return entries.at(static_cast<std::size_t>(index - 1));
    }
    bool full() const { return entries.size() >= kTableCapacity; }
};

}  // namespace lumor
