// The window of the bare machine (" Durovu 9"): address, command, input and output with the
// percentages of their recalls, the speed slider and the buttons that run and stop a program.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "app/modellfenster.h"
#include "machine/lauf.h"

class QLabel;
class QLineEdit;
class QSlider;
class QPushButton;

namespace lumor {

class Session;
class ProtocolWindow;
struct RunState;

class Durovu9Window : public ModelWindow {
    Q_OBJECT
  public:
    Durovu9Window(Session& session, ProtocolWindow& protocol, QWidget* parent = nullptr);

    // Runs the entered program now (the "Start" button); nothing while a run goes on or when no
    // program is entered.
    void run() override;
    int speed() const;
    void setSpeed(int ms);

    // Display of a run (called by the host).
    void showCycle(const RunState& state);
    void showOutput(const RunState& state);
    void clearFields();
    QString addressText() const;
    // The output as the field shows it: the text without the blanks it is right-aligned by.
    QString outputText() const;
    // The output's full display text, blanks included (the field's tooltip).
    QString fullOutputText() const { return fullOutput_; }
    void applyCaptions();

    // The run's host reaches the window through these.
    void cycleFetched(const RunState& state) override { showCycle(state); }
    bool wantsCommandLine() override { return static_cast<bool>(showRunningLine); }
    void outputChanged(const RunState& state) override { showOutput(state); }

    // Shows the program line of the command line that runs; 0 at the end of a run. Called for
    // every cycle in single steps and in slow runs, a few times a second in fast ones.
    std::function<void(int commandLine)> showRunningLine;

  signals:
    void addressClicked(const QString& text);  // the main window selects the matrix table row
    void outputClicked(const QString& text);   // the main window selects the variable table row

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOut();
    void fitFont(QLineEdit& field);
    void showFieldText(QLineEdit& field, const QString& text);
    void reportRunningLine(int commandLine);
    void speedChanged(int ms);

    QString fullOutput_;
    QElapsedTimer runningLineShown_;
    QLabel* addressLabel_ = nullptr;
    QLabel* commandLabel_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QLabel* outputLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* addressPercent_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLineEdit* input_ = nullptr;
    QLineEdit* output_ = nullptr;
    QLabel* outputPercent_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* protocolButton_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace lumor
