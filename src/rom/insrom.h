// "ins ROM": the open rows of the pair table entered into the ROM image.
#pragma once

#include <string>
#include <vector>

#include "core/sprachlisten.h"
#include "rom/lerndatei.h"
#include "rom/paardatei.h"
#include "rom/romabbild.h"

namespace lumor {

struct EnterPairsResult {
    bool changed = false;               // a row set cells of the image
    std::vector<std::string> messages;  // one per row that could not be entered
};

// Skips locked rows; a row whose trimmed question or answer is empty gets message 7 of the
// language lists, one whose part lacks a coding mark gets message 8, a blank, the question,
// " - " and the answer. Cells are only ever set.
EnterPairsResult enterPairsIntoRom(const PairTable& rows, const RomCoding& coding,
                                   const LanguageLists& lists, RomImage& rom);

}  // namespace lumor
