// The files a running world program names by a text of its own: the directions file and the
// disturbance file, both in the program folder's "programme".
//
// Directions file: the name with ".ric" appended when missing, then the matrix size N. No header;
// nine lines of N characters "0"/"1" (position 1 first), the codes of the direction digits 1..9;
// then the learning path's step count, start column and start row (its steps are not kept).
//
// Disturbance file: the name with ".str" appended when missing. Records of three lines: the matrix
// ("abfolge", "befehle", "kurzzeit", "langzeit"), the tool ("giesskanne", "lochen",
// "kreis setzen", "kreis xor"), both trimmed and read in lower case, and the number of
// applications. A record with an unknown word applies nothing. Reading ends at the end of the
// file, at an empty line and at a count that is not a whole number.
//
// Both are the machine's own files: one that cannot be opened or written is passed over without a
// message.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/assoziativmatrizen.h"
#include "core/zufall.h"
#include "worlds/robotfeld.h"
#include "worlds/weltdateien.h"

namespace lumor {

inline constexpr std::string_view kDirectionsExtension = ".ric";
inline constexpr std::string_view kDisturbanceExtension = ".str";

// programFolder + "programme/" + the trimmed text with the extension appended when missing,
// followed by suffix. Empty when the text is empty or names a file outside that folder.
std::string programmeFilePath(std::string_view programFolder, std::string_view text,
                              std::string_view extension, std::string_view suffix = {});

std::string directionsFileBytes(const DirectionCodes& codes, const RobotPath& learnPath, int n);
// Replaces the nine codes ("1" sets a position, any other character clears it) and the three
// header fields of the path. A file cut short or counting more than 1000 steps changes nothing
// and says so in the status.
WorldFileStatus readDirectionsBytes(std::string_view bytes, std::string_view name, int n,
                                    DirectionCodes& codes, RobotPath& learnPath);
WorldFileStatus writeDirectionsFile(std::string_view programFolder, std::string_view text, int n,
                                    const DirectionCodes& codes, const RobotPath& learnPath);
WorldFileStatus readDirectionsFile(std::string_view programFolder, std::string_view text, int n,
                                   DirectionCodes& codes, RobotPath& learnPath);

// Called after every single application, so that the matrix's view can follow.
using DisturbanceApplied = std::function<void(MatrixIndex)>;

// Applies the records of a disturbance file through disturbMatrix (so nothing happens while no
// program is entered).
void applyDisturbanceBytes(std::string_view bytes, MatrixSet& set, Random& random,
                           const DisturbanceApplied& applied = {});
// False when the file cannot be opened.
bool applyDisturbanceFile(std::string_view programFolder, std::string_view text, MatrixSet& set,
                          Random& random, const DisturbanceApplied& applied = {});

}  // namespace lumor
