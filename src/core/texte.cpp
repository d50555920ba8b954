/*
 * Byte-wise text helpers: trimming, ASCII-only case changes, a prefix test and two splitters. Each
 * works on single bytes and takes no character encoding into account.
 */
#include "core/texte.h"

namespace lumor {

std::string_view trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    // When the text is all blanks, b runs up to e and the result is an empty view; for example "
    // \t" gives "".
    return text.substr(b, e - b);
}

std::string lowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string upperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the text's end, so a prefix longer than the text compares against a shorter
    // view and gives false. An empty prefix always gives true.
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, pos - start));
        // Consecutive and trailing separators give empty items: "a,,b," gives "a", "", "b", "".
        start = pos + 1;
    }
}

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        // Skipping the '\n' of a "\r\n" pair makes the pair one line end; "a\r\n\nb" gives "a",
        // "", "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A buffer that ends in a line end leaves start at its size, so no empty last line is added.
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

}  // namespace lumor
