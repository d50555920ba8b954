// The transfer between the ROM bit file and a matrix that the models' commands use.
#pragma once

#include <string_view>

#include "core/assoziativmatrizen.h"

namespace lumor {

// "speichererom": writes the ROM bit file of the matrix's size from the matrix ("01" where the
// line exists and has the column set). False when it cannot be written; the old file stays.
bool saveMatrixAsRom(std::string_view programFolder, const AssocMatrix& m);

// "laderom" without a ROM window: the set cells of the ROM bit file are set in the matrix; a file
// that cannot be opened changes nothing, and a short one adds the cells it holds.
void loadRomFileIntoMatrix(std::string_view programFolder, AssocMatrix& m);

}  // namespace lumor
