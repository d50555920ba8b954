// Recognising the kinds of program line, shared by the passes of translation.
#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "core/texte.h"

namespace lumor {

inline constexpr char kSectionSign = '\xA7';  // marks triple-coded texts and short calls

// The words that begin a macro instruction line, on the lower-cased line.
inline constexpr std::string_view kMacroWords[] = {"&afolge", "&zfolge", "&ifolge",
                                                   "&zkreis", "&rkreis", "&ladevartab",
                                                   "&zpaare", "&inkk",   "&inkl"};

// The macro word a lower-cased line begins with; empty for every other line. Of two words that
// both begin the line, the later in the list wins, as the translator tests them.
inline std::string_view macroWordOf(std::string_view lower) {
    std::string_view found;
    for (std::string_view m : kMacroWords)
        if (lower.substr(0, m.size()) == m) found = m;
    return found;
}

// The double quote, "#" and the section sign open and close the quoted texts of a command line;
// an "=" between them does not split the parameters.
inline bool togglesQuote(char c) {
    return c == '"' || c == '#' || c == kSectionSign;
}

// A subroutine call: "§name ..." or "rufe name ...", on the lower-cased line.
inline bool isCallLine(std::string_view lower) {
    return (!lower.empty() && lower.front() == kSectionSign) || startsWith(lower, "rufe ");
}

// The text of a call line after "§" or "rufe ", trimmed.
inline std::string_view callTextOf(std::string_view lower) {
    return trim(lower.front() == kSectionSign ? lower.substr(1) : lower.substr(5));
}

// The text after the first blank, trimmed; empty when there is no blank.
inline std::string_view afterBlank(std::string_view text) {
    const std::size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view() : trim(text.substr(blank + 1));
}

// The file an include line ("&" and a double quote) names, ".txt" added when the name lacks it;
// empty for every other line.
inline std::string includeNameOf(std::string_view line) {
    const std::string_view t = trim(line);
    if (!startsWith(t, "&\"")) return {};
    std::string name(trim(t.substr(2)));
    if (const std::size_t quote = name.find('"'); quote != std::string::npos) name.resize(quote);
    if (name.find(".txt") == std::string::npos) name += ".txt";
    return name;
}

// The link passes add up the line counts written in macro lines, which can be far beyond any
// table, so they count in a wide integer; a line number taken from that count stays beyond it.
inline int lineNumberOf(long long count) {
    return static_cast<int>(std::clamp<long long>(count, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace lumor
