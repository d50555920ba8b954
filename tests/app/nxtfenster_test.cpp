// The NXT window over the fake brick: the link fields, a run through the NXT executor, a
// command window, the motion-program upload, and the random paper from settings to file,
// preview and PDF.
#include "app/nxtfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "app/nxtbefehlsfenster.h"
#include "app/nxteinstellungen.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "nxt/nxtpaar.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Each test gets a session on its own copy of the program folder, seeded with Random(9) and
// holding the NXT model, plus a protocol window and the NXT window built on both; info dialogs are
// recorded in infos instead of being shown.
class NxtWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("nxtfenster");
        session = std::make_unique<Session>(copy->folder(), Random(9));
        session->loadLanguage();
        // An empty result from loadModel means the model loaded; any value stops the test before
        // the windows are built.
        ASSERT_FALSE(session->loadModel("modelle/nxt.txt"));
        protocol = std::make_unique<ProtocolWindow>(*session);
        window = std::make_unique<NxtWindow>(*session, *protocol);
        // A modal box would block the test, so the hook only records each message as "title:
        // text".
        window->dialogs.showInfo = [this](const QString& title, const QString& text) {
            infos << title + QStringLiteral(": ") + text;
        };
    }
    // The NXT window holds a reference to the protocol window, so it goes first; the folder copy
    // goes last, after everything that uses its files.
    void TearDown() override {
        window.reset();
        protocol.reset();
        copy.reset();
    }
    void enter(const std::vector<std::string>& program) {
        session->setProgramText(program);
        session->enter();
        ASSERT_TRUE(session->matrices.programEntered);
    }
    // Matches an action by object name or by its shown text, and returns nullptr when none
    // matches.
    QAction* action(const QString& name) {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->objectName() == name || a->text() == name) return a;
        return nullptr;
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProtocolWindow> protocol;
    std::unique_ptr<NxtWindow> window;
    QStringList infos;
};

TEST_F(NxtWindowTest, ConnectsToTheBrickAndRunsAProgram) {
    // The fake brick supplies the device the window connects to and logs every telegram it
    // receives.
    test::FakeBrickPair brick;
    session->settings.serialPort = brick.device();
    window->show();
    window->connectPort();
    EXPECT_TRUE(window->lampConnected());
    EXPECT_EQ(window->batteryText(), QStringLiteral("7480 mV"));
    EXPECT_EQ(window->replyText(), QStringLiteral("Ok  [ 2 11 0 56 29 ]"));
    EXPECT_TRUE(window->portTimeText().endsWith(QStringLiteral(" ms")));

    enter({"vorwaerts", "schaue \"blick\"", "zeige \"blick\""});
    session->settings.protocol = true;
    // Clearing the log leaves only the run's telegrams for the checks below, not those sent while
    // connecting.
    brick.clearLog();
    window->run();
    EXPECT_EQ(session->state.cycles, 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" LEGO NXT-Robot [2048](30)"));
    const std::vector<std::string> sent = brick.telegrams();
    // Only presence is checked, so the order in which the run sent its telegrams does not matter.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "00 04 ff 32 03 02 00 20 0f 00 00 00"),
              sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "00 05 03 01 00"), sent.end());  // touch sensor
    // "schaue" read three sensors at 500 against a calibration of zeros: black everywhere.
    EXPECT_TRUE(protocol->lines().contains(QStringLiteral(" SSS (500,500,500)")));

    // A command window sends its command and shows the reply in its status field.
    QWidget* tone = window->commandWindows().open(QStringLiteral("playtone"));
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->windowTitle(), QStringLiteral(" playtone"));
    QTest::mouseClick(tone->findChild<QPushButton*>(QStringLiteral("Spielen")), Qt::LeftButton);
    EXPECT_EQ(brick.telegrams().back(), "00 03 b8 01 f4 01");
    EXPECT_EQ(tone->findChild<QLineEdit*>(QStringLiteral("status"))->text(),
              QStringLiteral(" Ok  [ 2 3 0 ]"));
    // Closed here so the command window does not stay open while the fixture tears the NXT window
    // down.
    window->commandWindows().window(QStringLiteral("playtone"))->close();
}

TEST_F(NxtWindowTest, WithoutRobotTheRunSaysSoOnce) {
    session->settings.serialPort = "/nonexistent/nxt";
    window->show();
    window->connectPort();
    EXPECT_FALSE(window->lampConnected());
    enter({"vorwaerts", "rechts", "schaue \"blick\"", "halte"});
    session->settings.protocol = true;
    window->run();
    EXPECT_EQ(session->state.cycles, 4);
    // Although the run goes through all four commands, the missing-robot line appears exactly once
    // in the protocol.
    EXPECT_EQ(protocol->lines().filter(QStringLiteral("Kein NXT-Roboter verbunden")).size(), 1);
    EXPECT_TRUE(window->replyText().contains(QStringLiteral("Kein NXT-Roboter verbunden")));
}

TEST_F(NxtWindowTest, UploadReportsNbcsFailure) {
    QAction* upload = action(QStringLiteral("nbchochladen"));
    ASSERT_NE(upload, nullptr);
    upload->trigger();
    // The upload finishes on its own time, so the event loop keeps running while the reply is
    // polled for up to 180 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window->replyText().startsWith(QStringLiteral("+++ nbc")), 180000);
    EXPECT_TRUE(window->replyText().contains(QStringLiteral("Download failed")))
        << fromQt(window->replyText());
}

TEST_F(NxtWindowTest, RandomPaperFromSettingsToFilePreviewAndPdf) {
    Settings& s = session->settings;
    s.paperShape = PaperShape::Rectangles;
    s.paperSize = PaperSize::A4;
    s.paperBoxWidth = 10;
    s.paperBoxHeight = 10;
    const QString folder =
        QString::fromStdString(copy->folder()) + QStringLiteral("zufallspapier/");
    // The hook hands back a name without extension, and the window writes the field as
    // neu.lego.txt.
    window->dialogs.chooseFieldFile = [&](bool) -> std::optional<QString> {
        return folder + "neu";
    };
    // Accepting the paper dialog unchanged keeps the rectangles, A4 and 10 mm boxes set above.
    window->dialogs.paperSettings = [] { return true; };
    window->show();
    window->newRandomField();
    const auto bytes = readFileBytes(fromQt(folder) + "neu.lego.txt");
    ASSERT_TRUE(bytes);
    const auto lines = splitLines(*bytes);
    // A4 at 600 dpi with 10 mm boxes: 29 rows of 21 columns.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"Rechtecke", "DINA4", "1.0", "1.0", "29", "21", "30"}));
    EXPECT_EQ(window->field().name, "neu.lego.txt");
    // A pixel near the corner that is not white shows the new field was drawn into the paint area.
    EXPECT_NE(window->paintAreaImage().pixel(2, 2), QColor(Qt::white).rgb());

    // A field of another feature count is not loaded; the reply names the field in force.
    writeFileAtomically(fromQt(folder) + "zwanzig.lego.txt",
                        "Rechtecke\r\nDINA4\r\n1.0\r\n1.0\r\n1\r\n1\r\n20\r\n255\r\n");
    // The file written above declares 20 features against the 30 of neu.lego.txt, so it is refused
    // and the 29x21 field stays.
    window->dialogs.chooseFieldFile = [&](bool) -> std::optional<QString> {
        return folder + "zwanzig.lego.txt";
    };
    window->loadRandomField();
    EXPECT_EQ(window->replyText(), QStringLiteral(" neu.lego.txt [29x21]"));

    const QString pdf = QString::fromStdString(copy->root().string()) + "/feld.pdf";
    // The printer hook sends the output to a PDF file in the copy's root and accepts.
    window->dialogs.preparePrinter = [&](QPrinter& printer) {
        printer.setOutputFileName(pdf);
        return true;
    };
    window->printRandomField();
    // More than 1000 bytes rules out an empty PDF.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// " b " matches "b" and moves to the front with its blanks kept, a new name goes first, and a list
// of ten is left untouched.
TEST(NxtRecentNames, FrontMovesAndFullListKeepsOut) {
    std::vector<std::string> recent{"a", " b ", "c"};
    rememberNxtName(recent, "b");
    EXPECT_EQ(recent, (std::vector<std::string>{" b ", "a", "c"}));
    rememberNxtName(recent, "d");
    EXPECT_EQ(recent.front(), "d");
    rememberNxtName(recent, "B");  // letter case counts
    EXPECT_EQ(recent.size(), 5u);
    std::vector<std::string> full(10, "x");
    rememberNxtName(full, "neu");
    // No entry is pushed out for the new name; the name is simply not added.
    EXPECT_EQ(full, std::vector<std::string>(10, "x"));
}

}  // namespace
}  // namespace lumor
