// The NXT model's own command words during a run, ahead of the command set every model shares,
// and what a run of the NXT model does at its start and end.
//
// execute has the shape of the shared executeCommand(context, state): the run loop calls it in
// its place (MachineContext::execute) and it hands every word that is not the NXT's own on to
// executeCommand.
#pragma once

#include <functional>
#include <string>

#include "machine/virizu9zer.h"
#include "nxt/nxt.h"

namespace lumor {

class NxtCommands {
  public:
    explicit NxtCommands(NxtModel& model) : model_(model) {}

    // The continue prompt of "warte"; without one "warte" goes straight on.
    std::function<void()> continuePrompt;
    // Told once per run, at its first cycle, when the run started without a robot connected.
    std::function<void(const std::string&)> notConnected;

    // After the shared start of a run: the no-stop flag cleared, the battery shown, the
    // calibration files read, the sensors configured.
    void startRun(const MachineContext& context, RunState& state);
    void execute(const MachineContext& context, RunState& state);
    // After the last cycle: motors running without a limit (no-stop mode) stop.
    void endRun(const MachineContext& context, RunState& state);

    // The executor to put into MachineContext::execute.
    std::function<void(const MachineContext&, RunState&)> executor();

    // The message of a run without a robot.
    static std::string notConnectedMessage(const std::string& portName);

  private:
    NxtModel& model_;
    bool noticePending_ = false;
};

}  // namespace lumor
