// The Robot's window (" Robot"): the field with the robot and its paths, the speed slider, the
// buttons that run and stop a program and draw the paths, the names of the field, path and
// coding-field files, the run square, and the menus "Simulation", "Feld", "Weg", "Kodierfeld".
//
// The window owns the Robot's world (worlds/robot.h) and only draws it and forwards input: a
// click on the field during a run gives the direction "folgedermaus" follows; the field editor
// and the path editor change the world's fields and learning path. A run, a path query and the
// learning of a path are loops on the user-interface thread that process pending events between
// steps, so "Stopp", the slider, the menus and the mouse act while they go on.
#pragma once

#include <QWidget>
#include <functional>

#include "app/menuebeschriftung.h"
#include "app/modellfenster.h"
#include "worlds/robot.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;

namespace lumor {

class CodingFieldMenu;
class FieldArea;
class FieldEditor;
class ProtocolWindow;
class Session;

// The file dialogs of the window; replaceable so that tests answer them without a dialog.
struct RobotDialogs {
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        openFile;
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        saveFile;
    std::function<void(const QString& text)> showError;
};

class RobotWindow : public ModelWindow, public RobotView {
    Q_OBJECT
  public:
    RobotWindow(Session& session, ProtocolWindow& protocol, QWidget* parent = nullptr);

    RobotWorld& world() { return world_; }
    FieldArea& fieldArea() { return *area_; }
    FieldEditor& fieldEditor() { return *editor_; }
    void setDialogs(RobotDialogs dialogs);
    void setContinuePrompt(std::function<void(const QString&)> prompt);

    // The main window's "Roboter": the world prepared (field and coding field read) and shown.
    void prepareAndShow();
    void run() override;  // "Start": nothing while a run goes on or when no program is entered
    int speed() const;
    void setSpeed(int ms);
    bool runSquareYellow() const { return running_; }
    void applyCaptions();

    // Menu actions.
    void newField();
    void loadField();
    void loadCurrentField();
    void changeCurrentField();
    void saveFieldAs();
    void newPath();
    void loadPath();
    void savePathAs();
    void learnPath();
    void queryPath();
    void finishEditing();  // "Fertig"

    // RunWindow
    void askContinue(const std::string& text) override;
    // RobotView
    void pictureChanged() override;
    void namesChanged() override;
    void runningChanged(bool running) override;
    void captionChanged(const std::string& caption) override;
    void longTermLearnt() override;
    void longTermRecalled() override;
    void fileMessage(const std::string& message) override;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class Editing { None, NewField, CurrentField, NewPath };

    void buildMenus();
    RunContext context(MachineHost& host);
    void fieldClicked(QPointF position, Qt::MouseButton button);
    void pathClicked(QPointF position);
    void showEditor(Editing editing);
    void storeSettings();
    QString folder() const;
    QString chosenName(bool save, int title, int filterText, const char* pattern);
    std::string storedName(const QString& chosen) const;
    void refreshPicture();

    RobotWorld world_;
    MachineContext machine_;  // of the menu's path learning and query
    RobotDialogs dialogs_;
    std::function<void(const QString&)> continuePrompt_;
    bool running_ = false;
    bool prepared_ = false;
    Editing editing_ = Editing::None;
    std::string editedFile_;
    std::vector<RobotMark> editMarks_;  // the learnt path over a field being changed
    std::vector<QLineF> pathLines_;
    QPointF lastClick_;

    QMenuBar* menuBar_ = nullptr;
    QMenu* simulationMenu_ = nullptr;
    QMenu* fieldMenu_ = nullptr;
    QMenu* pathMenu_ = nullptr;
    CodingFieldMenu* codingMenu_ = nullptr;
    QAction* analyseAction_ = nullptr;
    MenuCaptions captions_;
    FieldArea* area_ = nullptr;
    FieldEditor* editor_ = nullptr;
    QWidget* controls_ = nullptr;
    QSlider* speed_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* protocolButton_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* learnButton_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* bothButton_ = nullptr;
    QPushButton* pathDone_ = nullptr;
    QLabel* fieldName_ = nullptr;
    QLabel* pathName_ = nullptr;
    QLabel* codingName_ = nullptr;
    QLabel* runSquare_ = nullptr;
};

}  // namespace lumor
