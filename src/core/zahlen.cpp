/*
 * Reads numbers out of texts. leadingInteger parses blanks, one sign, an optional hex prefix and
 * digits by hand, clamping as it goes. leadingDecimal hands a trimmed copy to strtod. wholeNumber
 * accepts a text only when from_chars consumes all of it after trimming.
 */
#include "core/zahlen.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/texte.h"

namespace lumor {

namespace {

constexpr long long kMax32 = INT32_MAX;

long long clamp32(long long v) {
    // Limits to INT32_MIN..INT32_MAX.
    return v > kMax32 ? kMax32 : (v < -kMax32 - 1 ? -kMax32 - 1 : v);
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Letters count only in base 16, so in base 10 "12ab" reads as 12.
    return v < base ? v : -1;
}

}  // namespace

long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    // Only one sign is consumed: "--5" stops at the second '-' and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        // The prefix is consumed before any digit is checked, so "0xg" gives 0.
        i += 2;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0) break;
        // Clamping at every step keeps value * base far inside long long; "99999999999" stays at
        // 2147483647.
        value = clamp32(value * base + d);
    }
    return clamp32(negative ? -value : value);
}

double leadingDecimal(std::string_view text) {
    // strtod needs a NUL-terminated string, which a string_view does not guarantee.
    const std::string t(trim(text));
    // strtod honours the C locale, whose separator is "."; it stops at the first foreign character.
    return std::strtod(t.c_str(), nullptr);
}

std::optional<long long> wholeNumber(std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) return std::nullopt;
    long long value = 0;
    const char* first = t.data();
    // from_chars does not accept '+', so it is skipped here; a '-' is left for from_chars to read.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    // Trailing characters or a value outside long long give nothing, for example "12a" or "1e3".
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return value;
}

}  // namespace lumor
