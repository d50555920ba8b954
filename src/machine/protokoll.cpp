/*
 * Builds the protocol's text: the line for each fetched command, the lines after a command that
 * showed output and the end line with the cycle count and elapsed time. The run loop in lauf.cpp
 * calls these and hands the lines to the host; none of them writes anywhere itself.
 */
#include "machine/protokoll.h"

#include <cstdio>

#include "core/erkennung.h"
#include "core/texte.h"

namespace lumor {

std::string formatPercent(double percent) {
    char text[32];
    // The width is a minimum, so 3.5 gives " 3.50" and 100 gives "100.00".
    std::snprintf(text, sizeof text, "%5.2f", percent);
    return text;
}

std::string commandProtocolLine(const std::string& word, double percent, const LanguageLists& lists,
                                int lineNumber) {
    std::string line = ">";
    line.append(word).append(" (").append(formatPercent(percent)).append("%) [");
    line.append(lists.message(10)).append(": ").append(std::to_string(lineNumber)).append("]");
    return line;
}

std::vector<std::string> outputProtocolLines(const MachineContext& c, const RunState& s,
                                             const ProtocolSwitches& switches,
                                             const DisplayOptions& display) {
    const int n = c.params->matrixSize;
    const std::string shown = vectorToDisplay(s.output, n, c.params->displayAlphabet, display);
    std::vector<std::string> lines;
    bool write = false;
    if (n > 16) {
        // The display text without its leading spaces; when it is all spaces, find_first_not_of
        // returns npos and the min clamps it to an empty view.
        const std::string_view visible =
            std::string_view(shown).substr(std::min(shown.find_first_not_of(' '), shown.size()));
        // For N above 16 an output command writes only when its text, leading spaces aside, starts
        // with "."; register 1 output writes every time.
        write = switches.register1Output || (s.isOutputCommand && startsWith(visible, "."));
        if (write) lines.push_back(" " + shown);
    } else {
        // For N up to 16 every output command writes, with the shown text's hexadecimal value
        // after it.
        write = switches.register1Output || s.isOutputCommand;
        if (write)
            lines.push_back(" " + shown + "  ($" + displayToHex(shown, c.params->displayAlphabet) +
                            ") ");
    }
    if (write) {
        if (switches.pairs) {
            // The Robot model decodes the output as its features; every other model as pairs.
            const bool robot = modelKindOf(c.params->name) == ModelKind::Robot;
            lines.push_back(" " + (robot ? decodeFeatures(s.output, n, c.params->features)
                                         : decodePairs(s.output, n)));
        }
        if (switches.triples) lines.push_back(" " + std::string(trim(decodeTriples(s.output, n))));
        if (switches.bitPositions)
            lines.push_back(" {" + std::string(trim(listPositions(s.output, n))) + "}");
    }
    // The variable name line does not depend on the switches: it appears whenever a translation's
    // variable table exists and a variable's code equals the output.
    if (c.variables) {
        if (const auto name = variableNameOf(s.output, n, c.variables->entries()))
            lines.push_back(" [" + *name + "]");
    }
    return lines;
}

std::string endProtocolLine(std::int64_t cycles, const LanguageLists& lists,
                            std::int64_t elapsedMs) {
    // Truncated to whole seconds, e.g. 3725400 ms gives 3725 s and "01:02:05"; hours do not wrap,
    // so 100 hours prints as "100".
    const std::int64_t seconds = elapsedMs / 1000;
    char time[48];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    std::string line = std::to_string(cycles);
    line.append(" ").append(lists.message(36)).append(" (").append(time).append(")");
    return line;
}

}  // namespace lumor
