/*
 * Builds a windowless NXT run for the session: each call makes a fresh link, model and executor,
 * fills the model with the settings' move amounts and the link with the settings' port name, and
 * wraps the executor in a ModelRun. The run's start opens the port before the executor's startRun,
 * and its end calls endRun before closing the port.
 */
#include "app/nxtunbeaufsichtigt.h"

#include <QThread>
#include <iostream>
#include <memory>

#include "app/qttext.h"
#include "nxt/nxtbefehle.h"

namespace lumor {

namespace {

struct UnattendedRobot {
    NxtLink link;
    // The members are built in declaration order, so the link exists before the model that takes
    // it and the model before the commands that take it.
    NxtModel model{link};
    NxtCommands commands{model};
};

}  // namespace

std::optional<ModelRun> unattendedModelRun(Session& session, ModelKind kind) {
    if (kind != ModelKind::Nxt) return std::nullopt;
    // The static holder keeps the robot alive after the function returns, because the run's
    // lambdas hold it by reference; a later call replaces it with a new robot.
    static std::unique_ptr<UnattendedRobot> robot;
    robot = std::make_unique<UnattendedRobot>();
    UnattendedRobot& r = *robot;
    const NxtMoves& m = session.settings.nxtMoves;
    r.model.amounts = {m.forward,     m.littleForward, m.backward,   m.littleBackward, m.right,
                       m.littleRight, m.left,          m.littleLeft, m.turnAround};
    // A plain thread sleep, since no window events need handling.
    r.model.wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    r.link.setPortName(session.settings.serialPort);
    r.commands.notConnected = [&r](const std::string& message) {
        std::cerr << toQt(message).toStdString() << "\n";
        if (!r.link.replyText().empty())
            std::cerr << toQt(r.link.replyText()).toStdString() << "\n";
    };
    ModelRun run;
    run.execute = r.commands.executor();
    run.start = [&r](const MachineContext& c, RunState& s) {
        r.link.connectPort();
        r.commands.startRun(c, s);
    };
    run.end = [&r](const MachineContext& c, RunState& s) {
        r.commands.endRun(c, s);
        r.link.closePort();
    };
    return run;
}

}  // namespace lumor
