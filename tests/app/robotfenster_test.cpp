// The Robot window: a Robot program started from the main window runs in it, the mouse steers
// "folgedermaus" and "Stopp" ends the run; the field editor and the path menu.
#include "app/robotfenster.h"

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "programmordnerkopie.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/feldansicht.h"
#include "app/feldeditor.h"
#include "app/hauptfenster.h"
#include "app/protokollfenster.h"
#include "core/textdatei.h"
#include "sitzung/sitzung.h"
#include "worlds/weltdateien.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

bool waitUntil(const std::function<bool()>& condition, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Steps carried out one after the other from a timer, so that they act while a run (a loop that
// processes events) goes on: each step waits until its condition holds, then acts.
class Script : public QObject {
  public:
    void then(std::function<bool()> condition, std::function<void()> action) {
        steps_.push_back({std::move(condition), std::move(action)});
    }
    void start() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (done() || !steps_[next_].condition()) return;
            steps_[next_++].action();
        });
        timer_.start();
    }
    bool done() const { return next_ >= steps_.size(); }

  private:
    struct Step {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class RobotWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("robotfenster");
        folder = copy->folder();
        session = std::make_unique<Session>(folder, Random(13));
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        ASSERT_TRUE(session->loadStartProgram());
        window = std::make_unique<MainWindow>(*session);
        MainWindowDialogs& d = window->dialogs;
        d.showError = [this](const QString& text) { errors << text; };
        d.askSave = [](const QString&) { return false; };
        d.confirmRunWithErrors = [](int) { return true; };
        RobotDialogs r;
        r.openFile = [this](const QString&, const QString&, const QString&) { return chosen; };
        r.saveFile = r.openFile;
        r.showError = [this](const QString& text) { errors << text; };
        robot().setDialogs(r);
        robot().setContinuePrompt([](const QString&) {});
    }
    void TearDown() override {
        window.reset();
        session.reset();
        copy.reset();
    }
    RobotWindow& robot() { return window->robotWindow(); }
    QAction& action(QWidget& in, const char* name) {
        auto* a = in.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    QPushButton& button(QWidget& in, const char* name) {
        auto* b = in.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    // The pixel of the robot mark's centre, moved by whole cells.
    QPoint besideRobot(int columns, int rows) {
        const QPointF cell = robot().fieldArea().cell();
        const RobotWorld& w = robot().world();
        return QPointF((w.x + columns) * cell.x(), (w.y + rows) * cell.y()).toPoint();
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::string folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    QString chosen;
    QStringList errors;
};

// "Start" in the main window runs a Robot program in the Robot window; clicks right of the robot
// make "folgedermaus" walk right, a click below it turns it, and "Stopp" ends the run.
TEST_F(RobotWindowTest, MouseSteersTheRunAndStoppEndsIt) {
    ASSERT_TRUE(window->loadProgram("programme/robotmaus.txt"));
    robot().setSpeed(20);
    session->settings.protocol = true;
    const RobotWorld& w = robot().world();
    Script script;
    script.then([&] { return session->control.running && robot().isVisible(); },
                [&] {
                    EXPECT_TRUE(robot().runSquareYellow());
                    QTest::mouseClick(&robot().fieldArea(), Qt::LeftButton, {}, besideRobot(3, 0));
                });
    script.then(
        [&] { return w.learnPath.count >= 3; },
        [&] { QTest::mouseClick(&robot().fieldArea(), Qt::LeftButton, {}, besideRobot(0, 3)); });
    script.then([&] { return w.learnPath.count >= 5 && w.learnPath.step(w.learnPath.count) == 8; },
                [&] { QTest::mouseClick(&button(robot(), "stopp"), Qt::LeftButton); });
    script.start();
    action(*window, "start").trigger();
    ASSERT_TRUE(waitUntil([&] { return script.done() && !session->control.running; }));
    EXPECT_EQ(robot().windowTitle(), QStringLiteral(" Robot [1024](30)"));
    EXPECT_FALSE(robot().runSquareYellow());
    EXPECT_EQ(w.learnPath.step(1), 6);
    EXPECT_EQ(w.learnPath.step(w.learnPath.count), 8);
    EXPECT_EQ(std::pair(w.learnPath.startColumn, w.learnPath.startRow), std::pair(35, 25));
    const QStringList protocol = window->protocolWindow().lines();
    ASSERT_FALSE(protocol.isEmpty());
    EXPECT_TRUE(protocol.last().endsWith(QStringLiteral(" Schritte")))
        << protocol.last().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Feld" > "Neu": rectangles with the left button get random values, with Shift and the right
// button the palette's value; "Fertig" writes the field and makes it the original one.
TEST_F(RobotWindowTest, FieldEditorDrawsRectanglesAndWritesTheNewField) {
    robot().prepareAndShow();
    chosen = QString::fromStdString(folder + "felderundwege/neu");
    action(robot(), "feldneu").trigger();
    FieldEditor& editor = robot().fieldEditor();
    ASSERT_TRUE(editor.isVisible());
    FieldArea& area = editor.area();
    const QPointF cell = area.cell();
    auto at = [&](double column, double row) {
        return QPointF(column * cell.x(), row * cell.y()).toPoint();
    };
    QTest::mouseClick(&area, Qt::LeftButton, {}, at(2, 3));
    QTest::mouseClick(&area, Qt::LeftButton, {}, at(6, 5));
    editor.palette().setValue(7);
    QTest::mouseClick(&area, Qt::RightButton, Qt::ShiftModifier, at(10, 10));
    QTest::mouseClick(&area, Qt::RightButton, Qt::ShiftModifier, at(11, 11));
    const RobotField& field = robot().world().currentField;
    for (int x = 1; x <= 12; ++x)
        for (int y = 1; y <= 12; ++y) {
            const int v = field.at(x, y);
            if (x >= 3 && x <= 6 && y >= 4 && y <= 5)
                EXPECT_TRUE(v >= 1 && v <= 29) << x << "," << y;
            else if (x == 11 && y == 11)
                EXPECT_EQ(v, 7);
            else
                EXPECT_EQ(v, 0) << x << "," << y;
        }
    QTest::mouseClick(&editor.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(robot().world().fieldFile, "felderundwege/neu.fld.txt");
    RobotField written;
    ASSERT_TRUE(readFieldFile(folder, "felderundwege/neu.fld.txt", written).ok());
    EXPECT_EQ(written, field);
    EXPECT_EQ(robot().world().originalField, field);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Weg" > "Laden...", "Lernen" and "Abfragen" on the bundled field: the query walks the learnt
// path again.
TEST_F(RobotWindowTest, PathMenuLearnsAndQueriesThePath) {
    session->settings.robotFieldFile = "felderundwege/feld1.fld.txt";
    window = std::make_unique<MainWindow>(*session);
    RobotDialogs r;
    r.openFile = [this](const QString&, const QString&, const QString&) { return chosen; };
    r.saveFile = r.openFile;
    r.showError = [this](const QString& text) { errors << text; };
    robot().setDialogs(r);
    ASSERT_TRUE(session->loadModel("modelle/robot.txt") == std::nullopt);
    robot().prepareAndShow();
    robot().setSpeed(1);
    chosen = QString::fromStdString(folder + "felderundwege/bogen.weg.txt");
    action(robot(), "wegladen").trigger();
    const RobotWorld& w = robot().world();
    ASSERT_EQ(w.learnPath.count, 53);
    action(robot(), "weglernen").trigger();
    action(robot(), "wegabfragen").trigger();
    EXPECT_EQ(w.searchPath.count, w.learnPath.count);
    EXPECT_EQ(w.searchPath, w.learnPath);
    EXPECT_FALSE(session->control.running);

    // "aktuelles Feld ändern" shows the learnt path over the field while it waits.
    FieldEditor& editor = robot().fieldEditor();
    const auto editorPicture = [&] {
        action(robot(), "aktuellesfeldaendern").trigger();
        EXPECT_TRUE(editor.isVisible());
        const QImage picture = editor.area().picture();
        QTest::mouseClick(&editor.doneButton(), Qt::LeftButton);
        return picture;
    };
    const QImage withPath = editorPicture();
    robot().world().learnPath = RobotPath{};
    EXPECT_NE(editorPicture(), withPath);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace lumor
