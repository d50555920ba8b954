// The translation driver: include expansion, the passes, the link pass and the program's end.
#include <algorithm>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"
#include "translate/uebersetzer.h"
#include "translate/zeilenarten.h"

namespace lumor {

// Without a reader in the setup, the default reads the file from disk and turns a failed read into
// nullopt. Every later call can then use setup_.readFile without checking it first.
Translator::Translator(TranslationSetup setup) : setup_(std::move(setup)) {
    if (!setup_.readFile) {
        setup_.readFile = [](const std::string& name) -> std::optional<std::string> {
            auto file = readTextFile(name);
            if (!file) return std::nullopt;
            return std::move(file->bytes);
        };
    }
}

// Records a numbered error unless the list is full. A trailing dot is stripped from the scope, so
// "name." and "name" give the same subroutine. With an empty scope the message goes to the main
// panel. Otherwise the subroutine panel gets the message, the error file becomes folder + name +
// ".txt", and the main panel only names the subroutine.
void Translator::reportError(std::string_view scope, int line, int number,
                             std::string_view detail) {
    if (errorListFull()) return;
    std::string bare(scope);
    if (!bare.empty() && bare.back() == '.') bare.pop_back();
    const std::string message =
        formatErrorMessage(*setup_.lists, setup_.language, line, number, detail);
    if (bare.empty()) {
        mainPanel_ = message;
    } else {
        subroutinePanel_ = message;
        subroutineErrorFile_ = setup_.programFileFolder + bare + ".txt";
        mainPanel_ = " +++ Fehler im Unterprogramm '" + bare + "'";
    }
    // The last two fields hold the file and its line, which locate fills in right after.
    errors_.push_back({bare, line, number, std::string(detail), message, {}, 0});
    locate(errors_.back(), bare);
}

void Translator::locate(ErrorReport& error, std::string_view lineScope) const {
    std::string_view bare = lineScope;
    if (!bare.empty() && bare.back() == '.') bare.remove_suffix(1);
    error.file.clear();
    error.fileLine = error.line;
    if (!bare.empty()) {
        error.file = std::string(bare) + ".txt";
    } else if (includesExpanded_ && error.line >= 0 &&
               static_cast<std::size_t>(error.line) < origins_.size()) {
        const TextOrigin& o = origins_[static_cast<std::size_t>(error.line)];
        error.fileLine = o.fileLine < 0 ? o.editorLine : o.fileLine;
        // A non-negative fileLine only occurs for editor lines that expandIncludes entered in
        // includeNames_, so at() finds the key.
        if (o.fileLine >= 0) error.file = includeNames_.at(o.editorLine);
    }
}

// Returns the stored message when locate changed nothing. Numbered errors are formatted again with
// the file line. Unnumbered problems borrow the line prefix of message 2 up to ": " and append
// their own text. The file name then goes before the first colon, so " +++ Zeile 7: x" in "a.txt"
// becomes " +++ Zeile 7 in 'a.txt': x".
std::string locatedMessage(const ErrorReport& e, const LanguageLists& lists, Language language) {
    if (e.file.empty() && e.fileLine == e.line) return e.message;
    std::string message;
    if (e.number > 0) {
        message = formatErrorMessage(lists, language, e.fileLine, e.number, e.detail);
    } else {
        const std::string lineText = formatErrorMessage(lists, language, e.fileLine, 2, "");
        const std::size_t colon = lineText.find(": ");
        if (colon == std::string::npos) return e.message;
        message = lineText.substr(0, colon + 2) + e.detail;
    }
    const std::size_t colon = message.find(": ");
    if (!e.file.empty() && colon != std::string::npos)
        message.insert(colon, " in '" + e.file + "'");
    return message;
}

// The error list is bounded like the tables: a program with more errors gets one note in their
// place, which the main panel keeps showing, and further errors are passed over unformatted.
bool Translator::errorListFull() {
    if (errors_.size() < kTableCapacity) return false;
    // The note is pushed only when the size equals the capacity. That makes the size one larger,
    // so every later call just returns true. The note's line and file line are -1.
    if (errors_.size() == kTableCapacity) {
        const std::string text = "Mehr als 8192 Fehler: weitere werden nicht gemeldet";
        mainPanel_ = " +++ " + text;
        errors_.push_back({{}, -1, 0, text, mainPanel_, {}, -1});
    }
    return true;
}

// Records an unnumbered problem, number 0, with its text as the detail. The same text is reported
// only once, whatever line or scope it comes from. The message is the line prefix of message 2
// followed by the text, or " +++ " plus the text when that prefix has no colon.
void Translator::reportProblem(std::string_view scope, int line, std::string_view text) {
    if (errorListFull()) return;
    for (const ErrorReport& e : errors_)
        if (e.number == 0 && e.detail == text) return;  // each problem once per translation
    const std::string lineText = formatErrorMessage(*setup_.lists, setup_.language, line, 2, "");
    // The line part of a numbered message (" +++ Zeile n: ") followed by our own text.
    const std::size_t colon = lineText.find(": ");
    const std::string message =
        (colon == std::string::npos ? std::string(" +++ ") : lineText.substr(0, colon + 2)) +
        std::string(text);
    std::string bare(scope);
    if (bare.empty())
        mainPanel_ = message;
    else {
        subroutinePanel_ = message;
        subroutineErrorFile_ = setup_.programFileFolder + bare + ".txt";
        mainPanel_ = " +++ Fehler im Unterprogramm '" + bare + "'";
    }
    errors_.push_back({bare, line, 0, std::string(text), message, {}, 0});
    locate(errors_.back(), bare);
}

// A failed allocation reports error 20 on no line and returns an empty Vector, so translation goes
// on with an empty code.
Vector Translator::newCode(CodeClass cls) {
    if (auto code = setup_.codes->allocate(cls, n(), density())) return *code;
    reportError({}, -1, 20);
    return {};
}

// Same as newCode, but the code is drawn only from the range first..last.
Vector Translator::newCodeInRange(CodeClass cls, int first, int last) {
    if (auto code = setup_.codes->allocateInRange(cls, n(), density(), first, last)) return *code;
    reportError({}, -1, 20);
    return {};
}

// When the table is full, the problem is reported and no code is drawn. A code drawn from another
// class is also marked used among variable codes, so later variable draws do not repeat it.
Vector Translator::createVariable(const std::string& name, CodeClass cls) {
    if (variables_.full()) {
        reportProblem({}, -1, "Mehr als 8192 Variablen: weitere werden nicht angelegt");
        return {};
    }
    const Vector code = newCode(cls);
    variables_.add(name, code);
    if (cls != CodeClass::Variables) setup_.codes->markUsed(CodeClass::Variables, code);
    return code;
}

// Returns the new line's index, or 0 when the program is full. Callers treat 0 as the point to
// stop the current expansion. Each line draws a fresh line address for its next.
int Translator::appendMachineLine(const Vector& command, const Vector& param1,
                                  const Vector& param2) {
    if (program_.full()) {
        reportProblem({}, -1, "Mehr als 8192 Maschinenzeilen: das Programm ist zu lang");
        return 0;
    }
    const Vector next = newCode(CodeClass::LineAddresses);
    return program_.append(command, param1, param2, next);
}

// Empties every table and resets four code classes before anything is drawn again.
void Translator::reset() {
    variables_.clear();
    parameters_.entries.clear();
    labels_.entries.clear();
    chainCodes_.clear();
    callNumbers_.clear();
    for (CodeClass cls : {CodeClass::LineAddresses, CodeClass::Variables, CodeClass::ChainCodes,
                          CodeClass::CallNumbers})
        setup_.codes->reset(cls);
    double& d = setup_.params->bitDensity;
    // The negated test also replaces NaN, so any density outside (0, 50] becomes 3.0.
    if (!(d > 0.0 && d <= 50.0)) d = 3.0;
    errors_.clear();
    mainPanel_.clear();
    subroutinePanel_.clear();
    subroutineErrorFile_.clear();
    abortMessage_.reset();
    // This must follow the reset of the line-address class, so the first line's address is drawn
    // from the fresh class.
    program_.reset(newCode(CodeClass::LineAddresses));
    subroutines_.entries.clear();
    onceChain_ = onceNumberSequence_ = onceNumberCircle_ = onceDirectionCircle_ = false;
    callFlag_ = jumpFlag_ = false;
    expanding_.clear();
    subroutineFiles_.clear();
    progText_.clear();
    origins_.clear();
    includeNames_.clear();
    includesExpanded_ = false;
}

// Order matters. Includes are expanded first, then every line is declared and then labelled, then
// variable codes are drawn. Only after that do the translating pass, the link pass and the close
// run.
void Translator::translateProgram(const std::vector<std::string>& editorLines) {
    reset();
    try {
        // From here on, progText_ holds the expanded text and every line number below indexes it.
        expandIncludes(editorLines);
        for (std::size_t i = 0; i < progText_.size(); ++i)
            if (!trim(progText_[i]).empty()) declareLine(progText_[i], {}, static_cast<int>(i));
        for (std::size_t i = 0; i < progText_.size(); ++i)
            if (!trim(progText_[i]).empty()) labelLine(progText_[i], {}, static_cast<int>(i));
        // Variable codes, drawn in table order so that all of them are pairwise disjoint.
        setup_.codes->reset(CodeClass::Variables);
        for (int i = 1; i <= variables_.count(); ++i)
            variables_.at(i).code = newCode(CodeClass::Variables);
        mainPass();
        linkPass();
        closeProgram();
    } catch (const Aborted&) {
        // The tables keep what was made up to the line that stopped translation.
    }
}

// Copies each editor line with origin {line, -1}, or replaces an include line with the lines of
// the named file, each with origin {editorLine, index in file}. An unreadable file reports error
// 46 with its name and adds no lines.
void Translator::expandIncludes(const std::vector<std::string>& editorLines) {
    for (std::size_t i = 0; i < editorLines.size(); ++i) {
        const std::string name = includeNameOf(editorLines[i]);
        const int editorLine = static_cast<int>(i);
        if (name.empty()) {
            progText_.push_back(editorLines[i]);
            origins_.push_back({editorLine, -1});
            continue;
        }
        const auto bytes = setup_.readFile(setup_.programFileFolder + name);
        if (!bytes) {
            reportError({}, editorLine, 46, name);
            continue;
        }
        includeNames_.emplace(editorLine, name);
        int fileLine = 0;
        for (std::string& line : splitLines(*bytes)) {
            progText_.push_back(std::move(line));
            origins_.push_back({editorLine, fileLine++});
        }
    }
    // Set only at the end, so locate leaves alone the editor-line numbers of errors reported
    // during expansion.
    includesExpanded_ = true;
}

// Lines starting with "::" name a model file, keeping the original case of the name. Lines
// starting with "&&" set protocol switches. Shared statements and commands are translated in
// place.
void Translator::mainPass() {
    for (std::size_t i = 0; i < progText_.size(); ++i) {
        const int lineNumber = static_cast<int>(i);
        const std::string_view t = trim(progText_[i]);
        const std::string l = lowerAscii(t);
        if (startsWith(l, "::")) {
            namedModel_ = "modelle/" + std::string(trim(t.substr(2))) + ".txt";
        } else if (startsWith(l, "&&")) {
            protocolSwitchLine(trim(std::string_view(l).substr(2)), lineNumber);
        } else if (translateStatement(t, {}, lineNumber)) {
        } else {
            // An ordinary command means the program no longer ends with a subroutine call, so
            // closeProgram need not append a line for it.
            callFlag_ = false;
            translateCommandLine(t, {}, lineNumber);
        }
    }
}

// The kinds of line shared by the main program and subroutine bodies. Returns false for an
// ordinary command line, which the caller translates.
bool Translator::translateStatement(std::string_view t, std::string_view scope, int lineNumber) {
    const std::string l = lowerAscii(t);
    // Empty lines and lines starting with '!' make no machine line.
    if (l.empty() || l.front() == '!') return true;
    if (expandMacro(l, scope, lineNumber)) return true;
    if (isCallLine(l)) {
        expandCall(callTextOf(l), scope, lineNumber);
        return true;
    }
    if (startsWith(l, "markiere ")) {
        // "markiere " has nine characters. The label is bound to count() + 1, the machine line
        // appended next. An unknown label is passed over.
        const int index =
            labels_.indexOf(prefixOf(scope) + std::string(trim(std::string_view(l).substr(9))));
        if (index) labels_.entries[static_cast<std::size_t>(index - 1)].line = program_.count() + 1;
        return true;
    }
    // Outside a subroutine, a line starting with "par" is not a declaration and reaches the
    // command translation. A declaration word without a blank reports error 2.
    const bool declaration = startsWith(l, "var") || (!scope.empty() && startsWith(l, "par"));
    if (declaration) {
        if (l.find(' ') == std::string::npos) reportError(scope, lineNumber, 2);
        return true;
    }
    // A jump is only checked here, and its target is written by the link pass or linkBody.
    if (startsWith(l, "springe")) {
        const std::string_view target = afterBlank(l);
        if (l.find(' ') == std::string::npos)
            reportError(scope, lineNumber, 2);
        else if (!labels_.exists(prefixOf(scope) + std::string(target)))
            reportError(scope, lineNumber, 19, target);
        return true;
    }
    return false;
}

// Each comma-separated item must be exactly a three-letter key followed by + or -. For example,
// "bef+" turns commands on and "aus-" turns register1Output off. Anything else reports error 43
// with the item. The caller has already lowered the text, so "BEF+" works too.
void Translator::protocolSwitchLine(std::string_view rest, int lineNumber) {
    for (const std::string& raw : split(rest, ',')) {
        const std::string_view item = trim(raw);
        const bool on = item.size() == 4 && item[3] == '+';
        const bool valid = item.size() == 4 && (item[3] == '+' || item[3] == '-');
        const std::string_view key = item.substr(0, 3);
        bool* target = nullptr;
        if (valid && key == "bef")
            target = &switches_.commands;
        else if (valid && key == "edz")
            target = &switches_.pairs;
        else if (valid && key == "etz")
            target = &switches_.triples;
        else if (valid && key == "ebl")
            target = &switches_.bitPositions;
        else if (valid && key == "aus")
            target = &switches_.register1Output;
        if (target)
            *target = on;
        else
            reportError({}, lineNumber, 43, item);
    }
}

int Translator::commandLineIndex(std::string_view l) const {
    // Marks, declarations, jumps, comments and every line starting with '&' are not commands.
    // Otherwise the first word is looked up, and 0 means the word is not a command.
    if (startsWith(l, "&") || startsWith(l, "markiere ") || startsWith(l, "var") ||
        startsWith(l, "springe") || startsWith(l, "!"))
        return 0;
    return setup_.commands->indexOf(l.substr(0, l.find(' ')));
}

// Gives how many machine lines a macro line makes, so the link passes can advance their count
// without translating. Example: "&zfolge 5" gives 4, and "&afolge a, 6" gives 6. An afolge or
// ifolge without a comma gives 0. Lines that are not such a macro give -1.
int Translator::macroLineCount(std::string_view l) const {
    auto numberAfter = [](std::string_view text) {
        const std::string_view rest = trim(text);
        return static_cast<int>(leadingInteger(rest.substr(0, rest.find(' '))));
    };
    if (startsWith(l, "&afolge ") || startsWith(l, "&ifolge ")) {
        const std::size_t comma = l.find(',');
        return comma == std::string_view::npos ? 0 : numberAfter(l.substr(comma + 1));
    }
    if (startsWith(l, "&zfolge ")) return numberAfter(afterBlank(l)) - 1;
    if (startsWith(l, "&zkreis")) return numberAfter(afterBlank(l));
    if (startsWith(l, "&rkreis")) return 8;
    if (startsWith(l, "&inkk ") || startsWith(l, "&inkl ")) return 3;
    return -1;  // no macro that makes lines
}

int Translator::machineLinesOfCall(std::string_view callText, int k) const {
    const std::string_view name = callText.substr(0, callText.find(' '));
    const int index = subroutines_.indexOf(name);
    if (!index) return 0;
    const SubroutineEntry& s = subroutines_.at(index);
    const int arguments = 2 * s.parameterCount + 2 * s.starredCount;
    if (k >= s.first) return arguments + 2;
    return (s.last - s.first + 1) + s.extra + arguments;
}

// Puts the address of the labelled line into param1 (a jump command) or next (a "springe") of
// machine line k. A label after the last line, or an unknown one, gets a closing line to jump to.
void Translator::resolveLabel(int k, std::string_view labelName, bool isJump,
                              std::string_view scope, int lineNumber, bool insideBody) {
    // Only a jump before the first machine line is an error. Any other out-of-range line is passed
    // over.
    if (k < 1 || k > program_.count()) {
        if (isJump && k < 1) reportError(scope, lineNumber, 2);
        return;
    }
    const int t = labels_.lineOf(prefixOf(scope) + std::string(labelName));
    Vector target;
    if (t >= 1 && t <= program_.count()) {
        target = program_.line(t).address;
    } else if (insideBody) {
        reportError(scope, lineNumber, 32, labelName);
        return;
    } else {
        if (program_.full()) {
            reportProblem({}, -1, "Mehr als 8192 Maschinenzeilen: das Programm ist zu lang");
            return;
        }
        // Each unresolved label gets its own appended pausiere line.
        program_.append(commandCode("pausiere"), Vector{}, Vector{}, Vector{});
        target = program_.line(program_.count()).address;
    }
    (isJump ? program_.line(k).next : program_.line(k).param1) = target;
}

// Replays the text and counts the machine lines each line made, so k is the last line made so far.
// A jump makes no line, so it writes into the next of the line before it. A command taking a label
// counts its own line first and gets the label in param1.
void Translator::linkPass() {
    long long k = 0;
    for (std::size_t i = 0; i < progText_.size(); ++i) {
        const std::string l = lowerAscii(trim(progText_[i]));
        // Comments make no line, so they do not end a program that ends with a jump.
        if (l.empty() || l.front() == '!') continue;
        // The flag is cleared on every line that is not a comment, so it is set only when the last
        // such line is a jump.
        jumpFlag_ = false;
        if (const int made = macroLineCount(l); made >= 0) {
            k += made;
        } else if (isCallLine(l)) {
            k += machineLinesOfCall(callTextOf(l), lineNumberOf(k));
        } else if (startsWith(l, "springe ")) {
            jumpFlag_ = true;
            resolveLabel(lineNumberOf(k), afterBlank(l), true, {}, static_cast<int>(i), false);
        } else if (const int c = commandLineIndex(l)) {
            k += 1;
            if (setup_.commands->at(c).kinds1 & kKindLabel)
                resolveLabel(lineNumberOf(k), afterBlank(l), false, {}, static_cast<int>(i), false);
        }
    }
}

void Translator::closeProgram() {
    // Without a trailing call or jump, the last line's next is cleared. After a jump that next is
    // the jump target, so the program ends on an appended pausiere line instead.
    if (!callFlag_ && !jumpFlag_) {
        if (program_.count() >= 1) program_.line(program_.count()).next = Vector{};
        return;
    }
    if (program_.full()) {
        reportProblem({}, -1, "Mehr als 8192 Maschinenzeilen: das Programm ist zu lang");
        return;
    }
    program_.append(commandCode("pausiere"), Vector{}, Vector{}, Vector{});
}

}  // namespace lumor
