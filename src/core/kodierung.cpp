#include "core/kodierung.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

int clampSize(int n) {
    return std::clamp(n, 0, kMaxSize);
}

// Sets p when it lies in 1..n; anything else is dropped.
void setInside(Vector& v, long long p, int n) {
    if (p >= 1 && p <= n) v.set(static_cast<int>(p));
}

void resetInside(Vector& v, long long p, int n) {
    if (p >= 1 && p <= n) v.reset(static_cast<int>(p));
}

// The largest w with w^power <= n.
int integerRoot(int n, int power) {
    auto raised = [power](long long w) { return power == 2 ? w * w : w * w * w; };
    long long w = std::llround(std::pow(std::max(n, 0), 1.0 / power));
    while (w > 0 && raised(w) > n) --w;
    while (raised(w + 1) <= n) ++w;
    return static_cast<int>(w);
}

// 1-based index of every byte within the first `usable` characters of the alphabet, 0 elsewhere.
using IndexTable = std::array<int, 256>;

IndexTable indexTable(std::string_view alphabet, int usable) {
    IndexTable table{};
    const auto limit = std::min(alphabet.size(), static_cast<std::size_t>(std::max(usable, 0)));
    for (std::size_t i = limit; i-- > 0;)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i) + 1;
    return table;
}

// The n-gram codes: every run of `order` neighbouring characters of "#" + text + "#" (ASCII
// letters upper-cased) sets one position, its 1-based indices among the first `width` characters
// of the alphabet read as the digits of a number in base `width` (index 1 is digit 0).
struct GramCode {
    int order;
    int width;
    std::string_view alphabet;
};

// Sets the grams of one text, shifted by `offset`; a character outside the usable alphabet takes
// the index `outside`.
void setGrams(Vector& v, int n, const GramCode& code, std::string_view text, int outside,
              long long offset) {
    const IndexTable table = indexTable(code.alphabet, code.width);
    const std::string framed = "#" + upperAscii(text) + "#";
    const auto order = static_cast<std::size_t>(code.order);
    for (std::size_t start = 0; start + order <= framed.size(); ++start) {
        long long p = 0;
        for (std::size_t k = 0; k < order; ++k) {
            const int i = table[static_cast<unsigned char>(framed[start + k])];
            p = p * code.width + (i != 0 ? i : outside) - 1;
        }
        setInside(v, offset + p + 1, n);
    }
}

Vector gramsOfOne(int n, const GramCode& code, std::string_view text) {
    Vector v;
    setGrams(v, clampSize(n), code, text, code.width, 0);
    return v;
}

// The second text lies above the whole range of the first, width^order positions; its characters
// outside the usable alphabet take the index `outside2`.
Vector gramsOfTwo(int n, const GramCode& code, std::string_view text1, std::string_view text2,
                  int outside2) {
    long long range = 1;
    for (int k = 0; k < code.order; ++k) range *= code.width;
    Vector v;
    setGrams(v, clampSize(n), code, text1, code.width, 0);
    setGrams(v, clampSize(n), code, text2, outside2, range);
    return v;
}

// Bits of the segment pattern after its marker: "1" gives 1, any other digit 0.
std::string patternBits(char marker, std::string_view digits) {
    if (marker == '$') return hexToBits(digits);
    std::string bits(digits);
    for (char& c : bits) c = c == '1' ? '1' : '0';
    return bits;
}

std::string withoutBlanks(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    return s;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 1-based position of the first character failing the test, 0 when all pass.
template <class Test>
int firstFailing(std::string_view text, Test ok) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!ok(text[i])) return static_cast<int>(i) + 1;
    return 0;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The count of a segment when it is wholly decimal digits, saturated far above any matrix size.
std::optional<long long> segmentCount(std::string_view text) {
    if (text.empty() || firstFailing(text, isDecimalDigit) != 0) return std::nullopt;
    long long value = 0;
    for (char c : text) value = std::min(value * 10 + (c - '0'), 1LL << 40);
    return value;
}

// One segment split into its trimmed count and its pattern with blanks removed.
struct Segment {
    std::string_view count;
    std::optional<std::string> pattern;  // nothing when the segment has no comma
};

Segment splitSegment(std::string_view segment) {
    const std::size_t comma = segment.find(',');
    if (comma == std::string_view::npos) return {trim(segment), std::nullopt};
    return {trim(segment.substr(0, comma)), withoutBlanks(segment.substr(comma + 1))};
}

int checkSegment(int n, std::string_view text) {
    const Segment s = splitSegment(text);
    if (s.count.empty()) return -1;
    if (const int k = firstFailing(s.count, isDecimalDigit)) return -5 - k;
    if (!s.pattern || s.pattern->empty()) return -2;
    const char marker = s.pattern->front();
    if (marker != '*' && marker != '$') return -4;
    const std::string_view digits = std::string_view(*s.pattern).substr(1);
    if (digits.empty()) return -2;
    const int bad = marker == '*'
                        ? firstFailing(digits, [](char c) { return c == '0' || c == '1'; })
                        : firstFailing(digits, isHexDigit);
    if (bad != 0) return bad;
    const long long bitsPerDigit = marker == '$' ? 4 : 1;
    if (*segmentCount(s.count) * bitsPerDigit * static_cast<long long>(digits.size()) > n)
        return -3;
    return 0;
}

}  // namespace

int pairWidth(int n) {
    return integerRoot(clampSize(n), 2);
}

int pairWidthOfTwo(int n) {
    return integerRoot(clampSize(n) / 2, 2);
}

int tripleWidth(int n) {
    return integerRoot(clampSize(n), 3);
}

int tripleWidthOfTwo(int n) {
    return integerRoot(clampSize(n) / 2, 3);
}

int displayWidth(std::string_view alphabet) {
    if (alphabet.size() < 2) return 0;
    return static_cast<int>(roundHalfEven(std::log2(static_cast<double>(alphabet.size()))));
}

std::string hexToBits(std::string_view hex) {
    std::string bits;
    bits.reserve(hex.size() * 4);
    for (char c : hex) {
        if (!isHexDigit(c)) continue;
        const int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
    }
    return bits;
}

Vector encodeBitPattern(int n, std::string_view bits) {
    n = clampSize(n);
    Vector v;
    const int used = static_cast<int>(std::min(bits.size(), static_cast<std::size_t>(n)));
    const int first = n - used + 1;  // position of bits[0]
    for (int i = 0; i < used; ++i)
        if (bits[static_cast<std::size_t>(i)] != '0') v.set(first + i);
    return v;
}

Vector encodeHex(int n, std::string_view hex) {
    return encodeBitPattern(n, hexToBits(hex));
}

Vector encodeDisplayText(int n, std::string_view alphabet, std::string_view text) {
    const int width = displayWidth(alphabet);
    const IndexTable table = indexTable(alphabet, static_cast<int>(alphabet.size()));
    std::string bits;
    for (char c : text) {
        const int i = table[static_cast<unsigned char>(c)];
        if (i == 0) continue;
        for (int b = width - 1; b >= 0; --b) bits += ((i - 1) >> b) & 1 ? '1' : '0';
    }
    return encodeBitPattern(n, bits);
}

Vector encodePairs(int n, std::string_view text) {
    return gramsOfOne(n, {2, pairWidth(n), kPairAlphabet}, text);
}

Vector encodePairsOfTwo(int n, std::string_view text1, std::string_view text2) {
    const int m2 = pairWidthOfTwo(n);
    return gramsOfTwo(n, {2, m2, kPairAlphabet}, text1, text2, m2 - 1);
}

Vector encodeTriples(int n, std::string_view text) {
    return gramsOfOne(n, {3, tripleWidth(n), kTripleAlphabet}, text);
}

Vector encodeTriplesOfTwo(int n, std::string_view text1, std::string_view text2) {
    const int t2 = tripleWidthOfTwo(n);
    return gramsOfTwo(n, {3, t2, kTripleAlphabet}, text1, text2, t2);
}

Vector encodePositions(int n, int features, std::string_view list) {
    n = clampSize(n);
    Vector v;
    for (const std::string& item : split(list, ',')) {
        const std::size_t dash = item.find('-');
        long long p = 0;
        bool wellFormed = false;
        if (dash == std::string::npos) {
            p = leadingInteger(item);
            wellFormed = wholeNumber(item).has_value();
        } else {
            const std::string_view text(item);
            const std::string_view a = text.substr(0, dash);
            const std::string_view b = text.substr(dash + 1);
            p = leadingInteger(a) * features + leadingInteger(b) + 1;
            wellFormed = wholeNumber(a).has_value() && wholeNumber(b).has_value();
        }
        wellFormed ? setInside(v, p, n) : resetInside(v, p, n);
    }
    return v;
}

Vector encodeRandomBits(int n, std::string_view count, Random& random) {
    n = clampSize(n);
    Vector v;
    const std::optional<long long> c = wholeNumber(count);
    if (!c || *c <= 0 || n < 1) return v;
    // Once every position is set, further draws change nothing.
    int distinct = 0;
    for (long long k = 0; k < *c && distinct < n; ++k) {
        const int p = random.uniform(1, n);
        if (!v.test(p)) {
            v.set(p);
            ++distinct;
        }
    }
    return v;
}

Vector encodeSegments(int n, std::string_view list) {
    n = clampSize(n);
    Vector v;
    long long next = 1;  // position the next bit goes to
    for (const std::string& text : split(list, ';')) {
        const Segment s = splitSegment(text);
        if (!s.pattern || s.pattern->empty()) continue;
        const char marker = s.pattern->front();
        if (marker != '*' && marker != '$') continue;
        const std::string bits = patternBits(marker, std::string_view(*s.pattern).substr(1));
        const long long count = segmentCount(s.count).value_or(0);
        if (bits.empty()) continue;
        for (long long k = 0; k < count && next <= n; ++k)
            for (std::size_t i = 0; i < bits.size() && next <= n; ++i, ++next)
                if (bits[i] == '1') v.set(static_cast<int>(next));
    }
    return v;
}

int checkSegments(int n, std::string_view list) {
    for (const std::string& segment : split(list, ';'))
        if (const int r = checkSegment(clampSize(n), segment)) return r;
    return 0;
}

int checkHex(int n, std::string_view hex) {
    const std::string_view t = trim(hex);
    if (t.empty()) return -1;
    if (t.size() > static_cast<std::size_t>(clampSize(n) / 4)) return -2;
    return firstFailing(t, isHexDigit);
}

int checkBits(int n, std::string_view bits) {
    const std::string_view t = trim(bits);
    if (t.empty()) return -1;
    if (t.size() > static_cast<std::size_t>(clampSize(n))) return -2;
    return firstFailing(t, [](char c) { return c == '0' || c == '1'; });
}

}  // namespace lumor
