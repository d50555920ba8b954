/*
 * Implements the run host for the desktop. Times come from a clock started in the constructor, and
 * sleeping blocks the calling thread. Pumping processes pending Qt events, protocol calls go to
 * the protocol window, and the run's other notices are forwarded unchanged to the model window.
 */
#include "app/fensterwirt.h"

#include <QCoreApplication>
#include <QThread>

#include "app/protokollfenster.h"

namespace lumor {

QtMachineHost::QtMachineHost(RunWindow& window, ProtocolWindow& protocol)
    : window_(window), protocol_(protocol) {
    clock_.start();
}

void QtMachineHost::pumpEvents() {
    QCoreApplication::processEvents();
}

std::int64_t QtMachineHost::nowMs() {
    // Milliseconds since this host was constructed.
    return clock_.elapsed();
}

void QtMachineHost::sleepMs(int ms) {
    // Zero or negative waits return at once.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

StepAnswer QtMachineHost::askSingleStep() {
    return window_.askSingleStep();
}

void QtMachineHost::startProtocol(bool show) {
    // Each start clears the previous protocol, even when the window stays hidden.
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
    window_.cycleFetched(state);
}

bool QtMachineHost::wantsCommandLine() {
    return window_.wantsCommandLine();
}

void QtMachineHost::outputChanged(const RunState& state) {
    window_.outputChanged(state);
}

void QtMachineHost::repaintMatrixViews(bool endOfRun) {
    window_.matrixViewsDue(endOfRun);
}

void QtMachineHost::showMessage(const std::string& message) {
    window_.runMessage(message);
}

void QtMachineHost::askContinue(const std::string& text) {
    window_.askContinue(text);
}

}  // namespace lumor
