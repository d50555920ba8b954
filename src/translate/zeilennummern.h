// The command line numbers beside the editor: for every editor line, the number of the first
// machine line it produces, counted as the link pass counts (a command line one, a macro or a
// subroutine call its size), so that the numbers match the "Befehlszeile" of the protocol.
#pragma once

#include <string>
#include <vector>

#include "translate/uebersetzer.h"

namespace lumor {

// One entry per editor line: the first machine line it produces, 0 for a line that produces
// none. An include line gets the first machine line of the included text. Reads the last
// translation of these editor lines (its subroutine table) and the translator's setup (the
// model's command words, the include files); call it right after translating.
std::vector<int> firstMachineLines(Translator& translator,
                                   const std::vector<std::string>& editorLines);

// The editor line (0-based) a machine line comes from: the last line whose first machine line is
// at most that number; -1 when no line produces one.
int editorLineOfMachineLine(const std::vector<int>& firstMachineLines, int machineLine);

}  // namespace lumor
