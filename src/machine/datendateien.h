// The machine's own data files: the memories and variable codes a run saves and loads, and the
// ROM bit file that "laderom" pours into the long-term memory.
//
// Matrix files (".lgz" long-term, ".krz" short-term) hold N × N characters "1"/"0" without
// separators: line N first down to line 1, within a line column N first down to column 1.
// The variable file (".var") holds the number of variables and a line end, then each variable's
// name and a line end directly followed by the N characters of its code. The ROM bit file holds
// N × N lines "00" (clear) or "01" (set) in the same cell order. Every file name ends with N.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/assoziativmatrizen.h"
#include "machine/virizu9zer.h"

namespace lumor {

// Bytes of a matrix file, and adding a matrix file's set cells to a matrix (nothing is cleared;
// only the first N × N characters count).
std::string matrixFileBytes(const AssocMatrix& m);
void addMatrixFileBytes(std::string_view bytes, AssocMatrix& m);
std::string variableFileBytes(const VariableTable& variables, int n);

// The path of a data file named by a parameter: its display text, trimmed, with the extension
// appended unless it already holds it, in the program folder's "programme", followed by N.
// Empty when the name is empty or would leave that folder.
std::string dataFilePath(const MachineContext& context, const Vector& name,
                         std::string_view extension);

// "speicheredaten": writes the long-term memory, the short-term memory and the variable codes.
// A file that cannot be written (a name the file system cannot hold, a full disk, a name that
// leaves the program's folder) keeps its old content; the result is then the message that names
// the first such file: "+++ Datei l\xE4sst sich nicht schreiben: " and the file.
std::optional<std::string> saveData(const MachineContext& context, const Vector& name);
// "ladedaten": adds the saved long-term and short-term memories. A missing file is skipped
// without a message; a file that is there but cannot be read, or a name that can name no file,
// gives the message "+++ Datei l\xE4sst sich nicht lesen: " with the file and the reason.
std::optional<std::string> loadData(const MachineContext& context, const Vector& name);

// The ROM bit file of size n: program folder + "rom/_rom.bits" + n.
std::string romFilePath(std::string_view programFolder, int n);
// Sets the cells the ROM bit file marks; nothing happens when it cannot be read.
void loadRomIntoMatrix(std::string_view programFolder, int n, AssocMatrix& m);
void addRomBits(std::string_view bytes, AssocMatrix& m);

}  // namespace lumor
