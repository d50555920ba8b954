// The Turtle window: a run with its caption, position panel and end line, the drawing menus, the
// recording buttons; and "Start" of the main window in a Turtle model.
#include "app/turtlefenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "core/textdatei.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"
#include "sound/stummgeraet.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

// Returns the first button whose text matches exactly and which is visible, or null. Hidden
// buttons with the same text are passed over, which lets the recording test tell the swapped
// button rows apart.
QPushButton* visibleButton(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

class TurtleWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("turtlefenster");
        folder = copy->folder();
        session = std::make_unique<Session>(folder, Random(5));
        session->loadLanguage();
        // The model path is set before loadStartModel reads it. The ASSERT_EQ makes sure the
        // window is built over a Turtle model.
        session->settings.currentModel = "modelle/turtle.txt";
        ASSERT_TRUE(session->loadStartModel());
        ASSERT_EQ(modelKindOf(session->params.name), ModelKind::Turtle);
        protocol = std::make_unique<ProtocolWindow>(*session);
        window = std::make_unique<TurtleWindow>(*session, *protocol, speech, sound);
        // Both file dialogs are replaced by one stub. It records the folder it is offered and
        // returns `chosen`, so a test sets `chosen` before it triggers a menu entry.
        window->saveFile = [this](const QString&, const QString& in, const QString&) {
            folders << in;
            return chosen;
        };
        window->openFile = window->saveFile;
    }
    void TearDown() override {
        // The window goes first because it was built on references to the protocol window and the
        // session. The folder copy goes last.
        window.reset();
        protocol.reset();
        session.reset();
        copy.reset();
    }
    void runProgram(const std::vector<std::string>& program) {
        session->setProgramText(program);
        session->enter();
        ASSERT_TRUE(session->matrices.programEntered);
        // Speed 1 and a Start click run the whole program before mouseClick returns; the tests
        // check the results right after it.
        window->setSpeed(1);
        window->show();
        QPushButton* start = visibleButton(*window, QStringLiteral("Start"));
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    QAction* actionWithKey(Qt::Key key) const {
        // Compares the shortcut with the single key and returns the first action that has it, or
        // null.
        for (QAction* a : window->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(key)) return a;
        return nullptr;
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::string folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProtocolWindow> protocol;
    SpeechFile speech;
    SilentSoundDevice sound;
    std::unique_ptr<TurtleWindow> window;
    QString chosen;
    QStringList folders;
};

TEST_F(TurtleWindowTest, ARunShowsItsCaptionPositionAndSteps) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Turtle-Grafik"));
    EXPECT_EQ(window->positionText(), QStringLiteral("0.0/0.0 (0\u00B0)"));
    session->settings.protocol = true;
    runProgram({"::turtle", "vielvor", "rechts", "vielvor", "farbe \"blau\"", "wenigzurueck"});
    // The run has 5 commands after "::turtle" (vielvor, rechts, vielvor, farbe, wenigzurueck),
    // which is where the "5 Schritte" line below comes from.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Turtle [1024](30)"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("turtlelage"))->text(),
              QStringLiteral("16.4/6.4 (45\u00B0)"));
    EXPECT_EQ(protocol->lines().back(), QStringLiteral("5 Schritte"));
    EXPECT_FALSE(session->control.running);
    EXPECT_FALSE(window->world().notesOpen());
    // The paint area's picture holds the marks of the run.
    const QImage& shown = window->world().shownPicture();
    const QPoint at = window->world().turtlePixel();
    EXPECT_EQ(QColor(shown.pixel(at)), QColor(255, 0, 0));  // the square's red fill
    EXPECT_GE(window->width(), 300);
}

TEST_F(TurtleWindowTest, MenusSaveAndLoadDrawingsAndTheirKeysAreThere) {
    for (Qt::Key key : {Qt::Key_F9, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F11})
        EXPECT_NE(actionWithKey(key), nullptr) << key;
    runProgram({"::turtle", "ganzvielvor"});
    // "Zeichnung sichern als...": a name without "." gets ".bmp".
    chosen = QString::fromStdString(folder + "bmps/strich");
    // The stub returns "bmps/strich" with no extension, and the file appears as strich.bmp. The
    // folder offered to the dialog is bmps/.
    actionWithKey(Qt::Key_F2)->trigger();
    EXPECT_EQ(folders.last(), QString::fromStdString(folder + "bmps/"));
    ASSERT_TRUE(fs::exists(folder + "bmps/strich.bmp"));
    // "Zeichnung laden...": the paint area takes the picture's size.
    QImage small(480, 360, QImage::Format_RGB32);
    small.fill(QColor(0, 0, 255));
    ASSERT_TRUE(small.save(QString::fromStdString(folder + "bmps/klein.bmp"), "BMP"));
    chosen = QString::fromStdString(folder + "bmps/klein.bmp");
    // The loaded 480 x 360 blue picture replaces the paint size. Its colour is then read back from
    // the plane at (10, 10).
    actionWithKey(Qt::Key_F3)->trigger();
    EXPECT_EQ(window->world().paintWidth(), 480);
    EXPECT_EQ(window->world().paintHeight(), 360);
    EXPECT_EQ(QColor(window->world().plane().pixel(10, 10)), QColor(0, 0, 255));
    // "Zeichenebene" copies the plane onto the paint area.
    actionWithKey(Qt::Key_F5)->trigger();
    // (240, 180) is the middle of the 480 x 360 area, read after F5 copied the plane onto it.
    EXPECT_EQ(QColor(window->world().shownPicture().pixel(240, 180)), QColor(0, 0, 255));
}

TEST_F(TurtleWindowTest, RecordingButtonsTakeThePlacesOfTheRunButtons) {
    window->show();
    chosen = QString::fromStdString(folder + "wavs/probe");
    bool sawRecordingButtons = false;
    // The checks run from a timer that fires while the F4 action triggered below is still under
    // way. If no record button appears, the window is closed so that the action can return.
    QTimer::singleShot(50, window.get(), [&] {
        QPushButton* record = visibleButton(*window, QStringLiteral("Aufnahme"));
        sawRecordingButtons =
            record != nullptr && visibleButton(*window, QStringLiteral("Start")) == nullptr;
        if (!record) {
            window->close();
            return;
        }
        QTest::mouseClick(record, Qt::LeftButton);
        EXPECT_FALSE(record->isEnabled());
        QPushButton* stop = visibleButton(*window, QStringLiteral("Stopp"));
        ASSERT_NE(stop, nullptr);
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    // The stub gives "wavs/probe", and the recording ends up as probe.wav, which the speech file
    // also names.
    actionWithKey(Qt::Key_F4)->trigger();
    EXPECT_TRUE(sawRecordingButtons);
    EXPECT_TRUE(fs::exists(folder + "wavs/probe.wav"));
    EXPECT_EQ(speech.fileName, folder + "wavs/probe.wav");
    EXPECT_NE(visibleButton(*window, QStringLiteral("Start")), nullptr);
    EXPECT_EQ(visibleButton(*window, QStringLiteral("Aufnahme")), nullptr);
}

}  // namespace
}  // namespace lumor
