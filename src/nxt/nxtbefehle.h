// The NXT robot's part in a run: its executor in the one run loop (machine/lauf.h). Its own
// command words move the robot and read its sensors through the model (nxt/nxt.h); every other
// word goes to the command set all models share. The same executor serves the NXT window's runs
// and unattended ones; whoever owns it is told what a window shows through the functions below.
#pragma once

#include <functional>
#include <string>

#include "core/codezuteilung.h"
#include "machine/lauf.h"
#include "nxt/nxt.h"

namespace lumor {

class NxtCommands : public ModelExecutor {
  public:
    NxtCommands(NxtModel& model, CodeAllocator& codes) : model_(model), codes_(codes) {}

    // Told at the start of a run that finds no robot connected (the notice is in the protocol
    // already).
    std::function<void(const std::string&)> notConnected;
    // Told at the start of every run with the battery voltage just read (0 without a robot).
    std::function<void(int millivolts)> batteryRead;

    // Registers cleared, memories emptied and the protocol cleared: the no-stop flag cleared,
    // nine fresh chain codes, the battery read, the calibration files read, the sensors
    // configured; without a robot the notice goes to the protocol.
    void runStarted(RunContext& run) override;
    void execute(RunContext& run) override;
    // Motors running without a limit (no-stop mode) stop.
    void runEnded(RunContext& run) override;

    // The message of a run without a robot.
    static std::string notConnectedMessage(const std::string& portName);

  private:
    NxtModel& model_;
    CodeAllocator& codes_;
};

}  // namespace lumor
