/*
 * Runs a program as a loop on the caller's thread: runProgram refuses to start when no program is
 * entered or a run is going on, then clears the state, starts the protocol and repeats fetch, the
 * executor's command, messages and output lines, the pause and advance while an address is
 * present. Events are processed only inside stepPause, so stop, single-step and speed changes made
 * by the host reach the loop through RunControl at the next condition check. The executor's hooks
 * are called in a fixed order: runStarted once, execute and stepDone each cycle, then endLine and
 * runEnded.
 */
#include "machine/lauf.h"

#include <algorithm>

#include "machine/protokoll.h"

namespace lumor {

void stepPause(MachineHost& host, RunControl& control) {
    if (control.singleStep) {
        host.pumpEvents();
        switch (host.askSingleStep()) {
            case StepAnswer::Yes:
                break;
            case StepAnswer::Cancel:
                control.singleStep = false;
                break;
            case StepAnswer::No:
                control.stopRequested = true;
                break;
        }
    } else {
        // A speed outside 1..2000 is clamped, e.g. 0 gives a 1 ms pause and 5000 a 2000 ms pause.
        const int delay = std::clamp(control.speedMs, 1, 2000);
        const std::int64_t start = host.nowMs();
        std::int64_t lastPump = start;
        // The loop ends once more than delay ms have passed; each sleep is 1 to 5 ms so it never
        // overshoots by much, and events are pumped only for delays above 50 ms, e.g. about every
        // 51 ms during a 500 ms pause.
        for (std::int64_t now = start; now - start <= delay; now = host.nowMs()) {
            if (delay > 50 && now - lastPump > 50) {
                host.pumpEvents();
                lastPump = now;
            }
            host.sleepMs(static_cast<int>(std::min<std::int64_t>(5, delay - (now - start) + 1)));
        }
    }
    // Events are processed once more after either kind of pause so that a stop clicked during it
    // is seen by the loop condition before the next cycle.
    host.pumpEvents();
}

void ModelExecutor::execute(RunContext& run) {
    executeCommand(run.machine, run.state);
}

std::string ModelExecutor::endLine(RunContext& run, std::int64_t elapsedMs) {
    return endProtocolLine(run.state.cycles, run.lists, elapsedMs);
}

ModelExecutor& bareMachine() {
    static ModelExecutor bare;
    return bare;
}

RunResult runProgram(const MachineContext& c, RunState& s, const ProgramTable& program,
                     MachineHost& host, RunControl& control, const LanguageLists& lists,
                     const ProtocolSwitches& switches, const DisplayOptions& display,
                     ModelExecutor& model) {
    // Returns cycles 0 and started false without touching the state; this also refuses a second
    // run started from an event pumped during a pause.
    if (!c.matrices->programEntered || control.running) return {};
    control.running = true;
    control.stopRequested = false;
    startRun(c, s, program);
    host.startProtocol(control.showProtocol);
    RunContext run{c, s, host, control, lists};
    model.runStarted(run);
    const std::int64_t started = host.nowMs();

    const auto stopSignalled = [&control] {
        return control.stopSignal && control.stopSignal->load(std::memory_order_relaxed);
    };
    bool present = addressPresent(c, s);
    while (present && !control.stopRequested && !stopSignalled()) {
        fetch(c, s);
        const bool protocolCommand = host.protocolVisible() && switches.commands;
        // The line-number recall costs a matrix read, so it runs only when the protocol writes the
        // command or the host shows it; otherwise commandLine is 0.
        s.commandLine = protocolCommand || host.wantsCommandLine() ? currentLineNumber(c, s) : 0;
        if (protocolCommand)
            host.protocolLine(commandProtocolLine(s.word, s.commandPercent, lists, s.commandLine));
        host.cycleFetched(s);
        model.execute(run);
        for (const std::string& message : s.messages) {
            host.showMessage(message);
            host.protocolLine(message);
        }
        // Clearing after showing makes each message appear once, in the message panel and the
        // protocol.
        s.messages.clear();
        if (s.outputShown) {
            if (host.protocolVisible())
                for (const std::string& line : outputProtocolLines(c, s, switches, display))
                    host.protocolLine(line);
            host.outputChanged(s);
        }
        if (control.animation) host.repaintMatrixViews(false);
        if (control.pauses) stepPause(host, control);
        model.stepDone(run);
        ++s.cycles;
        // Checked after the counter rises, so a limit of 3 stops after exactly three cycles; a
        // stop already requested stays requested.
        if (control.cycleLimit && !control.stopRequested)
            control.stopRequested = s.cycles >= *control.cycleLimit;
        present = advance(c, s);
    }

    host.protocolLine(model.endLine(run, host.nowMs() - started));
    model.runEnded(run);
    host.repaintMatrixViews(true);
    control.running = false;
    return {s.cycles, true};
}

}  // namespace lumor
