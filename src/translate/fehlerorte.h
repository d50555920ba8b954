// Where the errors of a translation are: the file and line each one belongs to, and the line of
// the main program that leads to it, so that editors can mark faulty lines and a list of errors
// can name the file of every message.
#pragma once

#include <string>
#include <vector>

#include "translate/uebersetzer.h"

namespace lumor {

struct ErrorPlace {
    // The file of the faulty line as the translator read it (the folder of the current program
    // + the include or subroutine file name); empty for a line of the main program.
    std::string file;
    int line = -1;        // 0-based line in that file, -1 for an error that belongs to no line
    int editorLine = -1;  // 0-based line of the main program that leads there, -1 for none
    std::string message;  // as the message panel shows it
};

// One place per error of the last translation of these editor lines, in the order reported. An
// error in an included file leads to its include line; an error in a subroutine leads to the
// main program's first line that calls that subroutine, if there is one.
std::vector<ErrorPlace> errorPlaces(const Translator& translator,
                                    const std::vector<std::string>& editorLines);

}  // namespace lumor
