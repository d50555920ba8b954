// The Turtle's window (" Turtle-Grafik"): the paint area with the turtle's marks and texts, the
// silver position panel, the speed slider, the run buttons and the recording buttons, and the
// menus "Simulation" and "Anzeige". The world (TurtleWorld) does the work; the window shows its
// picture, hosts its runs and forwards the menus.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/modellfenster.h"
#include "worlds/turtle.h"

class QLabel;
class QMenuBar;
class QPushButton;
class QSlider;
class QAction;

namespace lumor {

class Session;
class ProtocolWindow;

class TurtleWindow : public ModelWindow, public TurtleView {
    Q_OBJECT
  public:
    TurtleWindow(Session& session, ProtocolWindow& protocol, SpeechFile& speech, SoundDevice& sound,
                 QWidget* parent = nullptr);
    ~TurtleWindow() override;

    TurtleWorld& world() { return *world_; }
    void run() override;
    int speed() const;
    void setSpeed(int ms);
    QString positionText() const;
    void applyCaptions();

    // The menu entries; the file dialogs are replaceable (tests answer them without a dialog).
    void saveDrawingAs();
    void loadDrawing();
    void recordSpeechFile();
    void showPlane();
    void chooseSpeechFile();
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        openFile;
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        saveFile;

    // Shows the speech window with the current speech file ("Anzeige" > "Sprachdatei").
    std::function<void()> showSpeechWindow;
    // The run's host reaches the window through this.
    void askContinue(const std::string& text) override;

    // The world tells what changed.
    void pictureChanged() override;
    void turtleChanged() override;
    void captionChanged(const std::string& caption) override;
    void paintSizeChanged(int width, int height) override;
    void recordingChanged(bool on) override;
    void fileMessage(const std::string& message) override;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class PaintArea;
    void layOut();
    void speedChanged(int ms);
    void startRecording();  // "Aufnahme"
    void stopRecording();   // the second "Stopp"
    void setRecordingButtons(bool shown);
    // The chosen name relative to the program folder, with the extension when it has no ".".
    std::string relativeName(const QString& chosen, const char* extension) const;

    SpeechFile& speech_;
    SoundDevice& sound_;
    std::unique_ptr<TurtleWorld> world_;
    bool recording_ = false;
    bool recordingWait_ = false;
    std::string recordingFile_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* simulationMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* startAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* loadAction_ = nullptr;
    QAction* recordAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* planeAction_ = nullptr;
    QAction* speechAction_ = nullptr;
    PaintArea* paint_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* protocolButton_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* recordStop_ = nullptr;
};

}  // namespace lumor
