// Entering and running a fuzzed program: the body of the run fuzz target, shared with the regular
// test that replays the inputs it found. The input is split as for the translation target (see
// uebersetzungseingabe.h); the translated program is entered into the matrices and run through
// the common command set for a bounded number of cycles, without pauses, in a scratch program
// folder of its own (data files and the ROM file land there).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/einmalordner.h"
#include "fuzz/uebersetzungseingabe.h"
#include "machine/eintragen.h"
#include "machine/lauf.h"

namespace lumor::fuzz {

inline constexpr std::int64_t kFuzzCycleLimit = 3000;

// A host that keeps nothing but the last protocol line and counts the lines.
class CountingHost : public MachineHost {
  public:
    void pumpEvents() override {}
    std::int64_t nowMs() override { return 0; }
    void sleepMs(int) override {}
    StepAnswer askSingleStep() override { return StepAnswer::Yes; }
    void startProtocol(bool) override {}
    bool protocolVisible() override { return true; }
    void protocolLine(const std::string& line) override {
        last = line;
        ++lines;
    }
    std::string last;
    long long lines = 0;
};

// A program folder made once per process, with the folders data files are written to.
inline const std::string& scratchProgramFolder() {
    static const ScratchFolderOnce scratch("lumor-laufen-XXXXXX");
    static const std::string folder = [] {
        if (scratch.path.empty()) return std::string("/nonexistent");
        const std::string& path = scratch.path;
        std::error_code ec;
        std::filesystem::create_directories(path + "/programme", ec);
        std::filesystem::create_directories(path + "/rom", ec);
        return path + "/";
    }();
    return folder;
}

// Returns what went wrong, empty when nothing did.
inline std::string runFuzzInput(std::string_view bytes) {
    if (bytes.empty()) return {};
    FuzzTranslation f(bytes);
    const int n = f.params.matrixSize;
    if (n < 1 || n > kMaxSize) return "matrix size " + std::to_string(n);
    f.translator->translateProgram(f.lines);
    MatrixSet matrices;
    initMatrixSet(matrices, n);
    enterProgram(matrices, f.translator->program(), n);

    // Saved memories of one input are gone before the next: the folder stays small.
    std::error_code ec;
    std::filesystem::remove_all(scratchProgramFolder() + "programme", ec);
    std::filesystem::create_directories(scratchProgramFolder() + "programme", ec);

    MachineContext context;
    context.matrices = &matrices;
    context.params = &f.params;
    context.commands = &f.commands;
    context.variables = &f.translator->variables();
    context.random = &f.random;
    context.programFolder = scratchProgramFolder();
    RunState state;
    RunControl control;
    control.pauses = false;
    control.showProtocol = true;
    control.cycleLimit = kFuzzCycleLimit;
    CountingHost host;
    ProtocolSwitches switches;
    switches.pairs = switches.triples = switches.bitPositions = true;
    const RunResult result =
        runProgram(context, state, f.translator->program(), host, control,
                   f.translator->setup().lists ? *f.translator->setup().lists
                                               : FuzzEnvironment::get().lists[0],
                   switches, DisplayOptions{});
    if (!result.started) return "the entered program did not start";
    if (result.cycles > kFuzzCycleLimit) return "cycles " + std::to_string(result.cycles);
    if (host.last.find(' ') == std::string::npos) return "no end line: " + host.last;
    auto inside = [n](const Vector& v) { return v.count(kMaxSize) == v.count(n); };
    if (!inside(state.output) || !inside(state.input) || !inside(state.address))
        return "register beyond N";
    return {};
}

}  // namespace lumor::fuzz
