// The desktop application's host of a run: pending events are processed while the run pauses,
// the single-step question is a dialog, the protocol goes to the protocol window and the fields
// to the Durovu 9 window.
#pragma once

#include <QElapsedTimer>

#include "machine/lauf.h"

namespace lumor {

class Durovu9Window;
class ProtocolWindow;

class QtMachineHost : public MachineHost {
  public:
    QtMachineHost(Durovu9Window& window, ProtocolWindow& protocol);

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

  private:
    Durovu9Window& window_;
    ProtocolWindow& protocol_;
    QElapsedTimer clock_;
};

}  // namespace lumor
