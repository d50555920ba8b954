// The files of the worlds' fields, paths, coding fields and mazes: a header line naming the kind,
// then one whole number a line, every line ending in CR LF.
//
//   field  ".fld.txt"  "Robot 4.95 Felddatei", columns, rows, then the cells column by column
//   maze   ".irr.txt"  "Homunkulus Irrgartendatei", then as a field
//   path   ".weg.txt"  "Robot 4.95 Wegdatei", start column, start row, step count, the steps
//   coding ".kod.txt"  "Robot 4.95 Kodierfelddatei", count, cells [1][1], [1][2], ..., [5][5]
//
// Headers are compared after trimming, except the path header, which must match exactly. Numbers
// are read as far as they go: blanks skipped, a sign, "$" for hexadecimal digits, the digits
// before the first other character (0 when there are none). A file is taken whole or not at all:
// a missing file, a wrong header, a file that ends before its last value and one whose sizes do not
// fit the stores (more than 70 columns or 50 rows, more than 1000 steps, more than 30 sensed
// values) leave the previous data in force and give a message.
#pragma once

#include <string>
#include <string_view>

#include "worlds/kodierfeld.h"
#include "worlds/robotfeld.h"

namespace lumor {

enum class FileOutcome { Ok, Missing, BadHeader, Refused, Unwritable };

struct WorldFileStatus {
    FileOutcome outcome = FileOutcome::Ok;
    // The text for the message box; empty when all went well or the file is skipped silently.
    std::string message;
    bool ok() const { return outcome == FileOutcome::Ok; }
};

inline constexpr std::string_view kFieldExtension = ".fld.txt";
inline constexpr std::string_view kPathExtension = ".weg.txt";
inline constexpr std::string_view kCodingFieldExtension = ".kod.txt";
inline constexpr std::string_view kMazeExtension = ".irr.txt";

// The name with the extension appended unless the name already contains it (case-sensitive, so
// "x.FLD.TXT" becomes "x.FLD.TXT.fld.txt").
std::string withExtension(std::string_view name, std::string_view extension);

// Bytes of each file and reading them. name is the stored name the messages quote.
std::string fieldFileBytes(const RobotField& field);
WorldFileStatus readFieldBytes(std::string_view bytes, std::string_view name, RobotField& field);
std::string mazeFileBytes(const RobotField& maze);
WorldFileStatus readMazeBytes(std::string_view bytes, std::string_view name, RobotField& maze);
std::string pathFileBytes(const RobotPath& path);
// A wrong header gives FileOutcome::BadHeader; the caller then forgets the path file name.
WorldFileStatus readPathBytes(std::string_view bytes, std::string_view name, RobotPath& path);
std::string codingFieldFileBytes(const CodingField& coding);
WorldFileStatus readCodingFieldBytes(std::string_view bytes, std::string_view name,
                                     CodingField& coding);

// The same on files: programFolder (ending with "/") + the stored name, "\" or "/" between
// folders, any case. Writing replaces the file atomically, so a failed save keeps the old one.
WorldFileStatus readFieldFile(std::string_view programFolder, std::string_view name,
                              RobotField& field);
WorldFileStatus writeFieldFile(std::string_view programFolder, std::string_view name,
                               const RobotField& field);
WorldFileStatus readMazeFile(std::string_view programFolder, std::string_view name,
                             RobotField& maze);
WorldFileStatus writeMazeFile(std::string_view programFolder, std::string_view name,
                              const RobotField& maze);
WorldFileStatus readPathFile(std::string_view programFolder, std::string_view name,
                             RobotPath& path);
WorldFileStatus writePathFile(std::string_view programFolder, std::string_view name,
                              const RobotPath& path);
WorldFileStatus readCodingFieldFile(std::string_view programFolder, std::string_view name,
                                    CodingField& coding);
WorldFileStatus writeCodingFieldFile(std::string_view programFolder, std::string_view name,
                                     const CodingField& coding);

}  // namespace lumor
