// The main window: typing and translating, the program files and the recent list, commenting,
// the captions of a language, and "Start".
#include "app/hauptfenster.h"

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "programmordnerkopie.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <memory>
#include <set>

#include "app/dateinamenfeld.h"
#include "app/durovufenster.h"
#include "app/homunkulusfenster.h"
#include "app/programmeditor.h"
#include "app/programmfaerbung.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/tabellenbereich.h"
#include "app/turtlefenster.h"
#include "app/unterprogrammeditor.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

// Waits, processing events, until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    // Each wait of 10 ms processes events, so timers and the run loop go on while the condition is
    // polled; false once ms have passed.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Types the text key by key, a line feed as the Return key.
void type(QWidget& widget, const QString& text) {
    // A line feed becomes a Return before the next piece, so "\nvar neu" presses Return and then
    // types "var neu".
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(&widget, Qt::Key_Return);
        QTest::keyClicks(&widget, lines[i]);
    }
}

// The text of column c, one entry per row, in row order.
QStringList column(const QTableView& table, int c) {
    QStringList cells;
    const QAbstractItemModel& model = *table.model();
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.data(model.index(row, c)).toString();
    return cells;
}

// A session started as the application starts it, over a copy of the bundled program folder,
// and its main window whose questions the test answers.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test works on its own copy of the program folder; the session gets the "pf" folder
        // with the trailing "/" and a fixed seed.
        copy.emplace("hauptfenster");
        root = copy->root();
        folder = (root / "pf").string() + "/";
        session = std::make_unique<Session>(folder, Random(11));
    }
    void TearDown() override {
        // The window goes first because it was built on the session, and the session before its
        // folder copy is removed.
        window.reset();
        session.reset();
        copy.reset();
    }
    // The start-up sequence, then the window with every question answered by the test.
    void open() {
        // The steps in the order the application takes at start-up: settings, language, start
        // model, start program, then the window.
        loadSettingsFile(settingsFolder(folder), session->settings);
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        ASSERT_TRUE(session->loadStartProgram());
        window = std::make_unique<MainWindow>(*session);
        MainWindowDialogs& d = window->dialogs;
        // Records the folder each dialog offers and returns the path in chosen; the save dialog
        // answers the same way.
        d.openFile = [this](const QString&, const QString& in, const QString&) {
            folders << in;
            return chosen;
        };
        d.saveFile = d.openFile;
        // Records each question; saveAnswer false stands for "Nein".
        d.askSave = [this](const QString& question) {
            questions << question;
            return saveAnswer;
        };
        d.confirmDeleteAll = [] { return true; };
        d.showError = [this](const QString& text) { errors << text; };
        // Printing is cancelled unless a test supplies its own printer set-up.
        d.setUpPrinter = [](QPrinter&) { return false; };
    }
    QString path(const std::string& relative) const {
        return QString::fromStdString(folder + relative);
    }
    std::string fileText(const std::string& relative) const {
        // "(fehlt)" marks a missing file, so comparing it with a real text fails visibly.
        return readFileBytes(folder + relative).value_or("(fehlt)");
    }
    std::string settingsText() const {
        // The settings file lies under the copy's root, outside the program folder; empty when it
        // was never written.
        return readFileBytes((root / "config" / "lumor" / "lumor.init").string()).value_or("");
    }
    QAction& action(const char* name) const {
        // Actions are found by their object name.
        auto* a = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    ProgramEditor& editor() const { return window->editor(); }
    void writeProgram(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(folder + relative, text));
    }

    // Optional, so SetUp can create it and TearDown can remove it after the window and session are
    // gone.
    std::optional<test::ProgramFolderCopy> copy;
    fs::path root;
    std::string folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    // The path every open or save dialog returns.
    QString chosen;
    bool saveAnswer = false;
    QStringList folders, questions, errors;
};

TEST_F(MainWindowTest, StartUpShowsTheProgramItsNameAndItsTranslation) {
    open();
    // The title names the model loaded at start-up.
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Lumor 5.15 - Modell: Durovu 9 (Grundmaschine)"));
    EXPECT_EQ(editor().lines(), toQt(session->programText()));
    EXPECT_EQ(window->fileNamePanel().fullText(), QStringLiteral(" ") +
                                                      QString::fromStdString(folder) +
                                                      QStringLiteral("programme/prog1.txt "));
    EXPECT_FALSE(window->isModified());
    // prog1 makes four machine lines; the table shows them and the line that follows the last.
    EXPECT_EQ(window->tables().machineTable()->model()->rowCount(), 5);
    EXPECT_EQ(window->messagePanel().text(), QString());
}

TEST_F(MainWindowTest, TypingTranslatesAtMostOncePerWaitingTimeAndFillsTheTables) {
    // A waiting time of 1.5 seconds, long enough to type a few lines inside it.
    session->settings.translationDelay = 1500;
    open();
    // The count already includes the translation made at start-up.
    const int before = window->translationCount();
    editor().moveCursor(QTextCursor::End);
    // Typed well within the waiting time of the translation at start-up: nothing translated yet.
    type(editor(), "\nvar neu\nzeige neu");
    // Typing falls within the waiting time that began with the start-up translation, so nothing is
    // translated yet.
    EXPECT_EQ(window->translationCount(), before);
    EXPECT_TRUE(window->isModified());
    EXPECT_FALSE(column(*window->tables().variableTable(), 0).contains(QStringLiteral("neu")));
    // Once the waiting time is over, the last edits are translated, once.
    ASSERT_TRUE(waitFor([&] { return window->translationCount() > before; }, 5000));
    EXPECT_EQ(window->translationCount(), before + 1);
    EXPECT_TRUE(column(*window->tables().variableTable(), 0).contains(QStringLiteral("neu")));
    // After a pause longer than the waiting time, the first key translates at once and the
    // following ones wait again.
    QTest::qWait(1600);
    type(editor(), "\nzeige");
    EXPECT_EQ(window->translationCount(), before + 2);
    type(editor(), " neu");
    EXPECT_EQ(window->translationCount(), before + 2);
    ASSERT_TRUE(waitFor([&] { return window->translationCount() == before + 3; }, 5000));
    // The two added "zeige neu" lines make machine lines, so four become six.
    EXPECT_EQ(session->translator().program().count(), 6);
}

TEST_F(MainWindowTest, CommandLineNumbersFollowTheTranslation) {
    session->settings.commandLineNumbers = true;
    // Lines that make no machine line (the declaration, the comment, the empty line) are numbered
    // 0; "zeige a" is 1 and "merke" is 2.
    writeProgram("programme/zwei.txt", "var a\n! eins\nzeige a\n\nmerke a = *1\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/zwei.txt"));
    EXPECT_TRUE(editor().numbersShown());
    EXPECT_GT(editor().numberAreaWidth(), 0);
    EXPECT_EQ(editor().machineLines(), (std::vector<int>{0, 0, 1, 0, 2}));
}

TEST_F(MainWindowTest, NewAndSaveAsNeverOverwriteAFile) {
    open();
    const std::string chain = fileText("programme/kette.txt");
    const QStringList before = editor().lines();

    chosen = path("programme/kette.txt");
    // The chosen name already exists, so the new program is refused and the current one stays.
    window->newProgram();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("programme/kette.txt existiert bereits."));
    EXPECT_EQ(session->programFile(), "programme/prog1.txt");
    EXPECT_EQ(editor().lines(), before);

    // "Sichern als..." adds ".txt" and refuses the existing file too.
    chosen = path("programme/kette");
    // ".txt" is added to "kette", and that file exists too.
    window->saveAs();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1], QStringLiteral("programme/kette.txt existiert bereits."));
    EXPECT_EQ(fileText("programme/kette.txt"), chain);

    // A new name is written; the program keeps its own name.
    chosen = path("programme/kopie");
    // Saving under a new name writes a copy, but the program keeps its name, and the dialog was
    // offered the program folder.
    window->saveAs();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(fileText("programme/kopie.txt"), fileText("programme/prog1.txt"));
    EXPECT_EQ(session->programFile(), "programme/prog1.txt");
    EXPECT_EQ(folders.last(), path("programme"));
}

TEST_F(MainWindowTest, NewAsksToSaveThenStartsAnEmptyProgramUnderALowerCaseName) {
    open();
    editor().moveCursor(QTextCursor::End);
    // An edit makes the program modified, so "Neu" asks first.
    type(editor(), "\nzeige \"x\"");
    ASSERT_TRUE(window->isModified());
    saveAnswer = true;
    // "Frisch" becomes "frisch.txt", lower case with ".txt" added.
    chosen = path("programme/Frisch");
    window->newProgram();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], toQt(session->lists.message(1)));
    // "Ja" saved the edited program first.
    EXPECT_NE(fileText("programme/prog1.txt").find("zeige \"x\""), std::string::npos);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(session->programFile(), "programme/frisch.txt");
    EXPECT_TRUE(editor().lines().isEmpty());
    EXPECT_FALSE(window->isModified());
    // The new program gets a name but is not written until it is saved.
    EXPECT_FALSE(fs::exists(folder + "programme/frisch.txt"));
    // The recent list keeps the name without the "programme" folder, while the settings keep the
    // folder.
    EXPECT_EQ(session->settings.recentPrograms.front(), "frisch.txt");
    EXPECT_NE(settingsText().find("aktprogramm=programme/frisch.txt"), std::string::npos);
    // "Speichern" writes it.
    window->save();
    // Saving the empty editor writes an empty file.
    EXPECT_EQ(fileText("programme/frisch.txt"), "");
}

TEST_F(MainWindowTest, OpeningTheThirdRecentProgramMovesItToTheTop) {
    // A full list of ten names, so the third entry sits in the menu under "wiederoeffnen3".
    const std::vector<std::string> recent = {
        "daten.txt",        "kette.txt", "schleife.txt", "kurzzeit.txt",      "langzeit.txt",
        "nachschlagen.txt", "prog1.txt", "register.txt", "unterprogramm.txt", "zaehlen.txt"};
    session->settings.recentPrograms = recent;
    open();
    QAction& third = action("wiederoeffnen3");
    EXPECT_TRUE(third.isVisible());
    EXPECT_TRUE(third.text().endsWith(QStringLiteral("schleife.txt")));
    third.trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(session->programFile(), "programme/schleife.txt");
    EXPECT_EQ(fromQt(editor().lines()), splitLines(fileText("programme/schleife.txt")));
    // The opened name moves to the front, the others keep their order and the list stays at ten.
    EXPECT_EQ(session->settings.recentPrograms,
              (std::vector<std::string>{"schleife.txt", "daten.txt", "kette.txt", "kurzzeit.txt",
                                        "langzeit.txt", "nachschlagen.txt", "prog1.txt",
                                        "register.txt", "unterprogramm.txt", "zaehlen.txt"}));
    EXPECT_TRUE(action("wiederoeffnen1").text().endsWith(QStringLiteral("schleife.txt")));
    EXPECT_TRUE(action("wiederoeffnen2").text().endsWith(QStringLiteral("daten.txt")));
    // The settings were written with the new order.
    const std::string written = settingsText();
    // The order of the entries in the settings file follows the new list.
    EXPECT_LT(written.find("vorherigesprogramm=schleife.txt"),
              written.find("vorherigesprogramm=daten.txt"));
}

TEST_F(MainWindowTest, OpenAddsTxtAndKeepsTheEditorWhenTheFileCannotBeRead) {
    open();
    // The typed "!" makes the program modified, so opening asks; saveAnswer false declines to
    // save.
    type(editor(), "!");
    saveAnswer = false;
    chosen = path("programme/kette");
    action("oeffnen").trigger();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(session->programFile(), "programme/kette.txt");
    EXPECT_EQ(fromQt(editor().lines()), splitLines(fileText("programme/kette.txt")));
    // The caret starts at the beginning of the opened program.
    EXPECT_EQ(editor().textCursor().position(), 0);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(session->settings.recentPrograms.front(), "kette.txt");

    const QStringList shown = editor().lines();
    // A missing file gives an error naming it and changes neither the editor, the program's name
    // nor the recent list.
    chosen = path("programme/fehlt.txt");
    action("oeffnen").trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("programme/fehlt.txt")));
    EXPECT_EQ(editor().lines(), shown);
    EXPECT_EQ(session->programFile(), "programme/kette.txt");
    EXPECT_EQ(session->settings.recentPrograms.front(), "kette.txt");
}

TEST(RecentPrograms, ListRules) {
    const std::vector<std::string> ten = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt",
                                          "f.txt", "g.txt", "h.txt", "i.txt", "j.txt"};
    const struct {
        std::vector<std::string> before;
        std::string opened;
        std::vector<std::string> after;
    } cases[] = {
        {{}, "programme/neu.txt", {"neu.txt"}},
        {{"a.txt"}, "programme\\b.txt", {"b.txt", "a.txt"}},
        {{"a.txt", "b.txt"}, "programme/a.txt", {"a.txt", "b.txt"}},
        {{"a.txt", "b.txt", "c.txt"}, "programme/c.txt", {"c.txt", "a.txt", "b.txt"}},
        {{"a.txt"}, "andere/x.txt", {"andere/x.txt", "a.txt"}},
        {ten,
         "programme/k.txt",
         {"k.txt", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt",
          "i.txt"}},
        {ten,
         "programme/j.txt",
         {"j.txt", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt",
          "i.txt"}},
    };
    // The cases show the rules: the "programme" folder is dropped with either separator, another
    // folder stays, a listed name moves to the front, and a full list loses its last entry unless
    // that is the name opened.
    for (const auto& c : cases) {
        std::vector<std::string> list = c.before;
        rememberRecentProgram(list, c.opened);
        EXPECT_EQ(list, c.after) << c.opened;
    }
}

TEST_F(MainWindowTest, CommentAndUncommentTheCaretLineOrTheSelection) {
    writeProgram("programme/drei.txt", "var a, b\nzeige a\nzeige b\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/drei.txt"));
    const int before = window->translationCount();
    // The caret stands in the second line, three characters in.
    QTextCursor caret(editor().document()->findBlockByNumber(1));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    editor().setTextCursor(caret);

    // The "!" goes to the start of the caret's line, not at the caret; one translation follows,
    // leaving only "zeige b" as a machine line.
    action("auskommentieren").trigger();
    EXPECT_EQ(editor().lines(), (QStringList{"var a, b", "!zeige a", "zeige b"}));
    EXPECT_EQ(window->translationCount(), before + 1);
    EXPECT_EQ(session->translator().program().count(), 1);
    EXPECT_TRUE(window->isModified());

    action("entkommentieren").trigger();
    EXPECT_EQ(editor().lines(), (QStringList{"var a, b", "zeige a", "zeige b"}));
    EXPECT_EQ(session->translator().program().count(), 2);

    // A selection from the middle of line 2 into line 3 touches both.
    QTextCursor selection(editor().document()->findBlockByNumber(1));
    selection.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    selection.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    editor().setTextCursor(selection);
    action("auskommentieren").trigger();
    EXPECT_EQ(editor().lines(), (QStringList{"var a, b", "!zeige a", "!zeige b"}));
    // "Rückgängig machen" takes the whole step back.
    action("rueckgaengig").trigger();
    EXPECT_EQ(editor().lines(), (QStringList{"var a, b", "zeige a", "zeige b"}));
}

TEST_F(MainWindowTest, DeleteAllEmptiesTheEditorAfterTheConfirmation) {
    open();
    bool asked = false;
    // Refusing the confirmation leaves the editor as it was.
    window->dialogs.confirmDeleteAll = [&] {
        asked = true;
        return false;
    };
    action("allesloeschen").trigger();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(editor().lines().isEmpty());
    window->dialogs.confirmDeleteAll = [] { return true; };
    // Confirmed, the editor empties and counts as modified.
    action("allesloeschen").trigger();
    EXPECT_TRUE(editor().lines().isEmpty());
    EXPECT_TRUE(window->isModified());
}

TEST_F(MainWindowTest, LanguageSwitchChangesTheCaptions) {
    open();
    QMenuBar& bar = *window->menuBar();
    EXPECT_EQ(bar.actions().value(0)->text(), QStringLiteral("Datei"));
    EXPECT_EQ(action("neu").text(), QStringLiteral("Neu"));
    EXPECT_EQ(action("oeffnen").text(), QString::fromUtf8("\xC3\x96"
                                                          "ffnen"));
    EXPECT_EQ(action("syntaxpruefung").text(), QString::fromUtf8("Syntaxpr\xC3\xBC"
                                                                 "fung"));

    session->settings.language = Language::English;
    // Setting the language alone changes nothing shown; languageChanged recaptions menus, actions
    // and table headers.
    window->languageChanged();
    const struct {
        const char* action;
        const char* caption;
    } english[] = {
        {"neu", "New"},
        {"oeffnen", "Open"},
        {"speichern", "Save"},
        {"beenden", "Exit"},
        {"auskommentieren", "Comment out"},
        {"protokoll", "Log"},
        {"start", "Start"},
        {"syntaxpruefung", "Syntax check"},
        {"ueber", "About..."},
        {"tabellen", "Tables"},
    };
    for (const auto& e : english) EXPECT_EQ(action(e.action).text(), e.caption) << e.action;
    EXPECT_EQ(bar.actions().value(0)->text(), QStringLiteral("File"));
    // The fifth menu's caption is "Simulation" in English.
    EXPECT_EQ(bar.actions().value(4)->text(), QStringLiteral("Simulation"));
    const QAbstractItemModel& machine = *window->tables().machineTable()->model();
    EXPECT_EQ(machine.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Next line"));
}

TEST_F(MainWindowTest, FileNamePanelCyclesThroughItsThreeFormsOnClick) {
    open();
    // Each click moves to the next form and stores it in the settings; both path forms show the
    // full path.
    FileNamePanel& panel = window->fileNamePanel();
    const QString full = QStringLiteral(" ") + QString::fromStdString(folder) +
                         QStringLiteral("programme/prog1.txt ");
    const struct {
        NameDisplay form;
        QString text;
    } forms[] = {{NameDisplay::PathLeft, full},
                 {NameDisplay::FileName, QStringLiteral(" prog1.txt ")},
                 {NameDisplay::PathRight, full}};
    for (const auto& f : forms) {
        QTest::mouseClick(&panel, Qt::LeftButton);
        EXPECT_EQ(panel.form(), f.form);
        EXPECT_EQ(panel.fullText(), f.text);
        EXPECT_EQ(session->settings.programNameDisplay, f.form);
    }
}

TEST_F(MainWindowTest, MessagePanelShowsTheLastErrorOnCreme) {
    writeProgram("programme/falsch.txt", "foo\nzeige \"a\"\n");
    open();
    // The panel's normal background, taken before any error shows.
    const QColor normal = window->messagePanel().palette().color(QPalette::Window);
    ASSERT_TRUE(window->loadProgram("programme/falsch.txt"));
    // The first line "foo" is faulty; the panel shows its message on a cream background.
    EXPECT_EQ(window->messagePanel().text(),
              toQt(" +++ Zeile 1: " + session->lists.errorText(1) + " foo"));
    EXPECT_EQ(window->messagePanel().palette().color(QPalette::Window), QColor(255, 251, 240));
    // Commenting out the faulty line removes the error, so the panel empties and its normal
    // background returns.
    action("auskommentieren").trigger();  // the caret stands in line 1
    EXPECT_EQ(window->messagePanel().text(), QString());
    EXPECT_EQ(window->messagePanel().palette().color(QPalette::Window), normal);
}

TEST_F(MainWindowTest, TablesPaneFollowsItsSettingsAndKeepsItsWidth) {
    // The label table is hidden and the editor pane 420 pixels wide before the window opens.
    session->settings.showLabelTable = false;
    session->settings.editorPaneWidth = 420;
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->editorPaneWidth(), 420);
    EXPECT_TRUE(window->tables().machineTable()->isVisible());
    EXPECT_TRUE(window->tables().variableTable()->isVisible());
    EXPECT_FALSE(window->tables().labelTable()->isVisible());
    action("tabellen").trigger();
    // Hiding the tables must not change the editor pane's width.
    EXPECT_FALSE(session->settings.showTables);
    EXPECT_FALSE(window->tables().isVisible());
    EXPECT_EQ(window->editorPaneWidth(), 420);
    window->writeSettings();
    // Written settings keep the pane width and the hidden tables.
    EXPECT_NE(settingsText().find("sliderpos=420"), std::string::npos);
    EXPECT_NE(settingsText().find("tabellenanzeigen=aus"), std::string::npos);
    action("tabellen").trigger();
    EXPECT_TRUE(window->tables().isVisible());
    EXPECT_EQ(window->editorPaneWidth(), 420);
}

// A data file that a run cannot write is reported in the message panel and the protocol.
TEST_F(MainWindowTest, AFailedSaveOfARunShowsInTheMessagePanel) {
    // A folder with the name of the run's data file, so the file cannot be written there.
    fs::create_directories(root / "pf" / "programme" / "x.lgz1024");  // a folder in its place
    writeProgram("programme/daten.txt", "speicheredaten \"x\"\nzeige *1\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/daten.txt"));
    window->durovuWindow().setSpeed(1);
    session->settings.protocol = true;
    action("start").trigger();
    // The run goes on after the failed save: both commands run.
    ASSERT_TRUE(waitFor([&] { return session->state.cycles == 2 && !session->control.running; }));
    const QString message =
        toQt("+++ Datei l\xE4sst sich nicht schreiben: " + folder + "programme/x.lgz1024");
    // The same message shows in the panel and is written to the protocol.
    EXPECT_EQ(window->messagePanel().text(), message);
    EXPECT_TRUE(window->protocolWindow().lines().contains(message));
}

TEST_F(MainWindowTest, StartEntersShowsTheDurovuWindowAndRuns) {
    open();
    window->durovuWindow().setSpeed(1);
    session->settings.protocol = true;
    action("start").trigger();
    EXPECT_TRUE(window->durovuWindow().isVisible());
    // "Start" enters the program into the matrices, and the progress bar shows it complete.
    EXPECT_TRUE(session->matrices.programEntered);
    EXPECT_EQ(window->progressBar().value(), 100);
    // prog1 runs four cycles; the protocol's last line gives their count.
    ASSERT_TRUE(waitFor([&] { return session->state.cycles == 4 && !session->control.running; }));
    EXPECT_TRUE(window->durovuWindow().outputText().contains(QStringLiteral("miaut")));
    const QStringList protocol = window->protocolWindow().lines();
    ASSERT_FALSE(protocol.isEmpty());
    EXPECT_TRUE(protocol.last().startsWith(QStringLiteral("4 Zyklen")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // An edit clears the entered state; the next "Start" enters again.
    type(editor(), "!");
    // Any edit makes the entered program stale, so the next "Start" enters it again.
    EXPECT_FALSE(session->matrices.programEntered);
    EXPECT_EQ(window->progressBar().value(), 0);
}

TEST_F(MainWindowTest, RunWindowsLeadBackToTheTablesAndTheProgram) {
    open();
    // The protocol's command line 3 is the third command of prog1.
    emit window->protocolWindow().commandLineRequested(3);
    const QTextCursor c = editor().textCursor();
    EXPECT_EQ(c.selectedText(), QStringLiteral("merke \"Katze\" = \"miaut\""));
    // The address field of the Durovu 9 window selects its row of the machine table.
    QTableView& machine = *window->tables().machineTable();
    // The address shown in the machine table's third row.
    const QString address = column(machine, 0).value(2);
    emit window->durovuWindow().addressClicked(address);
    ASSERT_TRUE(machine.selectionModel()->hasSelection());
    EXPECT_EQ(machine.selectionModel()->selectedRows().value(0).row(), 2);
}

TEST_F(MainWindowTest, PrintingWritesTheProgramThroughTheChosenPrinter) {
    open();
    const QString pdf = path("druck.pdf");
    int setUps = 0;
    // Replaces the cancelling set-up with one printing into a PDF in the folder, counting each
    // call.
    window->dialogs.setUpPrinter = [&](QPrinter& printer) {
        ++setUps;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // The first printout asks for the printer.
    action("drucken").trigger();  // the first print asks for the printer
    EXPECT_EQ(setUps, 1);
    ASSERT_TRUE(fs::exists(pdf.toStdString()));
    EXPECT_GT(fs::file_size(pdf.toStdString()), 0u);
    // Every further printout asks again, so that no earlier file is overwritten unasked ...
    action("drucken").trigger();
    EXPECT_EQ(setUps, 2);
    // ... except the one right after "Drucker einrichten...".
    action("druckereinrichten").trigger();
    EXPECT_EQ(setUps, 3);
    // The file is removed, so its reappearance shows the print happened without a new question.
    fs::remove(pdf.toStdString());
    action("drucken").trigger();
    EXPECT_EQ(setUps, 3);
    EXPECT_TRUE(fs::exists(pdf.toStdString()));
}

TEST_F(MainWindowTest, StartSwitchesToTheModelTheProgramNames) {
    // A model named by its file, and a program whose "::" line names it.
    writeProgram("modelle/schildkroete.txt",
                 "name = Homunkulus Probe\nmatsize = 256\nbitdichte = 2\n$zeige = %, vkz\n");
    writeProgram("programme/kroete.txt", ":: schildkroete\nzeige *1\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/kroete.txt"));
    action("start").trigger();
    // "Start" loads the model the program names and recaptions the window before entering the
    // program.
    EXPECT_EQ(session->settings.currentModel, "modelle/schildkroete.txt");
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Lumor 5.15 - Modell: Homunkulus Probe"));
    EXPECT_TRUE(session->matrices.programEntered);
    // The program runs in the window of the model it names, not in the bare machine's.
    EXPECT_FALSE(window->durovuWindow().isVisible());
    EXPECT_TRUE(window->homunculusWindow().isVisible());
    EXPECT_TRUE(errors.empty()) << errors.value(0).toStdString();
}

// "Start" in a Turtle model shows the Turtle window, which runs the program; the main menu's
// "Turtle" shows the window too.
TEST_F(MainWindowTest, StartInATurtleModelRunsInTheTurtleWindow) {
    writeProgram("programme/kroete.txt", "::turtle\nvielvor\nrechts\n");
    open();
    TurtleWindow& turtle = window->turtleWindow();
    turtle.setSpeed(1);
    ASSERT_TRUE(window->loadProgram("programme/kroete.txt"));
    QSignalSpy finished(&turtle, &TurtleWindow::runFinished);
    action("start").trigger();
    // The run can finish within the trigger, so a signal already counted is enough; otherwise wait
    // for it.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(10000));
    EXPECT_TRUE(turtle.isVisible());
    EXPECT_FALSE(window->durovuWindow().isVisible());
    // After "vielvor" and "rechts" the turtle faces 45 and stands at x 10.
    EXPECT_EQ(turtle.world().heading, 45);
    EXPECT_DOUBLE_EQ(turtle.world().x, 10.0);
    EXPECT_TRUE(errors.isEmpty());
    turtle.close();
    // The main window's "Turtle" entry shows the closed window again.
    action("turtle").trigger();
    EXPECT_TRUE(turtle.isVisible());
    EXPECT_EQ(action("turtle").text(), QStringLiteral("Turtle"));
}

// A program for three homunculi runs in the Homunkulus window until "Stopp".
TEST_F(MainWindowTest, HomunculusProgramRunsInItsWindowUntilStopp) {
    // A program that labels its loop and jumps back for ever, so only "Stopp" ends it.
    writeProgram("programme/drei.txt",
                 ":: homunkulus\nvar ost, r\nmerke r = ost\nmarkiere oben\nzeige r\n"
                 "macheschrittvorwaerts\nhomunkuluswechsel\nmacheschrittrueckwaerts\n"
                 "springe oben\n");
    open();
    session->settings.protocol = true;
    ASSERT_TRUE(window->loadProgram("programme/drei.txt"));
    HomunculusWindow& h = window->homunculusWindow();
    h.setSpeed(5);
    // The run loop runs inside the event loop until it stops: what the window shows during the
    // run is looked at from a timer, which then presses "Stopp".
    QString title;
    QColor square;
    bool running = false;
    QPushButton* stop = h.findChild<QPushButton*>(QStringLiteral("stopp"));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), QStringLiteral("Stopp"));
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Waits until more than 12 cycles have run, then samples the window once and presses
        // "Stopp".
        if (session->state.cycles <= 12) return;
        watch.stop();
        title = h.windowTitle();
        square = h.runSquare()->palette().color(QPalette::Window);
        running = session->control.running;
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    watch.start();
    // The run loop runs inside the event loop, so the timer fires while the run goes on.
    action("start").trigger();
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(window->durovuWindow().isVisible());
    ASSERT_TRUE(waitFor([&] { return session->state.cycles > 12 && !session->control.running; }));
    // The sample was taken while the run was still going.
    EXPECT_TRUE(running);
    EXPECT_EQ(title, QStringLiteral(" Homunkulus [1024](16, 3)"));
    // The run square is yellow during the run and purple after it.
    EXPECT_EQ(square, QColor(255, 255, 0));
    EXPECT_EQ(h.world().count(), 3);
    // The coding field file loaded for the Homunkulus world, with its folder.
    EXPECT_EQ(h.codingNamePanel()->text(), QStringLiteral(" felderundwege/kodierfeld1.kod.txt"));
    EXPECT_EQ(h.runSquare()->palette().color(QPalette::Window), QColor(128, 0, 128));
    const QStringList protocol = window->protocolWindow().lines();
    ASSERT_FALSE(protocol.isEmpty());
    // The run's end line ends with " Schritte".
    EXPECT_TRUE(protocol.last().endsWith(QStringLiteral(" Schritte")))
        << protocol.last().toStdString();
    // The homunculi went their ways: the first and second east and back in turn.
    EXPECT_FALSE(h.world().marks().empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The main window's entry shows the window again after it was closed.
    h.close();
    // The main window's entry shows the Homunkulus window again after it was closed.
    action("homunkulus").trigger();
    EXPECT_TRUE(h.isVisible());
}

TEST_F(MainWindowTest, ChangingTheModelReadsItAndRecaptions) {
    writeProgram("modelle/klein.txt",
                 "name = Durovu 9 Klein\nmatsize = 64\nbitdichte = 5\n$zeige = %, vkz\n");
    open();
    chosen = path("modelle/klein.txt");
    action("modellwechseln").trigger();
    // The model dialog is offered the models folder.
    EXPECT_EQ(folders.last(), path("modelle"));
    EXPECT_EQ(session->settings.currentModel, "modelle/klein.txt");
    EXPECT_EQ(session->params.matrixSize, 64);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Lumor 5.15 - Modell: Durovu 9 Klein"));
    // A model that cannot be read leaves the one in force.
    chosen = path("modelle/fehlt.txt");
    // A missing model gives an error; the model in force and its parameters stay.
    action("modellwechseln").trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(session->settings.currentModel, "modelle/klein.txt");
    EXPECT_EQ(session->params.matrixSize, 64);
}

TEST_F(MainWindowTest, ProgramReadFromUtf8IsSavedAsUtf8) {
    writeProgram("programme/utf8.txt",
                 "! Gr\xC3\xBC\xC3\x9F"
                 "e\nzeige \"\xC3\xA4\"\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/utf8.txt"));
    // The UTF-8 bytes are read as UTF-8 characters.
    EXPECT_EQ(editor().lines().value(0), QString::fromUtf8("! Gr\xC3\xBC\xC3\x9F"
                                                           "e"));
    ASSERT_TRUE(window->save());
    // Saving writes the same UTF-8 bytes back.
    EXPECT_EQ(fileText("programme/utf8.txt"),
              "! Gr\xC3\xBC\xC3\x9F"
              "e\nzeige \"\xC3\xA4\"\n");
    // A Windows-1252 program stays Windows-1252.
    writeProgram("programme/ansi.txt",
                 "! Gr\xFC\xDF"
                 "e\n");
    // A file that is not UTF-8 is saved back in its own encoding, byte for byte.
    ASSERT_TRUE(window->loadProgram("programme/ansi.txt"));
    ASSERT_TRUE(window->save());
    EXPECT_EQ(fileText("programme/ansi.txt"),
              "! Gr\xFC\xDF"
              "e\n");
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsAndAsksToSave) {
    open();
    window->show();
    const std::string original = fileText("programme/prog1.txt");
    type(editor(), "!");
    saveAnswer = false;
    // Closing a modified program asks to save, and writes the settings even when the answer is
    // "Nein".
    window->close();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_NE(settingsText().find("aktprogramm=programme/prog1.txt"), std::string::npos);
    // The main window's width is among the settings written on closing.
    EXPECT_NE(settingsText().find("form1width="), std::string::npos);
    // "Nein" leaves the file as it was.
    EXPECT_EQ(fileText("programme/prog1.txt"), original);
}

// The colour the editor gives the character at a column of a line.
QColor colourAt(const ProgramEditor& editor, int line, int column) {
    // Searches the block's format ranges for the one covering the column; an invalid colour when
    // none does.
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length) return r.format.foreground().color();
    return {};
}

TEST_F(MainWindowTest, EveryKindOfLineHasItsColourAndFollowsTheModel) {
    // One line for each kind of span, the twelfth word unknown to the model.
    writeProgram("programme/farben.txt",
                 "zeige \"a\"\n! Kommentar\nmarkiere oben\nspringe oben\n&zkreis 3\n"
                 "\xA7sub x\n&\"kopf\"\n&& aus+\n:: modell1\nvar a\nmerke a = $1f\ntanze\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/farben.txt"));
    const struct {
        int line, column;
        SpanKind kind;
    } cases[] = {
        {0, 0, SpanKind::CommandWord}, {0, 6, SpanKind::Text},
        {1, 3, SpanKind::Comment},     {2, 0, SpanKind::Keyword},
        {2, 9, SpanKind::Label},       {3, 8, SpanKind::JumpTarget},
        {4, 1, SpanKind::Macro},       {5, 2, SpanKind::Call},
        {6, 2, SpanKind::Include},     {7, 3, SpanKind::Switches},
        {8, 4, SpanKind::ModelLine},   {9, 0, SpanKind::Declaration},
        {10, 11, SpanKind::Hex},       {11, 0, SpanKind::UnknownWord},
    };
    // Each case names a column inside the span whose colour it checks.
    for (const auto& c : cases)
        EXPECT_EQ(colourAt(editor(), c.line, c.column), formatOf(c.kind).foreground().color())
            << c.line << ":" << c.column;
    // Another model without "zeige": the word turns into an unknown one at once, and colouring
    // is no edit.
    writeProgram("modelle/klein.txt",
                 "name = Durovu 9 klein\nmatsize = 64\n$merke = %, vkz, vkz\n");
    chosen = path("modelle/klein.txt");
    window->changeModel();
    // Changing the model recolours the lines at once, without waiting for an edit.
    EXPECT_EQ(colourAt(editor(), 0, 0), formatOf(SpanKind::UnknownWord).foreground().color());
    EXPECT_EQ(colourAt(editor(), 10, 0), formatOf(SpanKind::CommandWord).foreground().color());
    // Colouring alone does not mark the program modified.
    EXPECT_FALSE(window->isModified());
}

TEST_F(MainWindowTest, EveryFaultyLineIsMarkedAndTheErrorKeyVisitsEach) {
    writeProgram("programme/ufehler.txt", "zeige \"a\"\nhopse\n");
    writeProgram("programme/zweifehler.txt", "foo\nzeige \"a\"\nrufe ufehler\nbar x\n");
    open();
    window->show();
    window->activateWindow();
    // F8 goes to the active window, so the main window must be shown and active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->loadProgram("programme/zweifehler.txt"));
    // Both faulty lines and the call of the faulty subroutine carry a mark with their message.
    const auto& marks = editor().errorLines();
    ASSERT_EQ(marks.size(), 3U);
    EXPECT_EQ(marks.at(0).join(' '),
              toQt(" +++ Zeile 1: " + session->lists.errorText(1) + " foo").trimmed());
    EXPECT_TRUE(marks.at(2).join(' ').startsWith(QStringLiteral("ufehler.txt: ")));
    EXPECT_TRUE(marks.count(3));
    // The panel shows the last message; visiting errors must not change it.
    const QString panel = window->messagePanel().text();  // the last message, as before
    // The pointer over a marked line shows its message.
    const QRect first = editor().cursorRect(QTextCursor(editor().document()->findBlockByNumber(0)));
    // A tool-tip event at the centre of the first line, in the viewport's coordinates and
    // globally.
    QHelpEvent help(QEvent::ToolTip, first.center(),
                    editor().viewport()->mapToGlobal(first.center()));
    QApplication::sendEvent(editor().viewport(), &help);
    EXPECT_EQ(QToolTip::text(), marks.at(0).join('\n'));

    // F8 walks the errors in the order reported, the subroutine's in the subroutine editor.
    std::vector<std::pair<bool, int>> visited;  // (in the subroutine editor, line)
    // Four presses: three places, then round to the first again.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F8);
        const int at = window->currentError();
        const ErrorPlace& p = window->errorPlaces().at(static_cast<std::size_t>(at));
        // An empty file means a place in the main program; otherwise the subroutine editor opens
        // with the caret on the faulty line.
        if (p.file.empty()) {
            visited.emplace_back(false, editor().textCursor().blockNumber());
        } else {
            SubroutineEditor* sub = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<SubroutineEditor*>(w)) sub = found;
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(sub->isVisible());
            EXPECT_TRUE(sub->fileName().endsWith(QStringLiteral("ufehler.txt")));
            EXPECT_TRUE(sub->editor().errorLines().count(1));
            visited.emplace_back(true, sub->editor().textCursor().blockNumber());
        }
    }
    ASSERT_EQ(window->errorPlaces().size(), 3U);
    EXPECT_EQ(visited[0].second, visited[3].second) << "round and back to the first";
    std::set<std::pair<bool, int>> distinct(visited.begin(), visited.begin() + 3);
    EXPECT_EQ(distinct, (std::set<std::pair<bool, int>>{{false, 0}, {false, 3}, {true, 1}}));
    // Shift+F8 goes back; a click on the panel goes on.
    const int before = window->currentError();
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F8, Qt::ShiftModifier);
    // Shift+F8 steps back one place: from place 0 it goes to (0 + 2) % 3 = 2.
    EXPECT_EQ(window->currentError(), (before + 2) % 3);
    // A click on the panel steps forward again, back to the place before Shift+F8.
    QTest::mouseClick(&window->messagePanel(), Qt::LeftButton);
    EXPECT_EQ(window->currentError(), before);
    EXPECT_EQ(window->messagePanel().text(), panel);
}

TEST_F(MainWindowTest, SingleStepsHighlightTheLineOfEachCommand) {
    open();
    window->show();
    session->settings.singleStep = true;
    const QStringList lines = editor().lines();
    std::vector<QString> highlighted;
    // The prompt is asked before each command; the running line at that moment is recorded, and
    // "Yes" lets the run go on.
    window->durovuWindow().setSingleStepPrompt([&] {
        const int line = editor().runningLine();
        highlighted.push_back(line >= 0 ? lines.value(line) : QStringLiteral("(keine)"));
        return StepAnswer::Yes;
    });
    action("start").trigger();
    ASSERT_TRUE(waitFor([&] { return session->state.cycles == 4 && !session->control.running; }));
    // The four commands of prog1, each highlighted once in order.
    EXPECT_EQ(highlighted, (std::vector<QString>{
                               QStringLiteral("merke \"Hund\" = \"bellt\""),
                               QStringLiteral("zeige \"Hund\""),
                               QStringLiteral("merke \"Katze\" = \"miaut\""),
                               QStringLiteral("zeige \"Katze\""),
                           }));
    // No line runs once the run is over.
    EXPECT_EQ(editor().runningLine(), -1) << "no line runs once the run is over";
}

TEST_F(MainWindowTest, StartOfAFaultyProgramAsksFirst) {
    writeProgram("programme/zweifehler.txt", "foo\nzeige \"a\"\nbar x\n");
    open();
    ASSERT_TRUE(window->loadProgram("programme/zweifehler.txt"));
    std::vector<int> asked;
    bool answer = false;
    // Asked with the number of errors; the answer decides whether the run starts.
    window->dialogs.confirmRunWithErrors = [&](int errors) {
        asked.push_back(errors);
        return answer;
    };
    window->durovuWindow().setSpeed(1);
    action("start").trigger();
    // Refused: the program is neither entered nor shown running.
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_FALSE(window->durovuWindow().isVisible());
    EXPECT_FALSE(session->matrices.programEntered);
    answer = true;
    action("start").trigger();
    EXPECT_TRUE(window->durovuWindow().isVisible());
    // Only the one correct command runs, so the run ends after one cycle.
    ASSERT_TRUE(waitFor([&] { return session->state.cycles == 1 && !session->control.running; }));
    // The question inserts the number of errors into its text.
    EXPECT_EQ(runWithErrorsQuestion(session->lists, 2),
              QStringLiteral("Das Programm hat 2 Fehler. Trotzdem starten?"));
}

}  // namespace
}  // namespace lumor
