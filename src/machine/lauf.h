// A run of a program in any model: the start sequence, cycles while an address is present and no
// stop is requested, the pause after each cycle, the cycle limit and the protocol. There is one
// run loop for every model.
//
// The run is a loop on the caller's thread. Whoever hosts it (the desktop application, the
// unattended command line, a test) implements the small host interface: it processes pending
// events while the run pauses, asks the single-step question, and receives protocol lines and
// display changes. Flags that a host changes while pumping events (stop, single step, speed) live
// in RunControl and are read at the top of every cycle.
//
// What differs between the models is their executor (ModelExecutor): the bare machine's carries
// out the common command set alone; a world's (the Robot, the Turtle, the Homunkulus, the NXT
// robot) carries out its own words and hands every other word to executeCommand. The executor
// also prepares the world when a run starts (after the registers are cleared and the two memories
// emptied), may end the run after a step (after the step pause, before the cycle limit is
// checked), writes the run's end line and tidies up when the run is over. The world's window,
// if any, is reached through the executor's own interface, not through the run loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "core/anzeige.h"
#include "core/sprachlisten.h"
#include "machine/virizu9zer.h"
#include "translate/programmtabelle.h"
#include "translate/uebersetzer.h"

namespace lumor {

enum class StepAnswer { Yes, No, Cancel };  // "Ja", "Nein", "Abbruch"

class MachineHost {
  public:
    virtual ~MachineHost() = default;

    virtual void pumpEvents() = 0;           // process pending window messages
    virtual std::int64_t nowMs() = 0;        // a monotonic clock in milliseconds
    virtual void sleepMs(int ms) = 0;        // wait without processing events
    virtual StepAnswer askSingleStep() = 0;  // " Einzelschritt": "Weiter?"

    // The protocol: cleared and shown or hidden when a run starts; lines appended.
    virtual void startProtocol(bool show) = 0;
    virtual bool protocolVisible() = 0;
    virtual void protocolLine(const std::string& line) = 0;

    // Display: the address and command of a cycle were fetched; the output changed; the matrix
    // views should be repainted (animation during a run, and at its end).
    virtual void cycleFetched(const RunState&) {}
    // True when the host shows the command line of every cycle (the running program line); the
    // run then recalls it even when the protocol does not need it.
    virtual bool wantsCommandLine() { return false; }
    virtual void outputChanged(const RunState&) {}
    virtual void repaintMatrixViews(bool endOfRun) { (void)endOfRun; }
    // A message the user can act upon (a data file that could not be written); the run also
    // writes it to the protocol. The desktop shows it in the main window's message panel, an
    // unattended run on its error output.
    virtual void showMessage(const std::string& message) { (void)message; }
    // The continue prompt ("Weiter?" with one button) showing the text, until it is dismissed;
    // where nobody watches, the run goes on at once.
    virtual void askContinue(const std::string& text) { (void)text; }
};

// Run settings and the flags a host changes during a run.
struct RunControl {
    bool singleStep = false;    // "einzelschritt"; "Abbruch" in the prompt switches it off
    bool showProtocol = false;  // "protokoll"
    bool animation = false;
    int speedMs = 500;                       // the pause after each cycle, 1..2000
    std::optional<std::int64_t> cycleLimit;  // "/s:N" on the command line
    bool pauses = true;  // false for unattended runs: nobody watches, nobody answers prompts
    bool running = false;
    bool stopRequested = false;
    // Set from outside the run's thread of control (a signal handler of the unattended run):
    // the run stops before its next cycle, as after "Stopp".
    const std::atomic<bool>* stopSignal = nullptr;
};

// Everything a model's hooks may use during a run.
struct RunContext {
    const MachineContext& machine;
    RunState& state;
    MachineHost& host;
    RunControl& control;
    const LanguageLists& lists;
};

// A model's part in a run; see the top of this file. The defaults are the bare machine's.
class ModelExecutor {
  public:
    virtual ~ModelExecutor() = default;

    // The run has started: registers cleared, memories emptied, protocol cleared.
    virtual void runStarted(RunContext& run) { (void)run; }
    // Carries out the cycle's command (run.state.command and its parameters): the model's own
    // words, and executeCommand for every other word.
    virtual void execute(RunContext& run);
    // After the step pause of every cycle; may set run.control.stopRequested.
    virtual void stepDone(RunContext& run) { (void)run; }
    // The protocol's last line: cycles, message 36 and the elapsed time.
    virtual std::string endLine(RunContext& run, std::int64_t elapsedMs);
    // After the end line; the matrix views are repainted after this.
    virtual void runEnded(RunContext& run) { (void)run; }
};

// The bare machine: the common command set alone.
ModelExecutor& bareMachine();

struct RunResult {
    std::int64_t cycles = 0;
    bool started = false;  // false when no program was entered or a run was going on
};

// Runs the entered program from line 1 in the model of the executor until no address follows, a
// stop is requested or the cycle limit is reached. Writes the end line to the protocol in every
// case.
RunResult runProgram(const MachineContext& context, RunState& state, const ProgramTable& program,
                     MachineHost& host, RunControl& control, const LanguageLists& lists,
                     const ProtocolSwitches& switches, const DisplayOptions& display,
                     ModelExecutor& model = bareMachine());

// The pause after a cycle: the single-step question, or the speed delay with events processed at
// least every 51 ms when it is longer than 50 ms.
void stepPause(MachineHost& host, RunControl& control);

}  // namespace lumor
