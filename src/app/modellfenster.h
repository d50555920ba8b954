// What every model window shares (" Durovu 9", " Robot", " Turtle-Grafik", Homunkulus and NXT):
// the main window's run request, which the window carries out when it is activated; "Stopp",
// "Protokoll" and "Schließen"; the run with the settings' run control; the single-step question
// of its runs; the matrix-view repaints and messages a run passes to the main window; and its
// place in the settings under its window number.
//
// A model window derives from it, builds its fields and buttons, and implements run(): it
// prepares its model, calls runModel with the model's executor, and emits runFinished.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "app/fensterwirt.h"

namespace lumor {

class ModelExecutor;
class ProtocolWindow;
class Session;

class ModelWindow : public QWidget, public RunWindow {
    Q_OBJECT
  public:
    ModelWindow(Session& session, ProtocolWindow& protocol, int windowNumber,
                QWidget* parent = nullptr);

    // The main window's "Start": the window is shown and runs the program when activated.
    void requestRun();
    bool runRequested() const { return runRequested_; }
    // Runs the entered program now ("Start"); nothing while a run goes on or when no program is
    // entered.
    virtual void run() = 0;
    void stop();  // "Stopp"

    // The single-step question of a run: the prompt, or what replaces it (tests answer through
    // a function of their own). "Abbruch" switches the setting off at once.
    StepAnswer askSingleStep() override;
    void setSingleStepPrompt(std::function<StepAnswer()> prompt);

    // Repaints the matrix views during animated runs (false) and at the end of a run (true).
    std::function<void(bool endOfRun)> repaintViews;
    // Shows a message of a run or of a world (a file that failed) where the main window wants it.
    std::function<void(const std::string& message)> showMessage;
    // The run's host reaches the main window through these.
    void matrixViewsDue(bool endOfRun) override {
        if (repaintViews) repaintViews(endOfRun);
    }
    void runMessage(const std::string& message) override {
        if (showMessage) showMessage(message);
    }

  signals:
    void runFinished();
    void singleStepChanged(bool on);  // the main menu's check mark follows
    void protocolToggled(bool on);

  protected:
    // Clears the run request; call at the beginning of run().
    void takeRunRequest() { runRequested_ = false; }
    // The body of run(): the run settings read into the session's RunControl (pauses of speedMs),
    // the entered program run in the model through a host over this window, and the single-step
    // setting kept as the run left it ("Abbruch" in the question switches it off).
    void runModel(ModelExecutor& model, int speedMs);
    void toggleProtocol();  // "Protokoll"
    void closeButton();     // "Schließen"
    void storeGeometry();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // "Stopp" is the default button (Return) and "Schließen" the cancel button (Escape).
    void keyPressEvent(QKeyEvent* event) override;

    Session& session_;
    ProtocolWindow& protocol_;

  private:
    const int windowNumber_;
    bool runRequested_ = false;
    std::function<StepAnswer()> singleStepPrompt_;
};

}  // namespace lumor
