// A run of the bare machine: the start sequence, cycles while an address is present and no stop
// is requested, the pause after each cycle, and the protocol.
//
// The run is a loop on the caller's thread. Whoever hosts it (the desktop application, the
// unattended command line, a test) implements the small host interface: it processes pending
// events while the run pauses, asks the single-step question, and receives protocol lines and
// display changes. Flags that a host changes while pumping events (stop, single step, speed) live
// in RunControl and are read at the top of every cycle.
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

struct RunResult {
    std::int64_t cycles = 0;
    bool started = false;  // false when no program was entered or a run was going on
};

// Runs the entered program from line 1 until no address follows, a stop is requested or the
// cycle limit is reached. Writes the end line to the protocol in every case.
RunResult runProgram(const MachineContext& context, RunState& state, const ProgramTable& program,
                     MachineHost& host, RunControl& control, const LanguageLists& lists,
                     const ProtocolSwitches& switches, const DisplayOptions& display);

// The pause after a cycle: the single-step question, or the speed delay with events processed at
// least every 51 ms when it is longer than 50 ms.
void stepPause(MachineHost& host, RunControl& control);

}  // namespace lumor
