// The desktop application's host of a run, for every model window: pending events are processed
// while the run pauses, the protocol goes to the protocol window, and what a run shows goes to
// the model window that runs it (the " Durovu 9" window, the " Robot" window, ...).
#pragma once

#include <QElapsedTimer>
#include <string>

#include "machine/lauf.h"

namespace lumor {

class ProtocolWindow;

// What a model window does for the run it hosts. Only the single-step question is required;
// a window shows as much of the rest as it has fields for.
class RunWindow {
  public:
    virtual ~RunWindow() = default;

    // The single-step question ("Weiter?" with "Ja", "Nein", "Abbruch").
    virtual StepAnswer askSingleStep() = 0;
    // The address and command of a cycle were fetched.
    virtual void cycleFetched(const RunState& state) { (void)state; }
    // True when the window shows the program line of every cycle.
    virtual bool wantsCommandLine() { return false; }
    virtual void outputChanged(const RunState& state) { (void)state; }
    // During animated runs (false) and at the end of a run (true).
    virtual void matrixViewsDue(bool endOfRun) { (void)endOfRun; }
    // A message of the run the user can act upon (a data file that failed).
    virtual void runMessage(const std::string& message) { (void)message; }
    // The continue prompt of the models' "warte", until it is dismissed.
    virtual void askContinue(const std::string& text) { (void)text; }
};

class QtMachineHost : public MachineHost {
  public:
    QtMachineHost(RunWindow& window, ProtocolWindow& protocol);

    void pumpEvents() override;
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
    StepAnswer askSingleStep() override;
    void startProtocol(bool show) override;
    bool protocolVisible() override;
    void protocolLine(const std::string& line) override;
    void cycleFetched(const RunState& state) override;
    bool wantsCommandLine() override;
    void outputChanged(const RunState& state) override;
    void repaintMatrixViews(bool endOfRun) override;
    void showMessage(const std::string& message) override;
    void askContinue(const std::string& text) override;

  private:
    RunWindow& window_;
    ProtocolWindow& protocol_;
    QElapsedTimer clock_;
};

}  // namespace lumor
