// The text of the output protocol: a line per command, the output lines, the end line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/anzeige.h"
#include "core/sprachlisten.h"
#include "machine/virizu9zer.h"

namespace lumor {

// Two decimals in a field of at least five characters: "100.00", " 3.50".
std::string formatPercent(double percent);

// ">" + word + " (" + percent + "%) [" + message 10 + ": " + line + "]".
std::string commandProtocolLine(const std::string& word, double percent, const LanguageLists& lists,
                                int lineNumber);

// The lines written after a command that showed output: the output itself (for N above 16 only
// when register 1 output is on or an output command shows control characters; for N up to 16
// with its hexadecimal value), the decoded forms that are switched on, and " [name]" when a
// variable's code equals the output.
std::vector<std::string> outputProtocolLines(const MachineContext& context, const RunState& state,
                                             const ProtocolSwitches& switches,
                                             const DisplayOptions& display);

// cycles + " " + message 36 + " (" + elapsed time as hh:mm:ss + ")".
std::string endProtocolLine(std::int64_t cycles, const LanguageLists& lists,
                            std::int64_t elapsedMs);

}  // namespace lumor
