// The command set every model shares.
#include <algorithm>
#include <string_view>

#include "core/erkennung.h"
#include "core/texte.h"
#include "machine/datendateien.h"
#include "machine/virizu9zer.h"

namespace lumor {

namespace {

// Recalls into the output register and remembers the percentage to show.
void recallInto(const MachineContext& c, RunState& s, MatrixIndex which, const Vector& question) {
    bool ok = false;
    double percent = 0;
    Vector answer;
    recall(*c.matrices, which, question, answer, ok, percent);
    s.output = ok ? answer : Vector{};
    s.outputPercent = ok ? percent : 0.0;
}

}  // namespace

void startRun(const MachineContext& c, RunState& s, const ProgramTable& program) {
    s = RunState{};
    MatrixSet& m = *c.matrices;
    const int n = c.params->matrixSize;
    releaseMatrix(m[kShortTermMatrix]);
    initMatrix(m[kShortTermMatrix], MatrixMode::Overwriting, n);
    releaseMatrix(m[kLongTermMatrix]);
    initMatrix(m[kLongTermMatrix], MatrixMode::Accumulating, n);
    s.address = program.line(1).address;
}

bool addressPresent(const MachineContext& c, const RunState& s) {
    return isPresent(s.address, *c.params);
}

void fetch(const MachineContext& c, RunState& s) {
    MatrixSet& m = *c.matrices;
    auto ask = [&](MatrixIndex which, Vector& into, double& percent) {
        bool ok = false;
        double p = 0;
        recall(m, which, s.address, into, ok, p);
        if (!ok) into.clear();
        percent = ok ? p : 0.0;
    };
    double ignored = 0;
    ask(kSequenceMatrix, s.next, s.nextPercent);
    ask(kCommandMatrix, s.command, s.commandPercent);
    ask(kParam1Matrix, s.param1, ignored);
    ask(kParam2Matrix, s.param2, ignored);
    s.word = commandWordOf(s.command, *c.commands, *c.params).value_or("");
    s.isOutputCommand = s.word == "zeige" || s.word == "zeigeweiter" || s.word == "beantworte" ||
                        s.word == "frageweiter";
}

int currentLineNumber(const MachineContext& c, const RunState& s) {
    Vector line;
    bool ok = false;
    double percent = 0;
    recall(*c.matrices, kLineNumberMatrix, s.address, line, ok, percent);
    const int n = c.params->matrixSize;
    const int first = ok ? line.firstSet(n) : 0;
    return first ? first : n + 1;
}

void executeCommand(const MachineContext& c, RunState& s) {
    const int n = c.params->matrixSize;
    const std::string word =
        lowerAscii(trim(commandWordOf(s.command, *c.commands, *c.params).value_or("unbekannt")));
    if (word == "unbekannt") return;
    s.outputShown = false;
    MatrixSet& m = *c.matrices;
    AssocMatrix& shortTerm = m[kShortTermMatrix];
    AssocMatrix& longTerm = m[kLongTermMatrix];

    if (word == "merke") {
        learn(shortTerm, s.param1, s.param2);
    } else if (word == "zeige") {
        recallInto(c, s, kShortTermMatrix, s.param1);
        s.outputShown = true;
    } else if (word == "lerne") {
        learn(longTerm, s.param1, s.param2);
    } else if (word == "lerneregister") {
        learn(longTerm, s.output, s.input);
    } else if (word == "beantworte") {
        recallInto(c, s, kLongTermMatrix, s.param1);
        s.outputShown = true;
    } else if (word == "maskiere") {
        s.output &= s.input;
        s.outputShown = true;
    } else if (word == "vereine") {
        s.output |= s.input;
        s.outputShown = true;
    } else if (word == "lies") {
        learn(shortTerm, s.param1, s.input);
    } else if (word == "zeigeweiter") {
        recallInto(c, s, kShortTermMatrix, s.output);
        s.outputShown = true;
    } else if (word == "frageweiter") {
        recallInto(c, s, kLongTermMatrix, s.output);
        s.outputShown = true;
    } else if (word == "nullspringe") {
        if (s.output.none(n)) s.next = s.param1;
    } else if (word == "gleichspringe") {
        if (s.input.sameAs(s.output, n)) s.next = s.param1;
    } else if (word == "hole") {
        learn(shortTerm, s.param1, s.output);
    } else if (word == "kopiere") {
        s.input = s.output;
    } else if (word == "ereipok") {
        s.output = s.input;
    } else if (word == "laderom") {
        loadRomIntoMatrix(c.programFolder, n, longTerm);
    } else if (word == "wuerfle") {
        s.output.clear();
        // Beyond a million draws every position is set anyway; the cap keeps a run responsive.
        const int draws = std::min(c.params->randomBits, 1000000);
        for (int i = 0; i < draws; ++i) s.output.set(c.random->uniform(1, n));
        s.outputShown = true;
    } else if (word == "speicheredaten") {
        saveData(c, s.param1);
    } else if (word == "ladedaten") {
        loadData(c, s.param1);
    }
}

}  // namespace lumor
