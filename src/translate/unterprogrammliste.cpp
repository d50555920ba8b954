/*
 * Turns the translator's subroutine table into the text rows of the subroutine list, and maps each
 * line of a subroutine file to the first machine line it produced. subroutineRows applies
 * subroutineRow to every entry in table order. subroutineMachineLines looks the subroutine up by
 * its lower-cased name. It then walks the file lines with a wide counter that starts just before
 * the body's first machine line, so the numbers follow the body's place in the last translation.
 */
#include "translate/unterprogrammliste.h"

#include "core/texte.h"
#include "translate/zeilenarten.h"

namespace lumor {

SubroutineRow subroutineRow(const SubroutineEntry& s) {
    const auto n = [](long long v) { return std::to_string(v); };
    const long long end = static_cast<long long>(s.last) + s.extra;
    // The first call's lines begin with the argument passing before the body and end with the
    // copy-back of the starred parameters after its return tests.
    const long long callStart = static_cast<long long>(s.first) - 2LL * s.parameterCount;
    const long long callEnd = end + 2LL * s.starredCount;
    SubroutineRow row;
    row.name = s.name;
    row.parameters = s.parameters + "   (" + n(s.parameterCount) + "/*" + n(s.starredCount) + ")";
    row.lines = n(s.first) + " - " + n(end) + "  (" + n(callStart) + " - " + n(callEnd) + ")  " +
                n(callEnd - end + 1);
    row.calls = n(s.calls);
    return row;
}

std::vector<SubroutineRow> subroutineRows(const SubroutineTable& table) {
    std::vector<SubroutineRow> rows;
    rows.reserve(table.entries.size());
    for (const SubroutineEntry& s : table.entries) rows.push_back(subroutineRow(s));
    return rows;
}

std::vector<int> subroutineMachineLines(const Translator& translator, const std::string& name,
                                        const std::vector<std::string>& fileLines) {
    std::vector<int> firsts(fileLines.size(), 0);
    const int index = translator.subroutines().indexOf(lowerAscii(name));
    // An index of 0 means the name is not in the table, so every entry stays 0.
    if (!index) return firsts;
    const SubroutineEntry& s = translator.subroutines().at(index);
    // A first line below 1 means the body got no machine lines to count from.
    if (s.first < 1) return firsts;
    long long k = s.first - 1;  // machine lines made before the current file line
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        const std::string l = lowerAscii(trim(fileLines[i]));
        if (l.empty() || l.front() == '!') continue;
        long long made = 0;
        // A macro count below 0 means the line is no macro; a macro of size 0 still counts, adding
        // nothing.
        if (const int macro = translator.macroLineCount(l); macro >= 0)
            made = macro;
        else if (isCallLine(l))
            made = translator.machineLinesOfCall(callTextOf(l), lineNumberOf(k));
        else if (translator.commandLineIndex(l))
            made = 1;
        // Lines that make nothing keep 0 and leave the counter where it was.
        if (made > 0) firsts[i] = lineNumberOf(k + 1);
        k += made;
    }
    return firsts;
}

}  // namespace lumor
