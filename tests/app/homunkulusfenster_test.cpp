// The Homunkulus window's maze menu: a new maze drawn in the field editor and written, the maze
// changed without writing, and mazes loaded and saved under chosen names.
#include "app/homunkulusfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/protokollfenster.h"
#include "core/textdatei.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

// Each test runs on a copied program folder, so saved mazes never touch the real one, and the file
// dialogs are replaced so no modal window opens.
class HomunculusWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("homunkulusfenster");
        folder = (copy->root() / "pf").string() + "/";
        session = std::make_unique<Session>(folder, Random(5));
        session->loadLanguage();
        // An ASSERT failing here stops the test before the window is built.
        ASSERT_TRUE(session->loadStartModel());
        protocol = std::make_unique<ProtocolWindow>(*session);
        window = std::make_unique<HomunculusWindow>(*session, *protocol);
        CodingFieldDialogs& d = window->dialogs;
        // The three dialog arguments are ignored: the dialog returns whatever `chosen` holds when
        // it is called, so each test sets `chosen` before every menu action.
        d.openFile = [this](const QString&, const QString&, const QString&) { return chosen; };
        d.saveFile = d.openFile;
        // Errors are collected instead of shown, so tests can count and compare them.
        d.showError = [this](const QString& text) { errors << text; };
        window->show();
    }
    // Objects are torn down in the reverse order of creation: the window refers to protocol and
    // session, and the copied folder goes last.
    void TearDown() override {
        window.reset();
        protocol.reset();
        session.reset();
        copy.reset();
    }
    std::string fileText(const std::string& relative) const {
        // A missing file yields "(fehlt)", so a failed read shows up as an unequal text instead of
        // an exception.
        return readFileBytes(folder + relative).value_or("(fehlt)");
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::string folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProtocolWindow> protocol;
    std::unique_ptr<HomunculusWindow> window;
    QString chosen;
    QStringList errors;
};

TEST_F(HomunculusWindowTest, NewMazeIsDrawnInTheFieldEditorAndWritten) {
    HomunculusWorld& world = window->world();
    // Both values are set beforehand so the test can see that a new maze resets them.
    world.separate = true;
    world.maze.set(3, 3, 5);
    chosen = QString::fromStdString(folder + "felderundwege/neu");
    window->newMaze();
    FieldEditor& editor = *window->mazeEditor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_FALSE(window->mazeArea()->isVisible());
    EXPECT_FALSE(world.separate);  // a new maze is learnt jointly
    EXPECT_EQ(world.maze.at(3, 3), 0);
    editor.palette().setValue(4);
    QTest::mouseClick(&editor.fillButton(), Qt::LeftButton);
    EXPECT_EQ(editor.fillButton().text(), QStringLiteral("F\u00FCllen"));
    // Only the Done button writes the file and hands the view back to the maze area.
    QTest::mouseClick(&editor.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(window->mazeArea()->isVisible());
    EXPECT_EQ(world.mazeFile, "felderundwege/neu.irr.txt");
    // The name panel shows the file with one leading blank.
    EXPECT_EQ(window->mazeNamePanel()->text(), QStringLiteral(" felderundwege/neu.irr.txt"));
    EXPECT_EQ(session->settings.mazeFile, "felderundwege/neu.irr.txt");
    const std::string text = fileText("felderundwege/neu.irr.txt");
    EXPECT_TRUE(text.starts_with("Homunkulus Irrgartendatei\r\n70\r\n50\r\n4\r\n")) << text;
    EXPECT_EQ(world.shownMaze(), world.maze);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HomunculusWindowTest, ChangingTheMazeWritesNothing) {
    HomunculusWorld& world = window->world();
    // Two homunculi are placed and the second is recoloured and reshaped, so the test can check
    // that changeMaze puts it back to red and square.
    world.placeHomunculi(2);
    world.current = 2;
    world.homunculi[1].colour = RgbColour{0, 0, 255};
    world.homunculi[1].shape = PenShape::Plus;
    window->changeMaze();
    FieldEditor& editor = *window->mazeEditor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(world.homunculi[1].colour, kRed);
    EXPECT_EQ(world.homunculi[1].shape, PenShape::Square);
    // The maze is cleared and closed with no file name set, so nothing may be written.
    QTest::mouseClick(&editor.clearButton(), Qt::LeftButton);
    QTest::mouseClick(&editor.doneButton(), Qt::LeftButton);
    EXPECT_TRUE(world.mazeFile.empty());
    // This checks that no file named only by the extension appears when the name is empty.
    EXPECT_FALSE(fs::exists(folder + "felderundwege/.irr.txt"));
}

TEST_F(HomunculusWindowTest, LoadAndSaveUnderChosenNames) {
    HomunculusWorld& world = window->world();
    // A file that is no maze: the message, and the maze stays.
    world.maze.set(1, 1, 2);
    ASSERT_TRUE(
        writeFileAtomically(folder + "felderundwege/falsch.irr.txt", "Robot 4.95 Felddatei\r\n"));
    chosen = QString::fromStdString(folder + "felderundwege/falsch.irr.txt");
    window->loadMaze();
    ASSERT_EQ(errors.size(), 1);
    // The message names the file relative to the program folder.
    EXPECT_EQ(errors[0].toStdString(),
              "+++ 'felderundwege/falsch.irr.txt' ist keine g\u00FCltige Irrgartendatei.");
    EXPECT_EQ(world.maze.at(1, 1), 2);

    chosen = QString::fromStdString(folder + "felderundwege/kopie");
    // Save-as appends the extension and writes the maze that still holds the marked cell.
    window->saveMazeAs();
    EXPECT_EQ(world.mazeFile, "felderundwege/kopie.irr.txt");
    chosen = QString::fromStdString(folder + "felderundwege/irrgarten1.irr.txt");
    window->loadMaze();
    EXPECT_EQ(world.mazeFile, "felderundwege/irrgarten1.irr.txt");
    // Loading a shipped maze replaces the marked cell.
    EXPECT_EQ(world.maze.at(1, 1), 0);
    EXPECT_NE(world.maze.at(2, 2), 0);
    chosen = QString::fromStdString(folder + "felderundwege/kopie.irr.txt");
    window->loadMaze();
    // Reloading the copy brings the 2 back, which proves that save-as wrote the maze, and the
    // error count still stands at one.
    EXPECT_EQ(world.maze.at(1, 1), 2);
    EXPECT_EQ(errors.size(), 1);
}

}  // namespace
}  // namespace lumor
