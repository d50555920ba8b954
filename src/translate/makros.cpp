// Macro instructions: lines beginning with "&" that expand into chains, circles, counters and
// pair tables of ordinary machine lines, or into new variables only.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/texte.h"
#include "core/zahlen.h"
#include "translate/uebersetzer.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

// Removes the first occurrence of the option from the argument text; true when it was there.
bool takeOption(std::string& args, std::string_view option) {
    const std::size_t at = args.find(option);
    if (at == std::string::npos) return false;
    args.erase(at, option.size());
    return true;
}

// The reverse options of "&zfolge" and "&ifolge": 0 none, 1 " -r", 2 " -r0".
int takeReverse(std::string& args) {
    if (takeOption(args, " -r0")) return 2;
    return takeOption(args, " -r") ? 1 : 0;
}

struct Range {
    bool given = false;
    std::string text;
    int lo = 0, hi = 0;
};

// The position range " -p lo,hi" (or lo alone, hi then being n); removed from the argument text
// together with everything after it.
Range takeRange(std::string& args, int n) {
    Range r;
    const std::size_t at = args.find(" -p");
    if (at == std::string::npos) return r;
    r.given = true;
    const std::string rest = args.substr(at + 3);
    r.text = rest.substr(0, rest.find(' '));
    args.erase(at);
    const std::size_t comma = r.text.find(',');
    r.lo = static_cast<int>(leadingInteger(r.text.substr(0, comma)));
    r.hi =
        comma == std::string::npos ? n : static_cast<int>(leadingInteger(r.text.substr(comma + 1)));
    return r;
}

}  // namespace

bool Translator::expandMacro(std::string_view l, std::string_view scope, int lineNumber) {
    const std::string_view macro = macroWordOf(l);
    if (macro.empty()) return false;

    const std::size_t blank = l.find(' ');
    if (blank == std::string_view::npos && macro != "&rkreis") {
        reportError(scope, lineNumber, macro == "&afolge" ? 5 : 2);
        return true;
    }
    const std::string_view args =
        blank == std::string_view::npos ? l.substr(l.size()) : trim(l.substr(blank + 1));
    if (macro == "&afolge")
        chainMacro(args, scope, lineNumber);
    else if (macro == "&zfolge")
        numberSequenceMacro(args, scope, lineNumber);
    else if (macro == "&ifolge")
        indexedChainMacro(args, scope, lineNumber);
    else if (macro == "&zkreis")
        numberCircleMacro(args, scope, lineNumber);
    else if (macro == "&rkreis")
        directionCircleMacro(l, scope, lineNumber);
    else if (macro == "&ladevartab")
        loadVariablesMacro(args, lineNumber);
    else if (macro == "&zpaare")
        numberPairsMacro(args, scope, lineNumber);
    else
        incrementMacro(args, macro == "&inkl", scope, lineNumber);
    return true;
}

// Reads the count of a macro; reports 7 (no number) or 8 (not above 0) and gives 0 then.
int Translator::macroCount(std::string_view text, std::string_view scope, int lineNumber) {
    const auto count = wholeNumber(text);
    if (!count) {
        reportError(scope, lineNumber, 7);
        return 0;
    }
    if (*count <= 0) {
        reportError(scope, lineNumber, 8);
        return 0;
    }
    return static_cast<int>(std::min<long long>(*count, 1 << 30));
}

// "&afolge name, n": a chain of n fresh chain codes learnt one after the other into the
// long-term memory, its first code stored under the variable in the short-term memory.
void Translator::chainMacro(std::string_view argsIn, std::string_view scope, int lineNumber) {
    std::string args(argsIn);
    const std::size_t comma = args.find(',');
    if (comma == std::string::npos) {
        reportError(scope, lineNumber, 6);
        return;
    }
    const Range range = takeRange(args, n());
    const int count = macroCount(
        trim(std::string_view(args).substr(std::min(comma + 1, args.size()))), scope, lineNumber);
    if (!count) return;
    const std::string name(trim(std::string_view(args).substr(0, comma)));
    const Vector code = variables_.codeOf(prefixOf(scope) + name);
    if (code.none(n())) {
        reportError(scope, lineNumber, 9, name);
        return;
    }
    if (range.given && (range.lo < 1 || range.lo > n() || range.hi < 1 || range.hi > n())) {
        reportError(scope, lineNumber, 45, range.text);
        return;
    }
    if (range.given && count > std::abs(range.hi - range.lo) + 1) {
        reportError(scope, lineNumber, 44, range.text);
        return;
    }
    if (static_cast<long long>(chainCodes_.size()) + count > kTableCapacity) {
        reportProblem(scope, lineNumber,
                      "Mehr als 8192 Kettencodes: die Kette wird nicht angelegt");
        return;
    }
    auto chainCode = [&] {
        chainCodes_.push_back(range.given
                                  ? newCodeInRange(CodeClass::ChainCodes, range.lo, range.hi)
                                  : newCode(CodeClass::ChainCodes));
        return chainCodes_.back();
    };
    const Vector first = chainCode();
    Vector current = first;
    for (int i = 1; i < count; ++i) {
        const int j = appendMachineLine(commandCode("lerne"), current, Vector{});
        if (!j) return;
        program_.line(j).comment = name + ": " + std::to_string(i);
        current = chainCode();
        program_.line(j).param2 = current;
    }
    if (const int j = appendMachineLine(commandCode("merke"), code, first))
        program_.line(j).comment = "Kettenstart";
}

// Appends "merke" from each variable's code to the next one's.
void Translator::learnSequence(const std::vector<Vector>& codes) {
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        if (!appendMachineLine(commandCode("merke"), codes[i], codes[i + 1])) return;
}

std::string Translator::numberVariable(int number, std::string_view scope) const {
    return prefixOf(scope) + setup_.lists->numberWord(number);
}

// "&zfolge n": the number words 0..n-1 as variables, each learnt as the successor of the one
// before ("-r": n down to 1, "-r0": n-1 down to 0).
void Translator::numberSequenceMacro(std::string_view argsIn, std::string_view scope,
                                     int lineNumber) {
    std::string args(argsIn);
    const int reverse = takeReverse(args);
    const int count = macroCount(args, scope, lineNumber);
    if (!count) return;
    if (count > 1000) return reportError(scope, lineNumber, 25);
    if (onceNumberSequence_) return reportError(scope, lineNumber, 26);
    if (onceNumberCircle_) return reportError(scope, lineNumber, 42);
    onceNumberSequence_ = true;
    auto numberAt = [&](int i) {
        return reverse == 1 ? count - i : reverse == 2 ? count - i - 1 : i;
    };
    std::vector<Vector> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(createVariable(numberVariable(numberAt(i), scope)));
    learnSequence(codes);
}

// "&zkreis n": the number words 0..n-1 learnt as a circle, n-1 followed by 0 ("-r": reversed).
void Translator::numberCircleMacro(std::string_view argsIn, std::string_view scope,
                                   int lineNumber) {
    std::string args(argsIn);
    const bool reverse = takeOption(args, " -r");
    const int count = macroCount(args, scope, lineNumber);
    if (!count) return;
    if (count > 1000) return reportError(scope, lineNumber, 25);
    if (onceNumberCircle_) return reportError(scope, lineNumber, 27);
    if (onceNumberSequence_) return reportError(scope, lineNumber, 41);
    onceNumberCircle_ = true;
    std::vector<Vector> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(createVariable(numberVariable(reverse ? count - 1 - i : i, scope)));
    codes.push_back(codes.front());
    learnSequence(codes);
}

// "&rkreis": the eight direction words learnt as a circle ("-r": the other way round).
void Translator::directionCircleMacro(std::string_view line, std::string_view scope,
                                      int lineNumber) {
    if (onceDirectionCircle_) return reportError(scope, lineNumber, 28);
    onceDirectionCircle_ = true;
    const bool reverse = line.find("-r") != std::string_view::npos;
    std::vector<Vector> codes;
    for (int i = 0; i < 8; ++i) {
        const int word = (reverse && i > 0) ? 8 - i : i;
        codes.push_back(createVariable(prefixOf(scope) + setup_.lists->directionWord(word)));
    }
    codes.push_back(codes.front());
    learnSequence(codes);
}

// "&ifolge base, n": the variables base_1..base_n, each learnt as the successor of the one
// before, the last followed by nothing.
void Translator::indexedChainMacro(std::string_view argsIn, std::string_view scope,
                                   int lineNumber) {
    std::string args(argsIn);
    const int reverse = takeReverse(args);
    const Range range = takeRange(args, n());
    const std::size_t comma = args.find(',');
    const std::string base(trim(std::string_view(args).substr(0, comma)));
    const std::string countText =
        comma == std::string::npos ? std::string() : args.substr(comma + 1);
    const int count = macroCount(trim(countText), scope, lineNumber);
    if (!count) return;
    if (range.given && (range.lo < 1 || range.lo > n() || range.hi < 1 || range.hi > n()))
        return reportError(scope, lineNumber, 45, range.text);
    if (variables_.exists(prefixOf(scope) + base + "_1"))
        return reportError(scope, lineNumber, 30, base + "_");
    if (range.given && count > std::abs(range.hi - range.lo) + 1)
        return reportError(scope, lineNumber, 44, range.text);
    onceChain_ = true;
    std::vector<Vector> codes;
    for (int i = 0; i < count && !variables_.full(); ++i) {
        const int index = reverse == 1 ? count - i : reverse == 2 ? count - 1 - i : i + 1;
        const std::string name = prefixOf(scope) + base + "_" + std::to_string(index);
        if (range.given) {
            if (variables_.full()) break;
            codes.push_back(newCodeInRange(CodeClass::Variables, range.lo, range.hi));
            variables_.add(name, codes.back());
        } else {
            codes.push_back(createVariable(name));
        }
    }
    codes.push_back(Vector{});
    learnSequence(codes);
}

// "&inkk name" / "&inkl name": one step along a chain through the short-term or long-term
// memory: show the variable, recall its successor, store it back under the variable.
void Translator::incrementMacro(std::string_view args, bool longTerm, std::string_view scope,
                                int lineNumber) {
    const Vector code = variables_.codeOf(prefixOf(scope) + std::string(args));
    if (code.none(n())) return reportError(scope, lineNumber, 9);
    if (!appendMachineLine(commandCode("zeige"), code, Vector{})) return;
    if (!appendMachineLine(commandCode(longTerm ? "frageweiter" : "zeigeweiter"), Vector{},
                           Vector{}))
        return;
    appendMachineLine(commandCode("hole"), code, Vector{});
}

// "&zpaare n -ops": number symbols for arithmetic: "x~" and "~x" for every number word x below
// n, a symbol per operator, and every pair of number words joined by each operator.
void Translator::numberPairsMacro(std::string_view argsIn, std::string_view scope, int lineNumber) {
    std::string args(argsIn);
    std::string operators;
    if (const std::size_t at = args.find(" -"); at != std::string::npos) {
        operators = std::string(trim(std::string_view(args).substr(at + 2)));
        args.erase(at);
    }
    const int count = macroCount(args, scope, lineNumber);
    if (!count) return;
    if (count > 100) return reportError(scope, lineNumber, 25);
    const std::string prefix = prefixOf(scope);
    auto word = [&](int i) { return setup_.lists->numberWord(i); };
    auto create = [&](const std::string& name) {
        if (!variables_.full())
            createVariable(prefix + name);
        else
            reportProblem(scope, lineNumber,
                          "Mehr als 8192 Variablen: weitere werden nicht angelegt");
    };
    for (int i = 0; i < count; ++i) {
        create(word(i) + "~");
        create("~" + word(i));
    }
    for (char op : operators) {
        switch (op) {
            case '+':
                create("~add~");
                break;
            case '-':
                create("~sub~");
                break;
            case '*':
                create("~mult~");
                break;
            case '/':
                create("~div~");
                break;
            default:
                create(std::string("~") + op + "~");
                break;
        }
    }
    for (int i = 0; i < count && !variables_.full(); ++i)
        for (int j = 0; j < count && !variables_.full(); ++j) {
            if (operators.empty()) create(word(i) + word(j));
            for (char op : operators) create(word(i) + op + word(j));
        }
}

// "&ladevartab name": loads the variable codes a run saved with "speicheredaten"; the variables
// that existed before get new codes that avoid the loaded ones.
void Translator::loadVariablesMacro(std::string_view args, int lineNumber) {
    std::string name(args);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    else if (!name.empty() && name.front() == '"')
        name.erase(0, 1);
    const std::string path =
        setup_.programFolder + "programme/" + name + ".var" + std::to_string(n());
    const auto bytes = setup_.readFile(path);
    if (!bytes) return reportError({}, lineNumber, 47, name);

    const std::string_view text = *bytes;
    std::size_t pos = text.find('\n');
    std::string_view firstLine = text.substr(0, pos);
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
    const auto count = wholeNumber(firstLine);
    if (!count) {
        abortMessage_ = "'" + std::string(trim(firstLine)) +
                        "' ist kein g\xFC"
                        "ltiger ganzzahliger Wert.";
        throw Aborted{};
    }
    pos = pos == std::string_view::npos ? text.size() : pos + 1;

    const int before = variables_.count();
    for (long long v = 0; v < *count && pos < text.size(); ++v) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view varName = text.substr(pos, end - pos);
        if (!varName.empty() && varName.back() == '\r') varName.remove_suffix(1);
        pos = std::min(end + 1, text.size());
        Vector code;
        for (int p = 1; p <= n() && pos < text.size(); ++p, ++pos)
            if (text[pos] == '1') code.set(p);
        const bool callVariable = varName.find(
                                      "\xBB"
                                      "aufrufmaske\xAB") != std::string_view::npos ||
                                  varName.find(
                                      "\xBB"
                                      "aufrufnummer\xAB") != std::string_view::npos;
        if (callVariable) continue;
        if (variables_.full()) {
            reportProblem({}, lineNumber, "Mehr als 8192 Variablen: weitere werden nicht angelegt");
            break;
        }
        variables_.add(std::string(varName), code);
    }
    // The earlier variables step aside: new codes that avoid every loaded one.
    setup_.codes->reset(CodeClass::Variables);
    for (int i = before + 1; i <= variables_.count(); ++i)
        setup_.codes->markUsed(CodeClass::Variables, variables_.at(i).code);
    for (int i = 1; i <= before; ++i) variables_.at(i).code = Vector{};
    for (int i = 1; i <= before; ++i) variables_.at(i).code = newCode(CodeClass::Variables);
}

}  // namespace lumor
