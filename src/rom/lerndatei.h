// Learning files (".lerne" + N in the folder "rom") and the coding marks they share with "ins ROM".
//
// A learning file holds one pair per line: question, "\", answer. Each part begins with a coding
// mark that says how the rest of it becomes a bit pattern of length N; only the mark itself is
// removed, a closing mark is not:
//   "*"  the rest itself: character k gives position k, "1" set and any other character clear
//   "\"" display text in the model's alphabet     "#" pair code      "\xA7" triple code
//   "!"  positions                                "$" hexadecimal    "&" segments
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/vektor.h"
#include "rom/romabbild.h"

namespace lumor {

// What the coding of a part needs to know of the model.
struct RomCoding {
    int n = 16;
    std::string alphabet = "01";  // the model's display alphabet
    int features = 30;            // feature values, for positions "a-b"
};

inline constexpr std::string_view kCodingMarks = "*\"#\xA7!$&";

// The part's pattern: nothing when the part is empty or does not begin with a coding mark.
// A "*" pattern is filled with clear positions on the right; of a longer one the first N count.
std::optional<Vector> codeMarkedPart(std::string_view part, const RomCoding& coding);

// Enters every usable line of a learning file into the image; lines without "\", with an empty
// part or with an unknown mark are skipped silently. The parts are trimmed first. Returns the
// number of lines that set cells.
int learnFileIntoRom(std::string_view bytes, const RomCoding& coding, RomImage& rom);

// The file extension of learning files of size n: ".lerne" + n.
std::string learnFileExtension(int n);

}  // namespace lumor
