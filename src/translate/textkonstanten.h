// Escapes of the text constants written in double quotes, "#" or the section sign.
#pragma once

#include <string>
#include <string_view>

namespace lumor {

// Expands the escapes of a text constant for a matrix of size n and the display alphabet:
//   "\\" a backslash;  "\>" a run of blanks and "\<" a run of code-0 characters that fill the
//   text to the n / w characters the vector holds (w = bits per character), shared evenly among
//   the fill escapes;  "\-" kept (it separates the two texts of a pair), the character after it
//   dropped;  "\{*bits}" and "\{$hex}" the characters those bits show in the display alphabet;
//   "\{^count,code}" count copies of the character with that code;  "\" and any other character
//   that character.
// Runs are bounded by the vector's size, so no escape can make a text longer than 8192 characters.
std::string formatTextConstant(std::string_view text, int n, std::string_view alphabet);

}  // namespace lumor
