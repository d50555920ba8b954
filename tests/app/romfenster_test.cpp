// The ROM window and the pair window over a copy of the bundled program folder (N = 1024): cells
// toggled by click and key, saved, and recalled by a program's "laderom"; the pairs typed,
// locked, saved, exported and entered into the ROM.
#include "app/romfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <optional>

#include "app/hauptfenster.h"
#include "app/paarfenster.h"
#include "app/qttext.h"
#include "app/romraster.h"
#include "core/textdatei.h"
#include "machine/datendateien.h"
#include "programmordnerkopie.h"
#include "rom/rombits.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Lets a session run a program with no user interface. Events and protocol output are dropped, and
// single-step questions are always answered Yes. Time is a counter that only sleepMs advances, so
// every wait in a run ends at once without real delay.
class QuietHost : public MachineHost {
  public:
    void pumpEvents() override {}
    std::int64_t nowMs() override { return clock; }
    void sleepMs(int ms) override { clock += ms; }
    StepAnswer askSingleStep() override { return StepAnswer::Yes; }
    void startProtocol(bool) override {}
    bool protocolVisible() override { return false; }
    void protocolLine(const std::string&) override {}
    std::int64_t clock = 0;  // advances only while the run waits
};

// Each test gets its own copy of the program folder and a session seeded with 5. The ROM window
// sits in an optional so that it is built only after SetUp has loaded the language and the start
// model. The size check matters because the file offsets and pair lengths below assume N = 1024.
class RomWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session.loadLanguage();
        ASSERT_TRUE(session.loadStartModel());
        ASSERT_EQ(session.params.matrixSize, 1024);
        rom.emplace(session);
        answerDialogs(rom->dialogs);
        answerDialogs(rom->pairWindow().dialogs);
    }
    // Open and save dialogs both return `chosen`. A save question is recorded and answered with
    // `saveAnswer`, and errors are collected. The ROM window and its pair window share these
    // stubs, so questions from either one end up in a single list in the order they were asked.
    void answerDialogs(EditorDialogs& d) {
        d.openFile = [this](const QString&, const QString&, const QString&) { return chosen; };
        d.saveFile = d.openFile;
        d.askSave = [this](const QString& question) {
            questions << question;
            return saveAnswer;
        };
        d.showError = [this](const QString& text) { errors << text; };
    }
    // Runs a program from scratch: fresh memories, "laderom" first.
    Vector recall(const std::string& question) {
        // The program first loads the ROM, then answers the given question, so the output is the
        // ROM's answer to it.
        session.setProgramText({"laderom", "beantworte " + question});
        session.enter();
        QuietHost host;
        EXPECT_TRUE(session.start(host).started);
        // The output is read as soon as start returns, so the test relies on the run having ended
        // by then.
        return session.state.output;
    }
    // Path of the ROM file for N = 1024 inside this test's folder copy.
    std::string romFile() const { return romFilePath(copy.folder(), 1024); }
    QAction& action(QWidget& window, const char* name) {
        auto* a = window.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }

    test::ProgramFolderCopy copy{"romfenster"};
    Session session{copy.folder(), Random(5)};
    std::optional<RomWindow> rom;
    QString chosen;
    bool saveAnswer = true;
    QStringList questions;
    QStringList errors;
};

TEST_F(RomWindowTest, ToggledCellIsRecalledBeforeAndAfterSaving) {
    rom->show();
    ASSERT_TRUE(std::filesystem::exists(romFile()));  // made, all clear, on the first show
    EXPECT_EQ(rom->image().setCells(), 0);
    EXPECT_EQ(rom->windowTitle(), QStringLiteral(" ROM "));

    // A click on row 700, column 9; the space key on row 3, column 4 and back again.
    RomGrid& grid = rom->grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(700, 9).center());
    grid.setCurrentCell(3, 4);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(rom->image().cell(3, 4));
    // Return toggles the current cell again, which clears (3, 4). That is why only the clicked
    // cell at row 700 is counted next.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(rom->image().setCells(), 1);
    EXPECT_TRUE(rom->image().cell(700, 9));
    EXPECT_TRUE(rom->isChanged());
    // The changed state is also shown on a panel through its dynamic property "geaendert".
    EXPECT_TRUE(rom->changedPanel().property("geaendert").toBool());

    // While the window shows, "laderom" reads the unsaved grid.
    EXPECT_EQ(listPositions(recall("!700"), 1024), "9 ");

    action(*rom, "speichern").trigger();
    EXPECT_FALSE(rom->isChanged());
    const std::string bytes = readFileBytes(romFile()).value_or("");
    ASSERT_EQ(bytes.size(), 3u * 1024 * 1024);
    // Each cell takes one 3-byte line, and index 0 is row 1024, column 1024. For row 700, column
    // 9: (1024 − 700) · 1024 + (1024 − 9) = 331776 + 1015 = 332791, so the line starts at byte
    // 998373.
    const std::size_t line = (1024 - 700) * 1024 + (1024 - 9);
    EXPECT_EQ(bytes.substr(3 * line, 3), "01\n");

    // Hidden, the window leaves "laderom" to the file.
    rom->close();
    // The grid was saved before closing, so closing asks nothing.
    EXPECT_TRUE(questions.isEmpty());
    // The window is hidden now, so the same answer can only come from the saved file.
    EXPECT_EQ(listPositions(recall("!700"), 1024), "9 ");
}

TEST_F(RomWindowTest, ClosingAsksForAChangedGridAndForgetsOnNo) {
    rom->show();
    action(*rom, "fuellen").trigger();
    saveAnswer = false;
    rom->close();
    // Exactly one question is asked, and its text is message 2 of the session's lists. Answering
    // no drops the filled grid.
    EXPECT_EQ(questions, QStringList{toQt(session.lists.message(2))});
    EXPECT_FALSE(rom->isChanged());
    rom->show();  // read again from the untouched file
    EXPECT_EQ(rom->image().setCells(), 0);
}

// The window starts with one empty pair row. Typing into the question and answer edits writes into
// the current table row, "neu" adds a row, and "sperren" locks the current one, which shows as a
// changed row height.
TEST_F(RomWindowTest, PairsAreTypedLockedSavedAndEntered) {
    rom->show();
    PairWindow& pairs = rom->pairWindow();
    action(*rom, "paare").trigger();
    ASSERT_TRUE(pairs.isVisible());
    EXPECT_EQ(pairs.windowTitle(), toQt(session.lists.caption(150)));
    ASSERT_EQ(pairs.rows().size(), 1u);

    QTest::keyClicks(&pairs.questionEdit(), QStringLiteral("!5"));
    QTest::keyClicks(&pairs.answerEdit(), QStringLiteral("!6"));
    EXPECT_EQ(pairs.table().item(0, 0)->text(), QStringLiteral("!5"));
    EXPECT_TRUE(pairs.isChanged());
    action(pairs, "neu").trigger();
    QTest::keyClicks(&pairs.questionEdit(), QStringLiteral("!7"));
    QTest::keyClicks(&pairs.answerEdit(), QStringLiteral("!8"));
    action(pairs, "sperren").trigger();  // the pop-up menu on the current row
    EXPECT_EQ(pairs.table().rowHeight(1), PairWindow::kLockedRowHeight);
    EXPECT_EQ(pairs.table().rowHeight(0), PairWindow::kOpenRowHeight);
    action(pairs, "neu").trigger();
    QTest::keyClicks(&pairs.questionEdit(), QStringLiteral("ohne Zeichen"));
    QTest::keyClicks(&pairs.answerEdit(), QStringLiteral("!9"));

    // Entering the pairs into the ROM sets only cell (5, 6). The locked pair is skipped, and the
    // pair whose question lacks "!" is reported as an error ending with the pair's text.
    action(pairs, "insrom").trigger();
    EXPECT_TRUE(rom->image().cell(5, 6));
    EXPECT_FALSE(rom->image().cell(7, 8));  // locked
    EXPECT_EQ(rom->image().setCells(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" ohne Zeichen - !9")));

    action(pairs, "speichern").trigger();
    // The saved file starts with the pair count, then one line per pair with question and answer
    // joined by a backslash.
    EXPECT_EQ(readFileBytes(copy.folder() + "rom/_rom.paare1024").value_or(""),
              "3\n!5\\!6\n!7\\!8\nohne Zeichen\\!9\n2\n");

    // "Sichern als...": the ending is added once, and an existing file is never overwritten.
    chosen = QString::fromStdString(copy.folder() + "rom/export");
    action(pairs, "sichernals").trigger();
    const std::string exported = copy.folder() + "rom/export.paare1024";
    ASSERT_TRUE(std::filesystem::exists(exported));
    const std::string first = readFileBytes(exported).value_or("");
    EXPECT_EQ(first.find('\n'), 1u);
    // The export has a different form: a first line of one character, three pairs of 2 · 1025 + 2
    // = 2052 bytes each, and two closing bytes, giving 2 + 6156 + 2 = 6160 bytes.
    EXPECT_EQ(first.size(), 2 + 3 * (2 * 1025 + 2) + 2);
    pairs.deleteAll();
    chosen = QString::fromStdString(exported);
    errors.clear();
    // All pairs are deleted and the same name is chosen again. The file must stay byte for byte as
    // before, and message 5 is reported.
    action(pairs, "sichernals").trigger();
    EXPECT_EQ(readFileBytes(exported).value_or(""), first);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(toQt(session.lists.message(5))));
}

TEST_F(RomWindowTest, ShortRomFileKeepsTheGridAndSaysSo) {
    rom->show();
    rom->grid().setCurrentCell(1, 1);
    QTest::keyClick(&rom->grid(), Qt::Key_Space);
    // The file is replaced by one only two lines long, so hiding and showing reads a file that is
    // too short.
    ASSERT_TRUE(writeFileAtomically(romFile(), "01\n01\n"));
    rom->hide();
    rom->show();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("+++ ROM-Datei")));
    // The failed read keeps the grid as it was in memory, so the cell set before is still set.
    EXPECT_TRUE(rom->image().cell(1, 1));
}

// The main window's entry "ROM" and its closing questions: program, ROM, pairs in that order.
TEST(RomInMainWindow, EntryAndClosingQuestions) {
    test::ProgramFolderCopy copy("romhaupt");
    Session session(copy.folder(), Random(2));
    session.loadLanguage();
    ASSERT_TRUE(session.loadStartModel());
    ASSERT_TRUE(session.loadStartProgram());
    MainWindow window(session);
    QStringList questions;
    // One recorder, always answering no, serves the main window, the ROM window and the pair
    // window, so the list shows the order in which closing asks.
    auto asked = [&](const QString& q) {
        questions << q;
        return false;
    };
    window.dialogs.askSave = asked;
    window.dialogs.showError = [](const QString&) {};
    window.romWindow().dialogs.askSave = asked;
    window.romWindow().pairWindow().dialogs.askSave = asked;
    auto* entry = window.findChild<QAction*>(QStringLiteral("rom"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), toQt(session.lists.caption(34)));
    window.show();
    entry->trigger();
    ASSERT_TRUE(window.romWindow().isVisible());
    // Clearing marks the ROM as changed and adding a row marks the pairs as changed, so both ask
    // on close.
    window.romWindow().clear();
    window.romWindow().showPairs();
    window.romWindow().pairWindow().addRow();
    window.close();
    // The program is unchanged, so only the ROM question and then the pairs question appear.
    EXPECT_EQ(questions,
              (QStringList{toQt(session.lists.message(2)), toQt(session.lists.message(3))}));
    // Closing the main window also hides the ROM window.
    EXPECT_FALSE(window.romWindow().isVisible());
}

}  // namespace
}  // namespace lumor
