// Reading a model description: the machine's dimensions, the world parameters and the command
// words of a model, one "key = value" line each.
//
// A successful read first resets every parameter but the matrix size to its default and empties
// the command table, then applies the file's lines in order, so a "matsize" or "bitdichte" line
// counts for the "$" lines after it. Lines beginning with "!" are comments; unknown keys and lines
// without "=" are passed over; malformed numbers are read as far as their leading digits go.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/codezuteilung.h"
#include "core/modell.h"
#include "core/sprachlisten.h"

namespace lumor {

// What the reader has to tell the user; the main window shows it in its message panel. A report
// that is not set is dropped.
struct ModelReadReports {
    // A "%" code found too few free positions and stays all 0. This is error 20 of the error
    // list; the caller shows formatErrorMessage(lists, language, -1, 20, "").
    std::function<void()> noRoomForCode;
    // A value the reader refuses, with the finished message: a matrix size outside 1..8192 (the
    // previous size stays), and the command words beyond 8192 (one message for all of them).
    std::function<void(const std::string&)> refused;
};

// Reads a model description from its bytes (Windows-1252) into params and table. Codes of "%"
// command words are drawn from the allocator's command class, which is reset with the table; the
// bit-pattern codes are recorded there so that later "%" codes avoid them.
void readModelDescription(std::string_view bytes, ModelParams& params, CommandTable& table,
                          CodeAllocator& codes, const ModelReadReports& reports);

// False for bytes that are no model description at all: binary bytes (a NUL), or lines of which
// none is a known key or a command word. An empty file and one of comments only are descriptions
// (every default applies).
bool isModelDescription(std::string_view bytes);

struct ModelFileStatus {
    bool ok = false;
    std::string message;  // when not ok: the text for the error dialog
};

// Reads the model description named by the model file setting (relative to the program folder,
// "\" or "/" between folders, any case; a UTF-8 file is converted). When the file cannot be
// opened, is not a regular file or is no model description, nothing changes and the status
// carries message 32 of the message list, a blank, the program folder and the setting, and the
// reason in parentheses.
ModelFileStatus readModelFile(std::string_view programFolder, std::string_view modelFileSetting,
                              const LanguageLists& lists, ModelParams& params, CommandTable& table,
                              CodeAllocator& codes, const ModelReadReports& reports);

}  // namespace lumor
