/*
 * Expands the escapes of a text constant in two steps. piecesOf cuts the text into plain runs and
 * escape pieces. formatTextConstant then measures how many characters the non-fill pieces take,
 * and while writing the output it shares what is left of the n / w characters among the fill
 * pieces.
 */
#include "translate/textkonstanten.h"

#include <algorithm>
#include <vector>

#include "core/anzeige.h"
#include "core/kodierung.h"
#include "core/texte.h"
#include "core/vektor.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

enum class Kind { Plain, Fill, Binary, Hex, Repeat, Pair };

// One piece of a text constant: a plain text, or an escape with its argument.
struct Piece {
    Kind kind = Kind::Plain;
    std::string text;  // plain text, the escape's digits, or the fill character
    int count = 0;     // repeat count
    char code = 0;     // repeat character
};

std::string withoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// Splits the text into pieces. The loop stops before the last character, which is copied only
// when no escape consumed it.
std::vector<Piece> piecesOf(std::string_view text) {
    std::vector<Piece> pieces;
    auto plain = [&](std::string_view s) {
        if (pieces.empty() || pieces.back().kind != Kind::Plain) pieces.push_back({});
        pieces.back().text += s;
    };
    std::size_t i = 0;
    const std::size_t len = text.size();
    // Stopping one short means text[i + 1] always exists when a backslash is seen; a lone last
    // character is added after the loop.
    while (i + 1 < len) {
        if (text[i] != '\\') {
            plain(text.substr(i, 1));
            ++i;
            continue;
        }
        const char next = text[i + 1];
        if (next == '>' || next == '<') {
            pieces.push_back({Kind::Fill, std::string(1, next == '>' ? ' ' : '\0')});
            i += 2;
        } else if (next == '-') {
            pieces.push_back({Kind::Pair, "\\-"});
            // Skips the backslash, the minus and the character after it.
            i += 3;
        } else if (next == '{' && i + 2 < len &&
                   (text[i + 2] == '*' || text[i + 2] == '$' || text[i + 2] == '^')) {
            const std::size_t close = text.find('}', i + 3);
            // Without a closing brace the body runs to the end of the text, and i passes len,
            // which ends the loop.
            const std::size_t end = close == std::string_view::npos ? len : close;
            const std::string_view body = text.substr(i + 3, end - (i + 3));
            if (text[i + 2] == '^') {
                const std::size_t comma = body.find(',');
                Piece p;
                p.kind = Kind::Repeat;
                // The count is the leading integer of the trimmed text before the comma, or of the
                // whole body when there is none; without a comma the code stays 0.
                p.count = static_cast<int>(leadingInteger(trim(body.substr(0, comma))));
                if (comma != std::string_view::npos)
                    p.code = static_cast<char>(leadingInteger(trim(body.substr(comma + 1))));
                pieces.push_back(p);
            } else {
                pieces.push_back(
                    {text[i + 2] == '*' ? Kind::Binary : Kind::Hex, withoutBlanks(body)});
            }
            i = end + 1;
        } else {
            plain(text.substr(i + 1, 1));  // "\\" and any other escaped character
            i += 2;
        }
    }
    if (i + 1 == len) plain(text.substr(i, 1));
    return pieces;
}

int ceilDiv(long long a, int b) {
    return static_cast<int>((a + b - 1) / b);
}

}  // namespace

std::string formatTextConstant(std::string_view text, int n, std::string_view alphabet) {
    const int w = displayWidth(alphabet);
    const std::vector<Piece> pieces = piecesOf(text);

    // Characters the text takes without its fills.
    long long used = 0;
    int fills = 0;
    for (const Piece& p : pieces) {
        switch (p.kind) {
            case Kind::Plain:
                used += static_cast<long long>(p.text.size());
                break;
            case Kind::Binary:
                // A binary piece takes its bit count divided by w, rounded up: 10 bits at w = 4
                // take 3 characters.
                used += w > 0 ? ceilDiv(static_cast<long long>(p.text.size()), w) : 0;
                break;
            case Kind::Hex:
                // Each hex digit is 4 bits, so "FF" at w = 4 takes 2 characters.
                used += w > 0 ? ceilDiv(4LL * static_cast<long long>(p.text.size()), w) : 0;
                break;
            case Kind::Repeat:
                used += std::max(0, p.count);
                break;
            case Kind::Fill:
                ++fills;
                break;
            case Kind::Pair:
                break;
        }
    }
    // Example: n = 64 and w = 4 hold 16 characters; "ab\>" uses 2, so the fill gets 14.
    long long remaining = w > 0 ? std::max(0LL, n / w - used) : 0;
    const long long unit = fills > 0 ? remaining / fills : 0;

    std::string out;
    for (const Piece& p : pieces) {
        switch (p.kind) {
            case Kind::Plain:
            case Kind::Pair:
                out += p.text;
                break;
            case Kind::Binary:
                out += bitsToDisplay(p.text, alphabet);
                break;
            case Kind::Hex:
                out += hexToDisplay(p.text, alphabet);
                break;
            case Kind::Repeat:
                out.append(static_cast<std::size_t>(std::clamp(p.count, 0, kMaxSize)), p.code);
                break;
            case Kind::Fill: {
                // Each fill takes unit characters, and a fill that leaves less than unit over
                // takes that rest too. With 10 left and 3 fills, unit is 3 and the runs are 3, 3
                // and 4; with 2 left and 3 fills, unit is 0 and every run is empty.
                long long run = std::min(unit, remaining);
                remaining -= run;
                if (remaining > 0 && remaining < unit) {
                    run += remaining;
                    remaining = 0;
                }
                // text[0] is the fill character: a blank for "\>", code 0 for "\<".
                out.append(static_cast<std::size_t>(run), p.text[0]);
                break;
            }
        }
    }
    return out;
}

}  // namespace lumor
