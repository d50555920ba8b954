// The command set every model shares.
#include <algorithm>
#include <string_view>

#include "core/erkennung.h"
#include "core/texte.h"
#include "machine/datendateien.h"
#include "machine/virizu9zer.h"

namespace lumor {

namespace {

bool isOutputWord(std::string_view word) {
    return word == "zeige" || word == "zeigeweiter" || word == "beantworte" ||
           word == "frageweiter";
}

// Recalls into the output register and remembers the percentage to show.
void recallInto(const MachineContext& c, RunState& s, MatrixIndex which, const Vector& question) {
    bool ok = false;
    double percent = 0;
    // Straight into the output register (recall allows the question to be that register too);
    // a failed recall leaves it all 0.
    recall(*c.matrices, which, question, s.output, ok, percent);
    // An entered program's failed recall has already cleared it.
    if (!ok && !c.matrices->programEntered) s.output.clear(c.params->matrixSize);
    s.outputPercent = ok ? percent : 0.0;
}

// Whether C is still the command the last fetch decoded.
bool stillDecoded(const MachineContext& c, const RunState& s) {
    if (s.decodedIndex < 0) return false;
    if (s.decodedCode) return s.recogniser && s.recogniser->isCode(s.command, s.decodedCode);
    return s.command.sameAs(s.decodedCommand, c.params->matrixSize);
}

// The index of x's command word without a run's prepared codes.
int plainIndexOf(const MachineContext& c, const Vector& x) {
    const auto word = commandWordOf(x, *c.commands, *c.params);
    return word ? c.commands->indexOf(*word) : 0;
}

// The index of C's command word: through the run's prepared codes when there are some.
int indexOf(const MachineContext& c, const RunState& s) {
    if (stillDecoded(c, s)) return s.decodedIndex;
    return s.recogniser ? s.recogniser->indexOf(s.command) : plainIndexOf(c, s.command);
}

// Decodes C through the run's prepared codes, guessing first the command that followed the
// previous one last time, and remembers this one as the guess after the previous one.
int decodeGuessing(RunState& s) {
    const auto codes = static_cast<std::size_t>(s.recogniser->entries()) + 1;
    if (s.followedBy.size() != codes) {
        // New prepared codes: the previous command's code belongs to none of them.
        s.followedBy.assign(codes, 0);
        s.decodedCode = 0;
    }
    const auto before = static_cast<std::size_t>(s.decodedCode);
    const CommandRecogniser::Decoded decoded =
        s.recogniser->decode(s.command, s.followedBy[before]);
    s.followedBy[before] = decoded.code;
    s.decodedCode = decoded.code;
    return decoded.index;
}

CommonCommand commandOf(const MachineContext& c, const RunState& s) {
    const int index = indexOf(c, s);
    if (!index) return CommonCommand::Unknown;
    if (s.recogniser) return s.recogniser->kindOf(index);
    return lumor::commonCommandOf(c.commands->at(index).name);
}

// A data file that failed is reported the first time only: a loop that saves in every cycle
// would otherwise fill the protocol with the same message.
void reportOnce(RunState& s, const std::optional<std::string>& message) {
    if (message && s.failedFiles.insert(*message).second) s.messages.push_back(*message);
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
    s.recogniser = std::make_shared<RunRecogniser>(*c.commands, *c.params);
}

bool addressPresent(const MachineContext& c, const RunState& s) {
    return s.recogniser ? s.recogniser->present(s.address) : isPresent(s.address, *c.params);
}

bool advance(const MachineContext& c, RunState& s) {
    const int bits = s.address.copyCounting(s.next, c.params->matrixSize);
    return bits > (s.recogniser ? s.recogniser->tolerance() : similarityTolerance(*c.params));
}

void fetch(const MachineContext& c, RunState& s) {
    MatrixSet& m = *c.matrices;
    auto ask = [&](MatrixIndex which, Vector& into, double& percent) {
        bool ok = false;
        double p = 0;
        recall(m, which, s.address, into, ok, p);
        // An entered program's failed recall has already cleared it.
        if (!ok && !m.programEntered) into.clear(c.params->matrixSize);
        percent = ok ? p : 0.0;
    };
    double ignored = 0;
    ask(kSequenceMatrix, s.next, s.nextPercent);
    ask(kCommandMatrix, s.command, s.commandPercent);
    ask(kParam1Matrix, s.param1, ignored);
    ask(kParam2Matrix, s.param2, ignored);
    const int previous = s.decodedIndex;
    int index = 0;
    if (s.recogniser) {
        index = decodeGuessing(s);
    } else {
        s.decodedCode = 0;
        index = plainIndexOf(c, s.command);
    }
    if (!s.decodedCode) s.decodedCommand.copyFrom(s.command, c.params->matrixSize);
    s.decodedIndex = index;
    // A loop decodes the same few commands over and over: the word is copied only when it
    // changes (only fetch writes it, and a run starts with none).
    if (index != previous) s.word = index ? c.commands->at(index).name : std::string();
    s.isOutputCommand =
        s.recogniser && index ? s.recogniser->showsOutput(index) : isOutputWord(s.word);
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
    const CommonCommand command = commandOf(c, s);
    if (command == CommonCommand::Unknown) return;
    s.outputShown = false;
    const int n = c.params->matrixSize;
    MatrixSet& m = *c.matrices;
    AssocMatrix& shortTerm = m[kShortTermMatrix];
    AssocMatrix& longTerm = m[kLongTermMatrix];

    switch (command) {
        case CommonCommand::Merke:
            learn(shortTerm, s.param1, s.param2);
            break;
        case CommonCommand::Zeige:
            recallInto(c, s, kShortTermMatrix, s.param1);
            s.outputShown = true;
            break;
        case CommonCommand::Lerne:
            learn(longTerm, s.param1, s.param2);
            break;
        case CommonCommand::Lerneregister:
            learn(longTerm, s.output, s.input);
            break;
        case CommonCommand::Beantworte:
            recallInto(c, s, kLongTermMatrix, s.param1);
            s.outputShown = true;
            break;
        case CommonCommand::Maskiere:
            s.output.andWith(s.input, n);
            s.outputShown = true;
            break;
        case CommonCommand::Vereine:
            s.output.orWith(s.input, n);
            s.outputShown = true;
            break;
        case CommonCommand::Lies:
            learn(shortTerm, s.param1, s.input);
            break;
        case CommonCommand::Zeigeweiter:
            recallInto(c, s, kShortTermMatrix, s.output);
            s.outputShown = true;
            break;
        case CommonCommand::Frageweiter:
            recallInto(c, s, kLongTermMatrix, s.output);
            s.outputShown = true;
            break;
        case CommonCommand::Nullspringe:
            if (s.output.none(n)) s.next.copyFrom(s.param1, n);
            break;
        case CommonCommand::Gleichspringe:
            if (s.input.sameAs(s.output, n)) s.next.copyFrom(s.param1, n);
            break;
        case CommonCommand::Hole:
            learn(shortTerm, s.param1, s.output);
            break;
        case CommonCommand::Kopiere:
            s.input.copyFrom(s.output, n);
            break;
        case CommonCommand::Ereipok:
            s.output.copyFrom(s.input, n);
            break;
        case CommonCommand::Laderom:
            if (c.loadRom)
                c.loadRom(longTerm);
            else
                loadRomIntoMatrix(c.programFolder, n, longTerm);
            break;
        case CommonCommand::Wuerfle: {
            s.output.clear();
            // Beyond a million draws every position is set anyway; the cap keeps a run responsive.
            const int draws = std::min(c.params->randomBits, 1000000);
            for (int i = 0; i < draws; ++i) s.output.set(c.random->uniform(1, n));
            s.outputShown = true;
            break;
        }
        case CommonCommand::Speicheredaten:
            reportOnce(s, saveData(c, s.param1));
            break;
        case CommonCommand::Ladedaten:
            reportOnce(s, loadData(c, s.param1));
            break;
        case CommonCommand::Pausiere:
        case CommonCommand::Other:
        case CommonCommand::Unknown:
            break;
    }
}

}  // namespace lumor

namespace lumor {

CommonCommand commonCommandOf(std::string_view word) {
    static constexpr std::pair<std::string_view, CommonCommand> kWords[] = {
        {"merke", CommonCommand::Merke},
        {"zeige", CommonCommand::Zeige},
        {"lerne", CommonCommand::Lerne},
        {"lerneregister", CommonCommand::Lerneregister},
        {"beantworte", CommonCommand::Beantworte},
        {"maskiere", CommonCommand::Maskiere},
        {"vereine", CommonCommand::Vereine},
        {"lies", CommonCommand::Lies},
        {"zeigeweiter", CommonCommand::Zeigeweiter},
        {"frageweiter", CommonCommand::Frageweiter},
        {"nullspringe", CommonCommand::Nullspringe},
        {"gleichspringe", CommonCommand::Gleichspringe},
        {"hole", CommonCommand::Hole},
        {"kopiere", CommonCommand::Kopiere},
        {"ereipok", CommonCommand::Ereipok},
        {"laderom", CommonCommand::Laderom},
        {"pausiere", CommonCommand::Pausiere},
        {"wuerfle", CommonCommand::Wuerfle},
        {"speicheredaten", CommonCommand::Speicheredaten},
        {"ladedaten", CommonCommand::Ladedaten},
    };
    const std::string lower = lowerAscii(trim(word));
    for (const auto& [w, command] : kWords)
        if (w == lower) return command;
    return CommonCommand::Other;
}

RunRecogniser::RunRecogniser(const CommandTable& commands, const ModelParams& params)
    : CommandRecogniser(commands, params) {
    for (const CommandEntry& e : commands.entries) {
        kinds_.push_back(commonCommandOf(e.name));
        showsOutput_.push_back(isOutputWord(e.name));
    }
}

}  // namespace lumor
