// The Homunkulus window (" Homunkulus"): the maze with every homunculus in its cell, the speed
// slider, the buttons that run, stop and close, the run square, the maze and coding-field file
// names, and the menus "Simulation", "Irrgarten" and "Kodierfeld".
//
// The window owns the world (worlds/homunkulus.h) and runs programs in it through the one run
// loop; it paints the picture the world keeps and follows it through HomunculusView.
#pragma once

#include <QWidget>
#include <functional>

#include "app/kodierfeldmenue.h"
#include "app/modellfenster.h"
#include "worlds/homunkulus.h"

class QLabel;
class QMenuBar;
class QMenu;
class QAction;
class QSlider;
class QPushButton;
class QFrame;

#include "app/feldeditor.h"

namespace lumor {

class Session;
class ProtocolWindow;

// The maze area: paints the world's picture.
class MazeArea : public QWidget {
    Q_OBJECT
  public:
    MazeArea(const HomunculusWorld& world, QWidget* parent);
    // Crosses drawn with the blink option show in white until this is cleared.
    bool whiteCrosses = false;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const HomunculusWorld& world_;
};

class HomunculusWindow : public ModelWindow, public HomunculusView {
    Q_OBJECT
  public:
    HomunculusWindow(Session& session, ProtocolWindow& protocol, QWidget* parent = nullptr);

    HomunculusWorld& world() { return world_; }
    // Runs the entered program now ("Start"); nothing while a run goes on, the maze is edited or
    // no program is entered.
    void run() override;
    int speed() const;
    void setSpeed(int ms);
    void applyCaptions();

    // "Irrgarten" > "Laden...", "Anzeigen", "Sichern als..."; the button "Irrgarten".
    void loadMaze();
    void showMaze();
    void saveMazeAs();
    // "Irrgarten" > "Neu": a file name, an empty maze in the field editor, written after
    // "Fertig"; "Ändern": the field editor on the maze as it is, not written.
    void newMaze();
    void changeMaze();
    FieldEditor* mazeEditor() const { return editor_; }

    // File dialogs and the error window, replaceable by tests.
    CodingFieldDialogs dialogs;
    CodingFieldMenu* codingMenu() const { return codingMenu_; }
    QLabel* mazeNamePanel() const { return mazeName_; }
    QLabel* codingNamePanel() const { return codingName_; }
    QFrame* runSquare() const { return runSquare_; }
    MazeArea* mazeArea() const { return area_; }

    // RunWindow: what the run shows here.
    void askContinue(const std::string& text) override;

    // HomunculusView: the world changed.
    void pictureChanged() override;
    void namesChanged() override;
    void runningChanged(bool running) override;
    void captionChanged(const std::string& caption) override;
    void fileMessage(const std::string& message) override;

    // Replaces the continue prompt (tests answer through a function of their own).
    std::function<void(const std::string& text)> continuePrompt;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOut();
    void closeMazeWindow();  // "Schließen": the editing ends first
    void speedChanged(int ms);
    void keepNames();
    void showEditor(bool on);
    void finishEditing();
    std::string storedName(const QString& chosen) const;
    QString worldFolder() const;

    HomunculusWorld world_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* simulationMenu_ = nullptr;
    QAction* startAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QMenu* mazeMenu_ = nullptr;
    QAction* newMazeAction_ = nullptr;
    QAction* changeMazeAction_ = nullptr;
    QAction* loadMazeAction_ = nullptr;
    QAction* showMazeAction_ = nullptr;
    QAction* saveMazeAction_ = nullptr;
    CodingFieldMenu* codingMenu_ = nullptr;
    MazeArea* area_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* protocolButton_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* mazeButton_ = nullptr;
    FieldEditor* editor_ = nullptr;
    bool editing_ = false;
    std::string editedFile_;  // the maze file "Neu" writes; empty for "Ändern"
    QLabel* mazeName_ = nullptr;
    QLabel* codingName_ = nullptr;
    QFrame* runSquare_ = nullptr;
};

}  // namespace lumor
