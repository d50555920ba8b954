/*
 * Moves a matrix to and from the ROM bit file chosen by program folder and matrix size, by way of
 * a ROM image.
 */
#include "rom/romuebertragung.h"

#include "machine/datendateien.h"
#include "rom/rombits.h"

namespace lumor {

bool saveMatrixAsRom(std::string_view programFolder, const AssocMatrix& m) {
    return saveRomBitsFile(romFilePath(programFolder, m.size()), imageOfMatrix(m));
}

void loadRomFileIntoMatrix(std::string_view programFolder, AssocMatrix& m) {
    const RomBitsResult read = readRomBitsFile(romFilePath(programFolder, m.size()), m.size());
    // A short file still pours the cells it held.
    if (read.status == RomFileStatus::Ok || read.status == RomFileStatus::Short)
        pourIntoMatrix(read.image, m);
}

}  // namespace lumor
