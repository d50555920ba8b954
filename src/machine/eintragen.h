// Entering a translated program into the matrices.
#pragma once

#include <string>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "translate/programmtabelle.h"

namespace lumor {

// Empties and resizes the seven matrices for N = n, checks that the line addresses are disjoint,
// and learns every machine line: address -> next, command, parameter 1, parameter 2 and the unit
// Vector of its number. Marks the program entered. Returns the address-check messages
// ("Adressierungsfehler: line/position:count"), one for each position that two or more lines
// have used so far, at every line from the second such line on; entering goes on regardless.
std::vector<std::string> enterProgram(MatrixSet& matrices, const ProgramTable& program, int n);

}  // namespace lumor
