// Text helpers for the single-byte Windows-1252 texts the machine works with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumor {

// Trims leading and trailing characters with codes up to 32 (blanks and control characters).
std::string_view trim(std::string_view text);

// Lower-cases the letters A to Z only; umlauts and other characters keep their case.
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);

bool startsWith(std::string_view text, std::string_view prefix);

// Splits at every occurrence of the separator; an empty text gives one empty item.
std::vector<std::string> split(std::string_view text, char separator);

// Splits a file's bytes into lines; "\r\n", "\n" and a lone "\r" end a line. A last line without a
// line end still counts; an empty buffer has no lines.
std::vector<std::string> splitLines(std::string_view bytes);

}  // namespace lumor
