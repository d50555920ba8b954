/*
 * Turns a Vector's positions 1..n into text, with n clamped to 0..kMaxSize. vectorToBits writes
 * one '0'/'1' per position, and bitsToDisplay packs those bits into alphabet characters.
 * vectorToDisplay runs both, then replaces control codes and may insert separators. displayToHex
 * reverses a two-character alphabet back to hexadecimal. The decode functions print each set
 * position in ascending order in one of several number forms.
 */
#include "core/anzeige.h"

#include <algorithm>

#include "core/kodierung.h"

namespace lumor {

namespace {

// Keeps string sizes and the forEachSet range bounded; a negative n gives an empty result.
int clampSize(int n) {
    return std::clamp(n, 0, kMaxSize);
}

// The character of 0-based index i, or kBeyondAlphabet past its end.
char charAt(std::string_view alphabet, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < alphabet.size()
               ? alphabet[static_cast<std::size_t>(i)]
               : kBeyondAlphabet;
}

// Bytes 128 and above count as at least 32 through the unsigned cast, so they pass through
// unchanged.
void replaceControlCodes(std::string& text, bool showCodes) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code == 0)
            out += ' ';
        else if (code >= 32)
            out += c;
        else if (showCodes)
            out += "#" + std::to_string(code);
        else
            out += '.';
    }
    text = std::move(out);
}

// Counting from the right keeps the final group whole: "ABCDEFG" (size 7) has fromRight 4 at 'D',
// giving "ABC'DEFG".
void insertSeparators(std::string& text, char separator) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t fromRight = text.size() - i;  // 1 for the last character
        if (i > 0 && fromRight % 4 == 0) out += separator;
        out += text[i];
    }
    text = std::move(out);
}

}  // namespace

std::string vectorToBits(const Vector& x, int n) {
    std::string bits(static_cast<std::size_t>(clampSize(n)), '0');
    // Positions are 1-based, so position p sets character p - 1.
    x.forEachSet(clampSize(n), [&bits](int p) { bits[static_cast<std::size_t>(p - 1)] = '1'; });
    return bits;
}

std::string bitsToDisplay(std::string_view bits, std::string_view alphabet) {
    const int width = displayWidth(alphabet);
    if (width == 0) {
        std::string plain(bits);
        // A width of 0 means no grouping, so every non-'0' character is simply normalised to '1'.
        for (char& c : plain) c = c == '0' ? '0' : '1';
        return plain;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    // The zeros go on the left, so the last group is always full; with width 3 and 7 bits, padding
    // is 2, and the first group takes a single real bit.
    const std::size_t padding = (w - bits.size() % w) % w;
    std::string out;
    out.reserve((bits.size() + padding) / w);
    int value = 0;
    std::size_t inGroup = padding;  // the padding zeros open the first group
    for (char c : bits) {
        value = value * 2 + (c != '0');
        if (++inGroup == w) {
            out += charAt(alphabet, value);
            value = 0;
            inGroup = 0;
        }
    }
    return out;
}

std::string vectorToDisplay(const Vector& x, int n, std::string_view alphabet,
                            const DisplayOptions& options) {
    std::string text = bitsToDisplay(vectorToBits(x, n), alphabet);
    replaceControlCodes(text, options.showControlCodes);
    if (options.insertSeparators) insertSeparators(text, options.separator);
    return text;
}

std::string hexToDisplay(std::string_view hex, std::string_view alphabet) {
    return bitsToDisplay(hexToBits(hex), alphabet);
}

std::string displayToHex(std::string_view text, std::string_view alphabet) {
    std::string bits;
    for (char c : text) {
        if (!alphabet.empty() && c == alphabet[0])
            bits += '0';
        else if (alphabet.size() > 1 && c == alphabet[1])
            bits += '1';
    }
    // The left padding keeps the low bits right-aligned; 6 bits get 2 leading zeros.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        int v = 0;
        for (std::size_t k = i; k < i + 4; ++k) v = v * 2 + (bits[k] == '1');
        hex += "0123456789ABCDEF"[v];
    }
    return hex;
}

std::string decodePairs(const Vector& x, int n) {
    n = clampSize(n);
    const int m = pairWidth(n);
    std::string out;
    x.forEachSet(n, [&](int p) {
        // The first character is the quotient and the second the remainder; with m = 4, position 8
        // (p - 1 = 7) gives indices 1 and 3.
        out += charAt(kPairAlphabet, (p - 1) / m);
        out += charAt(kPairAlphabet, (p - 1) % m);
        out += ' ';
    });
    return out;
}

std::string decodeTriples(const Vector& x, int n) {
    n = clampSize(n);
    const int t = tripleWidth(n);
    std::string out;
    x.forEachSet(n, [&](int p) {
        // With t = 3, p - 1 = 14 gives the digits 1, 1, 2, most significant first.
        out += charAt(kTripleAlphabet, (p - 1) / (t * t));
        out += charAt(kTripleAlphabet, (p - 1) % (t * t) / t);
        out += charAt(kTripleAlphabet, (p - 1) % t);
        out += ' ';
    });
    return out;
}

std::string decodeFeatures(const Vector& x, int n, int features) {
    // A features value of 0 or below becomes 1, so the division and modulo never see 0.
    const int f = std::max(features, 1);
    std::string out;
    x.forEachSet(clampSize(n), [&](int p) {
        out += std::to_string((p - 1) / f) + "-" + std::to_string((p - 1) % f) + " ";
    });
    return out;
}

std::string listPositions(const Vector& x, int n) {
    std::string out;
    x.forEachSet(clampSize(n), [&out](int p) { out += std::to_string(p) + " "; });
    return out;
}

}  // namespace lumor
