// A machine over a small model: programs are translated, entered and run with a headless host
// whose clock only advances when the run waits.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "machine/eintragen.h"
#include "machine/lauf.h"
#include "translate/uebersetzerumgebung.h"

namespace lumor::test {

// Stands in for the machine's host in tests. Every report the run makes lands in a public member
// for the test to inspect. Time is simulated: sleepMs only advances clock and nowMs returns it, so
// a run that waits finishes at once and its timing is deterministic.
class HeadlessHost : public MachineHost {
  public:
    void pumpEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    std::int64_t nowMs() override { return clock; }
    void sleepMs(int ms) override { clock += ms; }
    // Scripted answers are used in order. Once the queue is empty, every further prompt answers
    // Yes, so a test that scripts nothing is never stopped. prompts also counts the prompts
    // answered by default.
    StepAnswer askSingleStep() override {
        ++prompts;
        if (answers.empty()) return StepAnswer::Yes;
        const StepAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Clearing here means lines holds only the protocol started last.
    void startProtocol(bool show) override {
        lines.clear();
        visible = show;
    }
    bool protocolVisible() override { return visible; }
    void protocolLine(const std::string& line) override { lines.push_back(line); }
    void showMessage(const std::string& message) override { messages.push_back(message); }
    bool wantsCommandLine() override { return showsCommandLines; }
    void cycleFetched(const RunState& state) override { commandLines.push_back(state.commandLine); }

    std::int64_t clock = 0;
    int pumps = 0;
    int prompts = 0;
    bool visible = true;
    bool showsCommandLines = false;
    std::vector<int> commandLines;  // of every cycle
    std::deque<StepAnswer> answers;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    // Called after pumps is incremented on every pumpEvents, letting a test act in the middle of a
    // run. An empty function is skipped.
    std::function<void()> onPump;
};

// The constructor points context at the fixture's own members. A copy would therefore keep
// pointers into the original object.
struct MachineFixture : TranslatorFixture {
    explicit MachineFixture(const char* model = kTestModel) : TranslatorFixture(model) {
        context.matrices = &matrices;
        context.params = &params;
        context.commands = &commands;
        context.random = &random;
        context.programFolder = "pf/";
        control.speedMs = 1;
        control.showProtocol = true;
    }
    // Translates, enters and runs; returns the protocol.
    const std::vector<std::string>& run(std::string_view program) {
        translate(program);
        // Set only after translate, so the context sees the variables of the translation just
        // made.
        context.variables = &translator->variables();
        // The program is entered into matrices of params.matrixSize before running.
        enterProgram(matrices, translator->program(), params.matrixSize);
        result = runProgram(context, state, translator->program(), host, control, lists,
                            translator->switches(), display);
        // A reference into host, so its contents change with later runs on the same fixture.
        return host.lines;
    }

    MatrixSet matrices;
    MachineContext context;
    RunState state;
    RunControl control;
    HeadlessHost host;
    DisplayOptions display;
    RunResult result;
};

}  // namespace lumor::test
