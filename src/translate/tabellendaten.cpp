/*
 * Produces the cells of the variable, label and machine-line tables on demand from the
 * translator's current results, with codes in their display form. Row 0 holds captions picked by
 * number; rows past the data return empty cells, which fill the one data row kept when a table has
 * no entries.
 */
#include "translate/tabellendaten.h"

#include <algorithm>

namespace lumor {

std::string TranslationTables::shown(const Vector& code) const {
    return vectorToDisplay(code, display_.n, display_.alphabet, display_.options);
}

int TranslationTables::variableRows() const {
    // With no variables this gives max(1, 2) = 2: the titles and one empty row.
    return std::max(t_.variables().count() + 1, 2);
}

std::vector<std::string> TranslationTables::variableRow(int row) const {
    if (row == 0) return {lists_.caption(65), lists_.caption(66)};
    if (row > t_.variables().count()) return {"", ""};
    const VariableEntry& v = t_.variables().entries()[static_cast<std::size_t>(row - 1)];
    return {v.name, shown(v.code)};
}

int TranslationTables::labelRows() const {
    return std::max(static_cast<int>(t_.labels().entries.size()) + 1, 2);
}

std::vector<std::string> TranslationTables::labelRow(int row) const {
    if (row == 0) return {lists_.caption(67), lists_.caption(68)};
    if (row > static_cast<int>(t_.labels().entries.size())) return {"", ""};
    const LabelEntry& l = t_.labels().entries[static_cast<std::size_t>(row - 1)];
    return {l.name, std::to_string(l.line)};
}

int TranslationTables::machineRows() const {
    return std::max(t_.program().count() + 2, 2);
}

std::vector<std::string> TranslationTables::machineRow(int row) const {
    if (row == 0)
        return {lists_.caption(60), lists_.caption(61), lists_.caption(62), lists_.caption(63),
                lists_.caption(64)};
    if (row > t_.program().count() + 1) return std::vector<std::string>(5);
    const MachineLine& m = t_.program().line(row);
    // Line count + 1 has only an address, so its other four cells stay empty.
    if (row == t_.program().count() + 1) return {shown(m.address), "", "", "", ""};
    return {shown(m.address), shown(m.next), shown(m.command), shown(m.param1), shown(m.param2)};
}

}  // namespace lumor
