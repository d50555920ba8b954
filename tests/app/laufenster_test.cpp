// The Durovu 9 window, its run through the desktop host, the single-step and continue prompts,
// and the output protocol window.
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "programmordnerkopie.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/durovufenster.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

// Four cycles: two pairs learnt into the short-term memory and shown again, outputs logged.
const std::vector<std::string> kFourCycles = {
    "&& aus+",         "merke \"Hund\" = \"bellt\"",
    "zeige \"Hund\"",  "merke \"Katze\" = \"miaut\"",
    "zeige \"Katze\"",
};

// Returns the first push button whose caption equals `text`, or nullptr. Lookups go by caption, so
// they depend on the language the captions are in (German by default).
QPushButton* buttonNamed(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Runs the action on the next modal window that opens (a prompt or the error window).
void onNextModal(std::function<void(QWidget&)> action) {
    // The timer is started before the call that opens the modal window. That call blocks in its
    // own event loop, and the timer fires inside it every 5 ms until a modal widget is active.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing modal is open yet, so the timer keeps polling.
        if (!modal) return;
        // deleteLater lets the timer, and the lambda holding `action`, be destroyed as soon as
        // events are processed, which can happen while `act` is still running; the local copy
        // keeps the function alive until it returns.
        const std::function<void(QWidget&)> act = action;  // outlives the timer
        timer->stop();
        timer->deleteLater();
        act(*modal);
    });
    timer->start();
}

// A session over a copy of the bundled program folder, with its Durovu 9 and protocol windows.
class RunWindows : public ::testing::Test {
  protected:
    // The copy of the program folder is named "laufenster". A fixed seed keeps runs repeatable.
    // The protocol window is created before the Durovu 9 window because that window is given a
    // reference to it.
    void SetUp() override {
        copy.emplace("laufenster");
        root = copy->root();
        session = std::make_unique<Session>((root / "pf").string() + "/", Random(7));
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        protocol = std::make_unique<ProtocolWindow>(*session);
        window = std::make_unique<Durovu9Window>(*session, *protocol);
    }
    // Teardown runs in reverse order of dependence: the Durovu 9 window before the protocol window
    // it refers to, and both before the folder copy is removed.
    void TearDown() override {
        window.reset();
        protocol.reset();
        copy.reset();
    }
    // The assertion matters because Start does nothing until a program is entered (see
    // StartWithoutAnEnteredProgramDoesNothing). An ASSERT inside this helper returns only from the
    // helper, not from the calling test.
    void enter(const std::vector<std::string>& program) {
        session->setProgramText(program);
        session->enter();
        ASSERT_TRUE(session->matrices.programEntered);
    }
    // Clicks "Start"; the run goes on inside the click and has ended when it returns.
    void clickStart() {
        QPushButton* start = buttonNamed(*window, QStringLiteral("Start"));
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    // An empty protocol gives an empty string, so startsWith checks fail instead of reading past
    // the end of the list.
    QString lastProtocolLine() const {
        const QStringList lines = protocol->lines();
        return lines.isEmpty() ? QString() : lines.back();
    }

    // Optional, so the copy is made in SetUp and removed in TearDown at a chosen point rather than
    // at fixture destruction.
    std::optional<test::ProgramFolderCopy> copy;
    fs::path root;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProtocolWindow> protocol;
    std::unique_ptr<Durovu9Window> window;
};

TEST_F(RunWindows, StartRunsTheProgramAndShowsItsOutput) {
    enter(kFourCycles);
    // With the protocol setting on, the run shows the protocol window;
    // StoppEndsTheRunDuringItsPause checks that it stays hidden when the setting is off.
    session->settings.protocol = true;
    // Speed 1 keeps the pauses between cycles short, so the synchronous run in clickStart finishes
    // quickly.
    window->setSpeed(1);
    window->show();
    QSignalSpy finished(window.get(), &Durovu9Window::runFinished);
    clickStart();

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(session->state.cycles, 4);
    // The last "zeige" of kFourCycles recalls "Katze", so the output field ends with "miaut".
    EXPECT_EQ(window->outputText().trimmed(), QStringLiteral("miaut"));
    EXPECT_FALSE(window->addressText().isEmpty());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("ausgabeprozent"))->text(),
              QStringLiteral("100.00 %"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Durovu 9 [1024]"));
    EXPECT_TRUE(protocol->isVisible());
    EXPECT_TRUE(protocol->lines().contains(QStringLiteral(">zeige (100.00%) [Befehlszeile: 2]")));
    // Each run ends with a summary line: the cycle count, then " Zyklen (" and an elapsed time.
    EXPECT_TRUE(lastProtocolLine().startsWith(QStringLiteral("4 Zyklen (")));
    EXPECT_FALSE(session->control.running);
}

// Without enter(), Start emits no runFinished, writes no protocol line and leaves the bracketed
// part out of the title.
TEST_F(RunWindows, StartWithoutAnEnteredProgramDoesNothing) {
    session->setProgramText(kFourCycles);
    window->show();
    QSignalSpy finished(window.get(), &Durovu9Window::runFinished);
    clickStart();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(protocol->lines().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Durovu 9 "));
}

TEST_F(RunWindows, StoppEndsTheRunDuringItsPause) {
    enter(kFourCycles);
    // At this slower speed the run is still between cycles when the timer clicks "Stopp" after 450
    // ms; the click is processed because the run handles events while it waits.
    window->setSpeed(300);
    window->show();
    QTimer::singleShot(450, window.get(), [this] {
        QTest::mouseClick(buttonNamed(*window, QStringLiteral("Stopp")), Qt::LeftButton);
    });
    clickStart();

    EXPECT_GE(session->state.cycles, 1);
    EXPECT_LT(session->state.cycles, 4);
    // A stopped run still writes its summary line, with the number of cycles it finished.
    EXPECT_TRUE(lastProtocolLine().startsWith(QString::number(session->state.cycles) +
                                              QStringLiteral(" Zyklen (")));
    EXPECT_FALSE(protocol->isVisible());  // the setting "Protokoll" is off
}

TEST_F(RunWindows, ClosingTheWindowStopsTheRun) {
    enter(kFourCycles);
    window->setSpeed(300);
    window->show();
    // Closing the window while it runs ends the run; the summary line is written all the same.
    QTimer::singleShot(450, window.get(), [this] { window->close(); });
    clickStart();
    EXPECT_LT(session->state.cycles, 4);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(lastProtocolLine().contains(QStringLiteral(" Zyklen (")));
}

// One row per answer. Yes keeps single step on and asks before every cycle (4 questions). No ends
// the run after the first question. Cancel turns single step off, emitting singleStepChanged once,
// and then finishes all four cycles.
TEST_F(RunWindows, TheSingleStepAnswerDecidesHowTheRunGoesOn) {
    const struct {
        StepAnswer answer;
        int cycles;
        int questions;
        bool singleStepAfter;
    } cases[] = {
        {StepAnswer::Yes, 4, 4, true},
        {StepAnswer::No, 1, 1, true},
        {StepAnswer::Cancel, 4, 1, false},  // "Abbruch" goes on at the slider's speed
    };
    // The program is entered once for all three rows. The cycle count starts again from zero at
    // each Start, since the third row again expects 4.
    enter(kFourCycles);
    window->setSpeed(1);
    window->show();
    for (const auto& c : cases) {
        // Reset on every row because a Cancel in the row before leaves it off.
        session->settings.singleStep = true;
        int questions = 0;
        QString caption;
        // The prompt records the title at the moment it is asked, showing the bracketed part is
        // already in the title while the run waits for an answer.
        window->setSingleStepPrompt([&] {
            ++questions;
            caption = window->windowTitle();
            return c.answer;
        });
        QSignalSpy switched(window.get(), &Durovu9Window::singleStepChanged);
        clickStart();
        // The answer is streamed as a number so a failure shows which row it came from.
        const int answer = static_cast<int>(c.answer);
        EXPECT_EQ(session->state.cycles, c.cycles) << answer;
        EXPECT_EQ(questions, c.questions) << answer;
        EXPECT_EQ(session->settings.singleStep, c.singleStepAfter) << answer;
        EXPECT_EQ(switched.count(), c.singleStepAfter ? 0 : 1) << answer;
        EXPECT_EQ(caption, QStringLiteral(" Durovu 9 [1024]")) << answer;
        EXPECT_TRUE(lastProtocolLine().startsWith(QString::number(c.cycles) + " Zyklen"));
    }
}

// requestRun shows the window and only marks the request. The run starts later from the event
// loop, which QTRY_COMPARE keeps spinning, and the mark is cleared once the run has finished.
TEST_F(RunWindows, AStartRequestRunsWhenTheWindowIsShown) {
    enter(kFourCycles);
    window->setSpeed(1);
    QSignalSpy finished(window.get(), &Durovu9Window::runFinished);
    window->requestRun();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->runRequested());
    QTRY_COMPARE(finished.count(), 1);
    EXPECT_FALSE(window->runRequested());
    EXPECT_EQ(session->state.cycles, 4);
    // Waiting lets any late activation events arrive; they must not start a second run.
    QTest::qWait(50);  // activation after the run starts none of its own
    EXPECT_EQ(finished.count(), 1);
}

// Each click flips settings.protocol, shows or hides the protocol window to match, and emits
// protocolToggled with the new value.
TEST_F(RunWindows, TheProtocolButtonTogglesTheSettingAndTheWindow) {
    window->show();
    QSignalSpy toggled(window.get(), &Durovu9Window::protocolToggled);
    QPushButton* button = buttonNamed(*window, QStringLiteral("Protokoll"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(session->settings.protocol);
    EXPECT_TRUE(protocol->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(session->settings.protocol);
    EXPECT_FALSE(protocol->isVisible());
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(0).at(0).toBool(), true);
    EXPECT_EQ(toggled.at(1).at(0).toBool(), false);
}

// The slider starts at 500 in fresh settings. setSpeed stores the value in the session's settings,
// so a second window over the same session opens at 1200.
TEST_F(RunWindows, TheSpeedSliderIsKeptInTheSettings) {
    EXPECT_EQ(window->speed(), 500);
    window->setSpeed(1200);
    EXPECT_EQ(session->settings.durovuSpeed, 1200);
    Durovu9Window second(*session, *protocol);
    EXPECT_EQ(second.speed(), 1200);
}

// The example program's output is a word right-aligned in 128 characters: the field shows the
// word alone, as large as the field allows, and keeps the whole text in its tooltip.
TEST_F(RunWindows, OutputFieldShowsTheWordReadably) {
    // prog1 from the copied program folder prints a word right-aligned in the 128-character
    // output.
    const auto program = readTextFile((root / "pf/programme/prog1.txt").string());
    ASSERT_TRUE(program.has_value());
    enter(splitLines(program->bytes));
    session->settings.protocol = true;
    window->setSpeed(1);
    window->resize(1400, 270);
    window->show();
    auto* output = window->findChild<QLineEdit*>(QStringLiteral("ausgabe"));
    ASSERT_NE(output, nullptr);
    // While the field is empty it keeps this point size; after output it uses the size measured
    // below.
    EXPECT_EQ(output->font().pointSize(), 9);  // empty
    clickStart();
    EXPECT_EQ(output->text(), QStringLiteral("miaut"));
    EXPECT_EQ(window->fullOutputText().size(), 128);  // 1024 positions, eight to a character
    EXPECT_TRUE(window->fullOutputText().endsWith(QStringLiteral(" miaut")));
    EXPECT_EQ(output->toolTip(), window->fullOutputText());
    // In the wide 1400-pixel window the size is capped at 26 points.
    EXPECT_EQ(output->font().pointSize(), 26);
    window->resize(320, 270);
    // After narrowing, the size is the field width divided by 5, rounded and capped at 26: a
    // 100-pixel field gives 20 points, a 200-pixel field gives 40 and so 26.
    EXPECT_EQ(output->font().pointSize(),
              std::min(26, static_cast<int>(std::lrint(output->width() / 5.0))));
    // The font change must not change the window's height.
    EXPECT_EQ(window->height(), 270);
    // The protocol window shows the output without its blanks; the lines themselves stay exact.
    const QStringList lines = protocol->lines();
    // The protocol stores the output as one blank followed by the full 128 characters; indexOf
    // looks for that exact line.
    const qsizetype at = lines.indexOf(QStringLiteral(" ") + window->fullOutputText());
    ASSERT_GE(at, 0);
    auto* list = protocol->findChild<QListWidget*>(QStringLiteral("protokoll"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(static_cast<int>(at))->text(), QStringLiteral(" miaut"));
    EXPECT_EQ(list->item(static_cast<int>(at))->toolTip(), lines.at(at));
}

// After switching the settings to English and reloading the lists, applyCaptions changes the
// button captions and the protocol window's title and menu.
TEST_F(RunWindows, CaptionsFollowTheLanguage) {
    session->settings.language = Language::English;
    session->loadLanguage();
    window->applyCaptions();
    protocol->applyCaptions();
    EXPECT_NE(buttonNamed(*window, QStringLiteral("Stop")), nullptr);
    EXPECT_NE(buttonNamed(*window, QStringLiteral("Close")), nullptr);
    EXPECT_EQ(protocol->windowTitle(), QStringLiteral(" Output log"));
    auto* menu = protocol->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Log"));
}

// Five ways of answering: the three buttons, Return answering Yes and Escape answering Cancel.
// Each prompt is opened without a parent over the built-in German lists.
TEST(SingleStepPrompt, EveryAnswerAndKey) {
    const struct {
        std::function<void(SingleStepPrompt&)> act;
        StepAnswer answer;
        const char* what;
    } cases[] = {
        {[](SingleStepPrompt& p) { p.yesButton()->click(); }, StepAnswer::Yes, "Ja"},
        {[](SingleStepPrompt& p) { p.noButton()->click(); }, StepAnswer::No, "Nein"},
        {[](SingleStepPrompt& p) { p.cancelButton()->click(); }, StepAnswer::Cancel, "Abbruch"},
        {[](SingleStepPrompt& p) { QTest::keyClick(&p, Qt::Key_Return); }, StepAnswer::Yes,
         "Enter"},
        {[](SingleStepPrompt& p) { QTest::keyClick(&p, Qt::Key_Escape); }, StepAnswer::Cancel,
         "Escape"},
    };
    for (const auto& c : cases) {
        // Fresh settings for each case, so the stored place checked at the end comes from this
        // case's prompt.
        Settings settings;
        QString title;
        QString labels;
        onNextModal([&](QWidget& modal) {
            auto* prompt = qobject_cast<SingleStepPrompt*>(&modal);
            ASSERT_NE(prompt, nullptr);
            title = prompt->windowTitle();
            for (QLabel* label : prompt->findChildren<QLabel*>()) labels += label->text();
            c.act(*prompt);
        });
        EXPECT_EQ(askSingleStep(nullptr, settings, LanguageLists()), c.answer) << c.what;
        EXPECT_EQ(title, QStringLiteral(" Einzelschritt"));
        EXPECT_EQ(labels, QStringLiteral("Weiter?"));
        EXPECT_TRUE(settings.windows[7].left.has_value()) << "the place is kept";
    }
}

// The prompt asks about the window's fields: wherever it was kept, and where it has no place
// yet, it stands clear of the window, and the keyboard answers it.
TEST_F(RunWindows, SingleStepPromptStandsBesideTheModelWindow) {
    // The window is placed at a known spot and must be exposed before the prompt can be placed
    // relative to its frame.
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The prompt must keep clear of the window both with a stored place that overlaps it and with
    // no stored place at all.
    for (const bool stored : {true, false}) {
        WindowGeometry& place = session->settings.windows[7];
        // The place is reset for each pass so the two passes do not affect each other.
        place = {};
        if (stored) place.left = place.top = 150;  // over the address field
        QRect prompt;
        onNextModal([&](QWidget& modal) {
            prompt = modal.frameGeometry();
            QTest::keyClick(&modal, Qt::Key_Return);
        });
        EXPECT_EQ(askSingleStep(window.get(), session->settings, session->lists), StepAnswer::Yes);
        EXPECT_FALSE(prompt.isEmpty());
        EXPECT_FALSE(prompt.intersects(window->frameGeometry())) << stored;
    }
}

// The continue prompt's title is blank after trimming, it shows the text it was given, it has a
// single button, Return answers it, and its place is stored afterwards.
TEST(ContinuePrompt, ShowsItsTextAndOneButton) {
    Settings settings;
    QString title, text;
    qsizetype buttons = 0;
    onNextModal([&](QWidget& modal) {
        auto* prompt = qobject_cast<ContinuePrompt*>(&modal);
        ASSERT_NE(prompt, nullptr);
        title = prompt->windowTitle();
        text = prompt->text();
        buttons = prompt->findChildren<QPushButton*>().size();
        QTest::keyClick(prompt, Qt::Key_Return);
    });
    askToContinue(nullptr, QStringLiteral("Das Programm wartet. Weiter?"), settings,
                  LanguageLists());
    EXPECT_EQ(title.trimmed(), QString());
    EXPECT_EQ(text, QStringLiteral("Das Programm wartet. Weiter?"));
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(settings.windows[26].left.has_value());
}

// Five protocol lines, then a filter string is typed for each row and the view, the count label
// and both lists are checked.
TEST_F(RunWindows, TheFilterShowsMatchingLinesAndTheirCount) {
    for (const char* line :
         {">merke (100.00%) [Befehlszeile: 1]", ">zeige (100.00%) [Befehlszeile: 2]",
          "                          bellt", ">zeige (99.00%) [Befehlszeile: 4]",
          "4 Zyklen (00:00:00)"})
        protocol->appendLine(line);
    protocol->show();
    auto* filter = protocol->findChild<QLineEdit*>(QStringLiteral("filter"));
    auto* count = protocol->findChild<QLabel*>(QStringLiteral("anzahl"));
    auto* all = protocol->findChild<QListWidget*>(QStringLiteral("protokoll"));
    auto* filtered = protocol->findChild<QListWidget*>(QStringLiteral("gefiltert"));
    ASSERT_TRUE(filter && count && all && filtered);

    const struct {
        const char* text;
        int shown;  // -1: no filter
        const char* count;
    } cases[] = {
        {"zeige", 2, "2"}, {"  bellt ", 1, "1"}, {"Zeige", 0, "0"},  // case counts
        {"xyz", 0, "0"},   {"   ", -1, ""},      {"Befehlszeile", 3, "3"},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty filter so the typed text is the whole filter.
        filter->clear();
        QTest::keyClicks(filter, QString::fromLatin1(c.text));
        EXPECT_EQ(protocol->filteredCount(), c.shown) << c.text;
        EXPECT_EQ(count->text(), QString::fromLatin1(c.count)) << c.text;
        EXPECT_EQ(filtered->isVisible(), c.shown >= 0) << c.text;
        EXPECT_EQ(all->isVisible(), c.shown < 0) << c.text;
        EXPECT_EQ(filtered->count(), std::max(c.shown, 0)) << c.text;
    }

    // The last row's filter, "Befehlszeile", is still in place, and a line appended under it is
    // counted at once, raising 3 to 4.
    protocol->appendLine(">zeige (100.00%) [Befehlszeile: 6]");  // while the filter stands
    EXPECT_EQ(count->text(), QStringLiteral("4"));

    // "Löschen" empties the protocol and the filter.
    auto* menu = protocol->findChild<QMenuBar*>()->actions().at(0)->menu();
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Löschen")) action->trigger();
    EXPECT_TRUE(protocol->lines().isEmpty());
    EXPECT_EQ(filter->text(), QString());
    EXPECT_EQ(protocol->filteredCount(), -1);
    EXPECT_TRUE(all->isVisible());
}

// Three names must be refused: the existing file, the same name in capitals, and the name without
// an extension. Each refusal returns false and leaves the existing file's contents untouched.
TEST_F(RunWindows, SavingNeverOverwritesAFile) {
    protocol->appendLine(">zeige (100.00%) [Befehlszeile: 2]");
    protocol->appendLine(
        "          M\xFC"
        "ller");  // Windows-1252
    const QString folder = QString::fromStdString((root / "pf").string());
    const QString existing = folder + QStringLiteral("/alt.txt");
    ASSERT_TRUE(writeFileAtomically(fromQt(existing), "alter Inhalt\n"));

    for (const QString& name :
         {existing, folder + QStringLiteral("/ALT.TXT"), folder + QStringLiteral("/alt")}) {
        QString message, caption;
        onNextModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            message = box->text();
            // The box is closed with its Ok button if it has one, and otherwise accepted.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        });
        EXPECT_FALSE(protocol->saveAs(name)) << name.toStdString();
        EXPECT_EQ(caption, QStringLiteral(" +++ Fehler"));
        // A name ending in ".TXT" is shown as typed, while the other two are shown as folder plus
        // "alt.txt", so ".txt" is added to a name without an extension before the check.
        const QString shown = name.endsWith(QStringLiteral(".TXT")) ? name : folder + "/alt.txt";
        EXPECT_EQ(message, QStringLiteral("existiert bereits. ") + shown);
    }
    EXPECT_EQ(readFileBytes(fromQt(existing)), "alter Inhalt\n");

    // Saving under a new name adds ".txt", ends every line with "\n" and writes the line bytes
    // unchanged.
    EXPECT_TRUE(protocol->saveAs(folder + QStringLiteral("/neu")));
    EXPECT_EQ(readFileBytes(fromQt(folder + QStringLiteral("/neu.txt"))),
              ">zeige (100.00%) [Befehlszeile: 2]\n          M\xFCller\n");
}

// Only lines with a "[Befehlszeile: N]" part yield a number, and numbers above 1024 are accepted;
// every other line gives -1. Double-clicking the row that has a number emits commandLineRequested
// once with that number, and the row without one emits nothing.
TEST_F(RunWindows, ADoubleClickNamesTheCommandLine) {
    const struct {
        const char* line;
        int number;
    } cases[] = {
        {">zeige (100.00%) [Befehlszeile: 12]", 12},
        {">unbekannt ( 0.00%) [Befehlszeile: 1025]", 1025},
        {"                  bellt", -1},
        {" [Hund]", -1},
        {"4 Zyklen (00:00:01)", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(protocol->commandLineNumberOf(c.line), c.number) << c.line;

    protocol->appendLine(cases[0].line);
    protocol->appendLine(cases[2].line);
    protocol->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(protocol.get()));
    QSignalSpy requested(protocol.get(), &ProtocolWindow::commandLineRequested);
    auto* list = protocol->findChild<QListWidget*>(QStringLiteral("protokoll"));
    // Each row is clicked once before the double-click, at the centre of its rectangle.
    for (int row = 0; row < 2; ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 12);
}

}  // namespace
}  // namespace lumor
