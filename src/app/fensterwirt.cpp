#include "app/fensterwirt.h"

#include <QCoreApplication>
#include <QThread>

#include "app/durovufenster.h"
#include "app/protokollfenster.h"

namespace lumor {

QtMachineHost::QtMachineHost(Durovu9Window& window, ProtocolWindow& protocol)
    : window_(window), protocol_(protocol) {
    clock_.start();
}

void QtMachineHost::pumpEvents() {
    QCoreApplication::processEvents();
}

std::int64_t QtMachineHost::nowMs() {
    return clock_.elapsed();
}

void QtMachineHost::sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

StepAnswer QtMachineHost::askSingleStep() {
    return window_.askSingleStep();
}

void QtMachineHost::startProtocol(bool show) {
    protocol_.clear();
    protocol_.setVisible(show);
}

bool QtMachineHost::protocolVisible() {
    return protocol_.isVisible();
}

void QtMachineHost::protocolLine(const std::string& line) {
    protocol_.appendLine(line);
}

void QtMachineHost::cycleFetched(const RunState& state) {
    window_.showCycle(state);
}

// The window shows the running program line when someone listens for it.
bool QtMachineHost::wantsCommandLine() {
    return static_cast<bool>(window_.showRunningLine);
}

void QtMachineHost::outputChanged(const RunState& state) {
    window_.showOutput(state);
}

// No matrix windows are attached to this host: nothing to repaint.
void QtMachineHost::repaintMatrixViews(bool endOfRun) {
    if (window_.repaintViews) window_.repaintViews(endOfRun);
}

void QtMachineHost::showMessage(const std::string& message) {
    if (window_.showMessage) window_.showMessage(message);
}

}  // namespace lumor
