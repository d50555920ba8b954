// Subroutine calls. The first call of a subroutine expands its body inline; every later call
// stores a call number, jumps to the body's entry and comes back through a return test that is
// inserted after the body, five lines per later call.
#include <algorithm>

#include "core/texte.h"
#include "translate/uebersetzer.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

// Names of the two variables that every subroutine gets at its first expansion: its call number
// and the mask the return test uses. They are looked up under the subroutine's prefix.
const std::string kCallNumber =
    "\xBB"
    "aufrufnummer\xAB";
const std::string kCallMask =
    "\xBB"
    "aufrufmaske\xAB";

}  // namespace

// Appends a mark to the comment of the last machine line, separated by '|'. The mark is dropped
// when no line exists yet.
void Translator::addMark(const std::string& mark) {
    if (program_.count() < 1) return;
    std::string& comment = program_.line(program_.count()).comment;
    comment += (comment.empty() ? "" : "|") + mark;
}

// Caches the split lines of "name.txt", and a failed read is cached too. Each subroutine file is
// therefore read at most once per translation, and a missing one gives nullptr every time.
const std::vector<std::string>* Translator::subroutineFile(const std::string& name) {
    auto it = subroutineFiles_.find(name);
    if (it == subroutineFiles_.end()) {
        const auto bytes = setup_.readFile(setup_.programFileFolder + name + ".txt");
        std::optional<std::vector<std::string>> lines;
        if (bytes) lines = splitLines(*bytes);
        it = subroutineFiles_.emplace(name, std::move(lines)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// A leading dot names a main-program variable. Otherwise the name is qualified with the caller's
// prefix. An unknown name reports error 9 with the unqualified name, and its code is still looked
// up and returned.
Vector Translator::argumentCode(std::string_view argument, std::string_view callerScope,
                                int lineNumber) {
    const bool topLevel = !argument.empty() && argument.front() == '.';
    const std::string bare(topLevel ? argument.substr(1) : argument);
    const std::string qualified = topLevel ? bare : prefixOf(callerScope) + bare;
    if (!variables_.exists(qualified)) reportError(callerScope, lineNumber, 9, bare);
    return variables_.codeOf(qualified);
}

void Translator::expandCall(std::string_view callText, std::string_view callerScope,
                            int lineNumber) {
    const std::size_t blank = callText.find(' ');
    const std::string name(callText.substr(0, blank));
    std::vector<std::string> arguments;
    if (blank != std::string_view::npos) {
        const std::string_view list = trim(callText.substr(blank + 1));
        if (!list.empty())
            for (const std::string& a : split(list, ',')) arguments.emplace_back(trim(a));
    }

    const std::vector<std::string>* body = subroutineFile(name);
    // Error 29 is raised under the subroutine's name, so the panels point to it. It is then
    // located at the caller only if it was actually recorded, which does not happen once the list
    // is full.
    if (!body) {
        // The message belongs to the missing subroutine, the line to the call.
        const std::size_t before = errors_.size();
        reportError(name, lineNumber, 29, name);
        if (errors_.size() > before) locate(errors_.back(), callerScope);
        return;
    }
    // expanding_ holds the subroutines whose first expansion is still in progress. A call back
    // into one of them is reported and not translated.
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        return reportProblem(callerScope, lineNumber,
                             "Das Unterprogramm '" + name +
                                 "' ruft sich selbst auf, bevor es zu Ende \xFC"
                                 "bersetzt ist");
    }
    int sub = subroutines_.indexOf(name);
    if (!sub && subroutines_.full()) {
        return reportProblem(callerScope, lineNumber,
                             "Mehr als 8192 Unterprogramme: der Aufruf wird nicht \xFC"
                             "bersetzt");
    }
    const int callNumber = sub ? subroutines_.at(sub).calls + 1 : 1;
    addMark("Start '" + name + "' (" + std::to_string(callNumber) + ")");

    const std::string prefix = name + ".";
    // First call: the body is declared and labelled under the subroutine's scope, with the two
    // hidden variables in between. Codes are then drawn only for the new variables that carry this
    // prefix.
    if (!sub) {
        subroutines_.entries.push_back({name, {}, {}, 0, 0, 0, 0, 0, 0});
        sub = subroutines_.indexOf(name);
        const int firstNew = variables_.count() + 1;
        for (std::size_t i = 0; i < body->size(); ++i)
            if (!trim((*body)[i]).empty()) declareLine((*body)[i], name, static_cast<int>(i));
        declareVariable(kCallNumber, name, -1);
        declareVariable(kCallMask, name, -1);
        for (std::size_t i = 0; i < body->size(); ++i)
            if (!trim((*body)[i]).empty()) labelLine((*body)[i], name, static_cast<int>(i));
        for (int i = firstNew; i <= variables_.count(); ++i)
            if (startsWith(variables_.at(i).name, prefix))
                variables_.at(i).code = newCode(CodeClass::Variables);
    }

    // Arguments go in by showing each and storing it under its parameter.
    const int firstParameter = parameters_.firstOf(name);
    const int parameterCount = subroutines_.at(sub).parameterCount;
    // A count mismatch is reported but the call is still translated. Only the arguments that have
    // a parameter are passed.
    if (firstParameter && static_cast<int>(arguments.size()) != parameterCount) {
        reportProblem(callerScope, lineNumber,
                      "Der Aufruf von '" + name + "' hat " + std::to_string(arguments.size()) +
                          " Argumente, das Unterprogramm erwartet " +
                          std::to_string(parameterCount));
    }
    // The parameters of this subroutine that the arguments take, in order (copies: nested calls
    // add parameters while the body is translated).
    std::vector<ParameterEntry> taken;
    // The parameters of one subroutine sit next to each other from firstOf. The copy stops at the
    // first entry that belongs to another subroutine.
    if (firstParameter) {
        for (std::size_t a = 0; a < arguments.size(); ++a) {
            const std::size_t p = static_cast<std::size_t>(firstParameter - 1) + a;
            if (p >= parameters_.entries.size() || parameters_.entries[p].subroutine != name) break;
            taken.push_back(parameters_.entries[p]);
        }
    }
    // Each argument is shown and then taken into its parameter variable, which makes two lines per
    // argument. A full program stops the call here.
    for (std::size_t a = 0; a < taken.size(); ++a) {
        if (!appendMachineLine(commandCode("zeige"),
                               argumentCode(arguments[a], callerScope, lineNumber), Vector{}))
            return;
        if (!appendMachineLine(commandCode("hole"), variables_.codeOf(prefix + taken[a].name),
                               Vector{}))
            return;
    }

    if (callNumber == 1) {
        SubroutineEntry& s = subroutines_.at(sub);
        s.first = program_.count() + 1;
        // Line count() + 1 is not appended yet. Its address is the one the body's first line will
        // get.
        s.entry = program_.line(program_.count() + 1).address;
        s.calls = 1;
        expanding_.push_back(name);
        translateBody(sub, *body);
        subroutines_.at(sub).last = program_.count();
        linkBody(sub, *body);
        expanding_.pop_back();
    } else {
        subroutines_.at(sub).calls = callNumber;
        if (callNumbers_.size() >= kTableCapacity) {
            return reportProblem(callerScope, lineNumber,
                                 "Mehr als 8192 Aufrufnummern: der Aufruf wird nicht \xFC"
                                 "bersetzt");
        }
        callNumbers_.push_back(newCode(CodeClass::CallNumbers));
        const Vector number = variables_.codeOf(prefix + kCallNumber);
        const int j = appendMachineLine(commandCode("merke"), number, callNumbers_.back());
        if (!j) return;
        program_.line(j).next = subroutines_.at(sub).entry;
        const Vector returnAddress = program_.line(j + 1).address;
        insertReturnTest(sub, returnAddress, callNumbers_.back());
        if (!appendMachineLine(commandCode("merke"), number, Vector{})) return;
        callFlag_ = true;
    }

    // Starred parameters are copied back into their arguments.
    for (std::size_t a = 0; a < taken.size(); ++a) {
        if (!taken[a].starred) continue;
        if (!appendMachineLine(commandCode("zeige"), variables_.codeOf(prefix + taken[a].name),
                               Vector{}))
            return;
        if (!appendMachineLine(commandCode("hole"), argumentCode(arguments[a], callerScope, -1),
                               Vector{}))
            return;
        if (arguments.size() > 1) callFlag_ = false;
    }
    addMark("Ende '" + name + "' (" + std::to_string(callNumber) + ")");
}

// Unlike the main pass, no model or protocol lines are handled here, and the call flag is left
// alone.
void Translator::translateBody(int sub, const std::vector<std::string>& body) {
    const std::string name = subroutines_.at(sub).name;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::string_view t = trim(body[i]);
        if (!translateStatement(t, name, static_cast<int>(i)))
            translateCommandLine(t, name, static_cast<int>(i));
    }
}

// Resolves the jumps of a body right after its first expansion: they must name a label of the
// same subroutine that marks one of the body's lines.
void Translator::linkBody(int sub, const std::vector<std::string>& body) {
    const SubroutineEntry s = subroutines_.at(sub);
    long long k = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::string l = lowerAscii(trim(body[i]));
        if (l.empty()) continue;
        const int lineNumber = static_cast<int>(i);
        if (const int made = macroLineCount(l); made >= 0) {
            k += made;
        } else if (isCallLine(l)) {
            k += machineLinesOfCall(callTextOf(l), lineNumberOf(s.first - 1 + k));
        } else if (startsWith(l, "springe ")) {
            resolveBodyLabel(s, lineNumberOf(s.first + k - 1), afterBlank(l), true, lineNumber);
        } else if (const int c = commandLineIndex(l)) {
            k += 1;
            if (setup_.commands->at(c).kinds1 & kKindLabel)
                resolveBodyLabel(s, lineNumberOf(s.first + k - 1), afterBlank(l), false,
                                 lineNumber);
        }
    }
}

// The label must belong to this subroutine and mark an existing line, otherwise error 32 is
// raised. Unlike resolveLabel, no closing line is appended.
void Translator::resolveBodyLabel(const SubroutineEntry& s, int line, std::string_view label,
                                  bool isJump, int lineNumber) {
    const int t = labels_.lineOf(s.name + "." + std::string(label));
    if (t < 1 || t > program_.count()) return reportError(s.name, lineNumber, 32, label);
    if (line < 1 || line > program_.count()) return reportError(s.name, lineNumber, 2);
    (isJump ? program_.line(line).next : program_.line(line).param1) = program_.line(t).address;
}

// Inserts five lines right after the body. continueAt is read before the gap opens, so the test's
// last line can lead on to the line that used to follow the body. Labels behind the body move by
// five. Bodies registered later that lie behind it move too, and extra grows so machineLinesOfCall
// counts the new lines.
void Translator::insertReturnTest(int sub, const Vector& returnAddress, const Vector& callNumber) {
    if (program_.count() + 5 > ProgramTable::kCapacity) {
        return reportProblem({}, -1, "Mehr als 8192 Maschinenzeilen: das Programm ist zu lang");
    }
    SubroutineEntry& s = subroutines_.at(sub);
    const int last = s.last;
    const Vector continueAt = program_.line(last + 1).address;
    program_.openGap(last, 5);
    for (LabelEntry& label : labels_.entries)
        if (label.line > last) label.line += 5;
    for (int t = 1; t <= static_cast<int>(subroutines_.entries.size()); ++t) {
        SubroutineEntry& other = subroutines_.at(t);
        // The test lands inside an enclosing body: that body now ends five lines later, so its
        // own return tests keep following its last line.
        if (t < sub && other.last > 0 && s.first < other.last) other.last += 5;
        if (t > sub && s.last < other.first) {
            other.first += 5;
            other.last += 5;
        }
    }
    s.extra += 5;

    const std::string prefix = s.name + ".";
    const Vector mask = variables_.codeOf(prefix + kCallMask);
    const Vector number = variables_.codeOf(prefix + kCallNumber);
    const struct {
        const char* word;
        Vector param1, param2;
    } tests[5] = {{"merke", mask, callNumber},
                  {"zeige", mask, {}},
                  {"kopiere", {}, {}},
                  {"zeige", number, {}},
                  {"gleichspringe", returnAddress, {}}};
    for (int i = 0; i < 5; ++i) {
        MachineLine& line = program_.line(last + 1 + i);
        line.address = newCode(CodeClass::LineAddresses);
        line.command = commandCode(tests[i].word);
        line.param1 = tests[i].param1;
        line.param2 = tests[i].param2;
        // An empty body at the program's start leaves no line before its return test.
        if (last + i >= 1) program_.line(last + i).next = line.address;
    }
    program_.line(last + 5).next = continueAt;
}

}  // namespace lumor
