/*
 * Carries out what all model windows share. A run request from the main window is stored and
 * started from a queued call, made both on window activation and right after requestRun. Each
 * queued call checks the flag again when it executes, so once the request has been taken, a second
 * call does nothing. Stop, Return, Escape and close act through the session's RunControl flags.
 * The window's place is stored on each move, resize and close while it is visible. runModel copies
 * the settings into RunControl, runs the program through a host over this window, and copies the
 * single-step choice back.
 */
#include "app/modellfenster.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "app/fenstergeometrie.h"
#include "app/fensterwirt.h"
#include "app/protokollfenster.h"
#include "app/rueckfragen.h"
#include "sitzung/sitzung.h"

namespace lumor {

ModelWindow::ModelWindow(Session& session, ProtocolWindow& protocol, int windowNumber,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(session),
      protocol_(protocol),
      windowNumber_(windowNumber) {}

void ModelWindow::requestRun() {
    runRequested_ = true;
    show();
    raise();
    activateWindow();
    // Activation starts the run; where the window system sends no activation (a window that
    // is already active, the offscreen platform), this queued call does.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is read when the call executes, not when it is queued, so a run already
            // started through activation is not started again.
            if (runRequested_) run();
        },
        Qt::QueuedConnection);
}

void ModelWindow::stop() {
    session_.control.stopRequested = true;
}

StepAnswer ModelWindow::askSingleStep() {
    const StepAnswer answer = singleStepPrompt_
                                  ? singleStepPrompt_()
                                  : lumor::askSingleStep(this, session_.settings, session_.lists);
    // Cancel also switches the setting off and tells the main menu, so the question is not asked
    // again.
    if (answer == StepAnswer::Cancel) {
        session_.settings.singleStep = false;
        emit singleStepChanged(false);
    }
    return answer;
}

void ModelWindow::setSingleStepPrompt(std::function<StepAnswer()> prompt) {
    singleStepPrompt_ = std::move(prompt);
}

void ModelWindow::toggleProtocol() {
    const bool on = !session_.settings.protocol;
    session_.settings.protocol = on;
    // The RunControl is changed as well, so a run already going on shows or stops protocolling at
    // once.
    session_.control.showProtocol = on;
    protocol_.setVisible(on);
    emit protocolToggled(on);
}

void ModelWindow::closeButton() {
    session_.control.stopRequested = true;
    // During a run the button only asks the run to stop. The window closes only when no run is
    // going on.
    if (!session_.control.running) close();
}

bool ModelWindow::event(QEvent* event) {
    // The queued call lets activation finish before run() starts.
    if (event->type() == QEvent::WindowActivate && runRequested_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (runRequested_) run();
            },
            Qt::QueuedConnection);
    return QWidget::event(event);
}

void ModelWindow::closeEvent(QCloseEvent* event) {
    session_.control.stopRequested = true;
    // This runs before the window hides, so storeGeometry still sees it visible.
    storeGeometry();
    event->accept();
}

void ModelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    storeGeometry();
}

void ModelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    storeGeometry();
}

void ModelWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            stop();
            break;
        case Qt::Key_Escape:
            closeButton();
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ModelWindow::storeGeometry() {
    // Only a visible window's place is saved.
    if (isVisible()) storeWindowGeometry(*this, session_.settings, windowNumber_);
}

void ModelWindow::runModel(ModelExecutor& model, int speedMs) {
    Session& s = session_;
    RunControl& control = s.control;
    control.speedMs = speedMs;
    control.singleStep = s.settings.singleStep;
    control.animation = s.settings.animation;
    control.showProtocol = s.settings.protocol;
    control.pauses = true;
    QtMachineHost host(*this, protocol_);
    runProgram(s.machineContext(), s.state, s.translator().program(), host, control, s.lists,
               s.translator().switches(), s.displayOptions(), model);
    // Copied back because the run's single-step question can switch it off with "Abbruch".
    s.settings.singleStep = control.singleStep;
}

}  // namespace lumor
