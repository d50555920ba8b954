// What the subroutine list shows of the last translation, and which machine lines the lines of a
// subroutine file produced, without any window.
#pragma once

#include <string>
#include <vector>

#include "translate/uebersetzer.h"

namespace lumor {

// The four cells of one row of the subroutine list.
struct SubroutineRow {
    std::string name;        // "Name"
    std::string parameters;  // "Parameter": the list, "   (", count, "/*", starred, ")"
    std::string lines;       // "Zeilen": the body's lines and those of its first call
    std::string calls;       // "Aufrufe"
};

SubroutineRow subroutineRow(const SubroutineEntry& s);
std::vector<SubroutineRow> subroutineRows(const SubroutineTable& table);

// One entry per line of the subroutine's file: the first machine line it produced during the
// last translation, 0 for none. All 0 when the subroutine was not met. Counts as the body's link
// pass counts: a command line one, a macro its size, a nested call its size at that place.
std::vector<int> subroutineMachineLines(const Translator& translator, const std::string& name,
                                        const std::vector<std::string>& fileLines);

}  // namespace lumor
