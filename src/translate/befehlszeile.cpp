// Command lines, operands, declarations and labels: the translation of single lines.
#include <cmath>

#include "core/kodierung.h"
#include "core/texte.h"
#include "core/zahlen.h"
#include "translate/textkonstanten.h"
#include "translate/uebersetzer.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

// The text after the marker, trimmed, with one closing marker removed.
std::string_view markedRest(std::string_view text, char closing) {
    // Callers pass text whose first character is the marker, so dropping one character removes it.
    // Trimming happens before the closing marker is removed, so with closing '#' the text "# ab #"
    // gives "ab ", and a blank in front of the closing marker stays.
    std::string_view rest = trim(text.substr(1));
    // A zero closing character removes nothing. Only one closing marker is removed, so "%5%%" with
    // '%' gives "5%".
    if (closing && !rest.empty() && rest.back() == closing) rest.remove_suffix(1);
    return rest;
}

}  // namespace

// Qualified names are built as "scope.name", so an empty scope leaves top-level names bare. For
// example, scope "sub" turns "x" into "sub.x".
std::string Translator::prefixOf(std::string_view scope) {
    return scope.empty() ? std::string() : std::string(scope) + ".";
}

// indexOf returns 0 for an unknown word, so table indices start at 1, and an unknown command
// yields an empty Vector.
Vector Translator::commandCode(std::string_view word) const {
    const int index = setup_.commands->indexOf(word);
    return index ? setup_.commands->at(index).code : Vector{};
}

// The form is 0 for a word alone, 1 for a word with one operand, and 2 for two operands split at
// the first unquoted '='. Only a space separates the word; with no space the whole trimmed line is
// the word.
SplitLine Translator::splitCommandLine(std::string_view line) const {
    SplitLine split;
    const std::string_view l = trim(line);
    const std::size_t blank = l.find(' ');
    if (blank == std::string_view::npos) {
        split.word = lowerAscii(l);
    } else {
        split.word = lowerAscii(trim(l.substr(0, blank)));
        bool quoted = false;
        std::size_t equals = std::string_view::npos;
        // Each character for which togglesQuote holds flips the quoted state, so an '=' inside
        // quoted text stays part of the operand. For example, merke a = "x=y" gives text1 "a" and
        // text2 "x=y" with its quotes.
        for (std::size_t i = blank; i < l.size(); ++i) {
            if (togglesQuote(l[i]))
                quoted = !quoted;
            else if (l[i] == '=' && !quoted) {
                equals = i;
                break;
            }
        }
        if (equals == std::string_view::npos) {
            split.form = 1;
            split.text1 = trim(l.substr(blank + 1));
        } else {
            split.form = 2;
            split.text1 = trim(l.substr(blank + 1, equals - blank - 1));
            split.text2 = trim(l.substr(equals + 1));
        }
    }
    // The command index is 0 when the word is not in the table, and translateCommandLine reports
    // that as error 1.
    split.command = setup_.commands->indexOf(split.word);
    return split;
}

void Translator::translateCommandLine(std::string_view line, std::string_view scope,
                                      int lineNumber) {
    const SplitLine s = splitCommandLine(line);
    // The whole trimmed line is passed with error 1, not only the word.
    if (s.command == 0) {
        reportError(scope, lineNumber, 1, trim(line));
        return;
    }
    const CommandEntry& e = setup_.commands->at(s.command);
    const bool one = e.kinds1 != 0;
    const bool two = e.kinds2 != 0;
    int error = 0;
    // The checks run in this order. A missing first operand gives 2 and a missing second gives 3.
    // Two operands for a command that lacks either kind give 4, and an empty side of '=' gives 2
    // or 3. One operand for a command with no operand kinds passes here, and parseOperand then
    // reports it because nothing is allowed.
    if (s.form == 0 && one)
        error = 2;
    else if (s.form == 1 && two)
        error = 3;
    else if (s.form == 2 && !(one && two))
        error = 4;
    else if (s.form == 2 && s.text1.empty())
        error = 2;
    else if (s.form == 2 && s.text2.empty())
        error = 3;
    if (error) {
        reportError(scope, lineNumber, error);
        return;
    }
    // The line is made first; an operand error leaves it in the table with what parsing gave.
    const int j = appendMachineLine(e.code, Vector{}, Vector{});
    // A zero index means no line was appended, so there is nothing to fill in.
    if (j == 0) return;
    // Each operand is parsed against its own kind mask. Errors in the first operand do not stop
    // the second.
    if (s.form >= 1) program_.line(j).param1 = parseOperand(s.text1, scope, lineNumber, e.kinds1);
    if (s.form == 2) program_.line(j).param2 = parseOperand(s.text2, scope, lineNumber, e.kinds2);
}

// The first character selects the operand kind. needs reports the given error number when that
// kind is not in the allowed mask. The hex, bit and segment branches return their encoded code
// even after reporting a check error.
Vector Translator::parseOperand(std::string_view text, std::string_view scope, int lineNumber,
                                ParamKinds allowed) {
    const std::string_view alphabet = setup_.params->displayAlphabet;
    // Empty text gives the marker '\0', which falls through to the bare-word handling.
    const char marker = text.empty() ? '\0' : text.front();
    auto needs = [&](ParamKinds kind, int error) {
        if (allowed & kind) return true;
        reportError(scope, lineNumber, error);
        return false;
    };
    // Names in operands are matched in lower case, as declarations store them.
    auto variable = [&](std::string_view name) {
        // A leading '.' skips the scope prefix to reach a top-level variable. For example, in
        // scope "sub", ".x" looks up "x" while "x" looks up "sub.x". Error 9 names the bare name.
        const bool topLevel = !name.empty() && name.front() == '.';
        const std::string bare = lowerAscii(topLevel ? name.substr(1) : name);
        const std::string qualified = topLevel ? bare : prefixOf(scope) + bare;
        if (!variables_.exists(qualified)) {
            reportError(scope, lineNumber, 9, bare);
            return Vector{};
        }
        return variables_.codeOf(qualified);
    };

    switch (marker) {
        case '@': {
            if (!needs(kKindAtVariable, 12)) return {};
            const std::string_view name = trim(text.substr(1));
            if (name.empty()) {
                reportError(scope, lineNumber, 18);
                return {};
            }
            return variable(name);
        }
        case '$': {
            if (!needs(kKindConstant, 13)) return {};
            const std::string_view digits = markedRest(text, 0);
            // The code is encoded before the check, so an invalid constant still yields a value. A
            // negative check selects a fixed message, and a positive one is passed along as text.
            const Vector code = encodeHex(n(), digits);
            const int check = checkHex(n(), digits);
            if (check == -1)
                reportError(scope, lineNumber, 10);
            else if (check == -2)
                reportError(scope, lineNumber, 22);
            else if (check > 0)
                reportError(scope, lineNumber, 11, std::to_string(check));
            return code;
        }
        case '*': {
            if (!needs(kKindConstant, 13)) return {};
            const std::string_view digits = markedRest(text, 0);
            const Vector code = encodeBitPattern(n(), digits);
            const int check = checkBits(n(), digits);
            if (check == -1)
                reportError(scope, lineNumber, 15);
            else if (check == -2)
                reportError(scope, lineNumber, 23);
            else if (check > 0)
                reportError(scope, lineNumber, 16, std::to_string(check));
            return code;
        }
        case '"': {
            if (!needs(kKindConstant, 13)) return {};
            std::string_view rest = text.substr(1);
            while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
            if (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
            const std::string formatted = formatTextConstant(rest, n(), alphabet);
            if (formatted.empty()) {
                reportError(scope, lineNumber, 17);
                return {};
            }
            // The limit is the number of characters that fit in n bits at log2(alphabet size) bits
            // each, rounded half to even. For example, 64 symbols give 6 bits, and n = 256 gives
            // 42.67, so the limit is 43. An alphabet of 0 or 1 symbols gives no positive bit
            // count, so the limit falls back to n. Exceeding it reports 24 but still encodes.
            const double bitsPerChar = std::log2(static_cast<double>(alphabet.size()));
            const long long limit = bitsPerChar > 0 ? roundHalfEven(n() / bitsPerChar) : n();
            if (static_cast<long long>(formatted.size()) > limit)
                reportError(scope, lineNumber, 24);
            return encodeDisplayText(n(), alphabet, formatted);
        }
        case '#':
        case kSectionSign: {
            if (!needs(kKindConstant, 13)) return {};
            const std::string formatted =
                formatTextConstant(markedRest(text, marker), n(), alphabet);
            if (formatted.empty()) {
                reportError(scope, lineNumber, 17);
                return {};
            }
            // The two-character separator backslash-hyphen splits the text into two halves, and
            // the +2 skips it. '#' encodes pairs and the section sign encodes triples.
            const std::size_t pair = formatted.find("\\-");
            const bool triples = marker == kSectionSign;
            if (pair == std::string::npos)
                return triples ? encodeTriples(n(), formatted) : encodePairs(n(), formatted);
            const std::string_view all = formatted;
            const std::string_view first = trim(all.substr(0, pair));
            const std::string_view second = trim(all.substr(pair + 2));
            return triples ? encodeTriplesOfTwo(n(), first, second)
                           : encodePairsOfTwo(n(), first, second);
        }
        case '!': {
            if (!needs(kKindConstant, 13)) return {};
            // The list must be non-empty once the trailing '!' is removed. It is encoded against
            // the feature table from the setup.
            const std::string_view list = markedRest(text, '!');
            if (list.empty()) {
                reportError(scope, lineNumber, 17);
                return {};
            }
            return encodePositions(n(), setup_.params->features, list);
        }
        case '%': {
            if (!needs(kKindConstant, 13)) return {};
            const std::string_view count = markedRest(text, '%');
            if (count.empty()) {
                reportError(scope, lineNumber, 48);
                return {};
            }
            // The count text goes to encodeRandomBits unchecked here, together with the setup's
            // shared random source.
            return encodeRandomBits(n(), count, *setup_.random);
        }
        case '&': {
            if (!needs(kKindConstant, 13)) return {};
            const std::string_view list = markedRest(text, 0);
            const Vector code = encodeSegments(n(), list);
            // Positive results report 37 with the number, and -1 to -4 map to 36, 35, 39 and 40.
            // Anything at or below -5 reports 38 with -5 - r, so r = -7 reports "2".
            const int r = checkSegments(n(), list);
            if (r > 0)
                reportError(scope, lineNumber, 37, std::to_string(r));
            else if (r == -1)
                reportError(scope, lineNumber, 36);
            else if (r == -2)
                reportError(scope, lineNumber, 35);
            else if (r == -3)
                reportError(scope, lineNumber, 39);
            else if (r == -4)
                reportError(scope, lineNumber, 40);
            else if (r <= -5)
                reportError(scope, lineNumber, 38, std::to_string(-5 - r));
            return code;
        }
        default:
            break;
    }
    // A bare word: a variable where variables are allowed, else a label, whose address the link
    // pass puts in.
    if (allowed & kKindVariable) return text.empty() ? Vector{} : variable(text);
    if (allowed & kKindLabel) {
        const std::string name = lowerAscii(text);
        // The label must already be in labels_ under its scope-qualified name when the operand is
        // parsed. No leading '.' is handled for labels.
        if (!text.empty() && !labels_.exists(prefixOf(scope) + name))
            reportError(scope, lineNumber, 19, name);
        return {};
    }
    // A bare word where neither variables nor labels are allowed reports 14.
    reportError(scope, lineNumber, 14);
    return {};
}

void Translator::declareVariable(const std::string& name, std::string_view scope, int lineNumber) {
    const std::string qualified = prefixOf(scope) + name;
    // A repeated name is silent in a scope that has parameters, so "par a, a" declares a once
    // without error 30. Elsewhere the repeat reports 30.
    if (variables_.exists(qualified)) {
        if (scope.empty() || !parameters_.hasParameters(scope))
            reportError(scope, lineNumber, 30, name);
        return;
    }
    if (variables_.full()) {
        reportProblem(scope, lineNumber, "Mehr als 8192 Variablen: weitere werden nicht angelegt");
        return;
    }
    // New variables start with an empty code.
    variables_.add(qualified, Vector{});
}

void Translator::declareLine(std::string_view line, std::string_view scope, int lineNumber) {
    // The whole line is lower-cased first, so declared names are stored in lower case. For
    // example, "var a, b[3]" declares a, b_1, b_2 and b_3, and a count of 0 or less declares
    // nothing.
    const std::string l = lowerAscii(trim(line));
    if (startsWith(l, "var ")) {
        for (const std::string& raw : split(trim(std::string_view(l).substr(4)), ',')) {
            const std::string_view item = trim(raw);
            if (item.empty()) continue;
            const std::size_t open = item.find('[');
            if (open == std::string_view::npos) {
                declareVariable(std::string(item), scope, lineNumber);
                continue;
            }
            const std::size_t close = item.find(']', open);
            if (close == std::string_view::npos) {
                // A '[' without a later ']' reports 21 and skips only that item.
                reportError(scope, lineNumber, 21);
                continue;
            }
            const std::string base(trim(item.substr(0, open)));
            const long long count = leadingInteger(item.substr(open + 1, close - open - 1));
            for (long long i = 1; i <= count && !variables_.full(); ++i)
                declareVariable(base + "_" + std::to_string(i), scope, lineNumber);
            if (count > 0 && variables_.full())
                declareVariable(base + "_" + std::to_string(count), scope, lineNumber);
        }
    } else if (startsWith(l, "par ")) {
        const std::string_view list = trim(std::string_view(l).substr(4));
        const std::vector<std::string> items = split(list, ',');
        // Outside a subroutine, or for a scope not in the subroutine table, "par" only declares
        // variables.
        const int sub = scope.empty() ? 0 : subroutines_.indexOf(scope);
        if (sub) {
            SubroutineEntry& s = subroutines_.at(sub);
            s.parameters = list;
            s.parameterCount = static_cast<int>(items.size());
            s.starredCount = 0;
            // Every item beginning with '*' counts as starred, and the star is removed from the
            // name below.
            for (const std::string& item : items)
                if (!trim(item).empty() && trim(item).front() == '*') ++s.starredCount;
        }
        for (const std::string& raw : items) {
            std::string_view item = trim(raw);
            const bool starred = !item.empty() && item.front() == '*';
            if (starred) item = trim(item.substr(1));
            if (item.empty()) continue;
            const std::string name(item);
            // The parameter entry is added before the variable is declared. Because of that,
            // hasParameters holds for this scope when a repeated name reaches declareVariable.
            if (sub && !parameters_.exists(scope, name) && !parameters_.full())
                parameters_.entries.push_back({std::string(scope), name, starred});
            declareVariable(name, scope, lineNumber);
        }
    }
}

void Translator::labelLine(std::string_view line, std::string_view scope, int lineNumber) {
    const std::string l = lowerAscii(trim(line));
    // Only lines starting with "markiere " declare a label; any other line is ignored here. The
    // name is everything after the nine-character keyword, trimmed and lower-cased.
    if (!startsWith(l, "markiere ")) return;
    const std::string name(trim(std::string_view(l).substr(9)));
    const std::string qualified = prefixOf(scope) + name;
    // Labels are qualified by scope, so the same name may appear once in each subroutine. A repeat
    // within one scope reports 31.
    if (labels_.exists(qualified)) {
        reportError(scope, lineNumber, 31, name);
        return;
    }
    if (labels_.full()) {
        reportProblem(scope, lineNumber,
                      "Mehr als 8192 Sprungmarken: weitere werden nicht angelegt");
        return;
    }
    labels_.entries.push_back({qualified, -1});
}

}  // namespace lumor
