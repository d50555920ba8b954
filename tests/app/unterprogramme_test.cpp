// The subroutine list and the subroutine editor over a session whose program calls subroutines.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/dateinamenfeld.h"
#include "app/programmeditor.h"
#include "app/qttext.h"
#include "app/unterprogrammeditor.h"
#include "app/unterprogrammfenster.h"
#include "core/textdatei.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

class SubroutineWindows : public ::testing::Test {
  protected:
    // Each test gets its own copy of the program folder. tausche.txt and zweimal.txt are added to
    // programme/ before the editor and the list are built on the session.
    void SetUp() override {
        copy.emplace("unterprogramme");
        session = std::make_unique<Session>(copy->folder(), Random(5));
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        for (const char* name : {"tausche.txt", "zweimal.txt"})
            fs::copy_file(fs::path(LUMOR_TEST_DATA) / "uebersetzung" / name,
                          fs::path(copy->folder()) / "programme" / name);
        editor = std::make_unique<SubroutineEditor>(*session);
        list = std::make_unique<SubroutineListWindow>(*session, *editor);
        // askSave answers no, so no question blocks a test. Errors are collected in `errors`
        // instead of being shown.
        editor->dialogs.askSave = [](const QString&) { return false; };
        editor->dialogs.showError = [this](const QString& text) { errors << text; };
    }

    // folder() is joined with no separator, so it has to end with one.
    std::string programmes() const { return copy->folder() + "programme/"; }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(programmes() + name, text));
    }
    // A missing item reads as an empty string, so an empty row compares equal to QString().
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = list->table().item(row, column);
        return item ? item->text() : QString();
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::unique_ptr<Session> session;
    std::unique_ptr<SubroutineEditor> editor;
    std::unique_ptr<SubroutineListWindow> list;
    QStringList errors;
};

TEST_F(SubroutineWindows, ListShowsASubroutineCalledTwice) {
    ASSERT_TRUE(session->loadProgram("programme/zweimal.txt"));
    list->show();
    EXPECT_EQ(list->windowTitle(), QStringLiteral(" Unterprogramme"));
    QTableWidget& table = list->table();
    ASSERT_EQ(table.columnCount(), 4);
    const QStringList headings = {"Name", "Parameter", "Zeilen", "Aufrufe"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(table.horizontalHeaderItem(c)->text(), headings[c]);
    // zweimal.txt calls tausche twice, so there is one row and its call count is "2".
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "tausche");
    EXPECT_EQ(cell(0, 1), "a, *b   (2/*1)");
    EXPECT_EQ(cell(0, 2), "6 - 12  (2 - 14)  3");
    EXPECT_EQ(cell(0, 3), "2");
    // The columns share the grid's width 23 : 30 : 35 : 12, each 2 pixels narrower.
    list->resize(600, 200);
    QCoreApplication::processEvents();
    const int width = table.viewport()->width();
    const int shares[] = {23, 30, 35, 12};
    // The four shares add up to 100. Integer division applies, for example a viewport of 580 gives
    // 580 * 23 / 100 - 2 = 131 for the first column.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(table.columnWidth(c), width * shares[c] / 100 - 2);
    EXPECT_GE(list->minimumWidth(), 150);
    EXPECT_GE(list->minimumHeight(), 100);

    // A program without subroutines leaves one empty row.
    session->setProgramText({"zeige *1"});
    // The list is refreshed after the program text changes. It then keeps one row with no item in
    // the name column.
    list->refresh();
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QString());
}

TEST_F(SubroutineWindows, ClickingANameOpensItsFileInTheEditor) {
    ASSERT_TRUE(session->loadProgram("programme/zweimal.txt"));
    list->show();
    QTableWidget& table = list->table();
    const QRect name = table.visualItemRect(table.item(0, 0));
    // The click goes to the viewport, which takes the mouse events of a QTableWidget, at the
    // middle of the name cell.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, name.center());
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral(" Unterprogrammeditor"));
    EXPECT_EQ(editor->fileName(), toQt(programmes() + "tausche.txt"));
    EXPECT_EQ(editor->editor().lines().value(0), "par a, *b");
    EXPECT_EQ(editor->editor().lines().value(3), "hole b");
    EXPECT_FALSE(editor->isModified());
    EXPECT_TRUE(editor->fileNamePanel().fullText().contains("programme/tausche.txt"));
    // The machine lines of the body, numbered when the setting asks for it.
    EXPECT_EQ(editor->editor().machineLines(), (std::vector<int>{0, 0, 6, 7}));
    session->settings.subroutineCommandLineNumbers = true;
    editor->refresh();
    EXPECT_TRUE(editor->editor().numbersShown());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SubroutineWindows, SavingWritesTheFileAndAsksForATranslation) {
    ASSERT_TRUE(session->loadProgram("programme/zweimal.txt"));
    ASSERT_TRUE(editor->openFile(toQt(programmes() + "tausche.txt")));
    QSignalSpy saved(editor.get(), &SubroutineEditor::saved);
    editor->editor().moveCursor(QTextCursor::End);
    // Return at the end and then "zeige b" append a fifth line. The saved file then ends with a
    // newline after it.
    QTest::keyClick(&editor->editor(), Qt::Key_Return);
    QTest::keyClicks(&editor->editor(), "zeige b");
    EXPECT_TRUE(editor->isModified());
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(readFileBytes(programmes() + "tausche.txt").value_or(""),
              "par a, *b\n! Zeigt a und gibt es in b zurueck.\nzeige a\nhole b\nzeige b\n");

    // "Sichern als..." refuses an existing file and writes a new one.
    editor->dialogs.saveFile = [this](const QString&, const QString&, const QString&) {
        return toQt(programmes() + "zweimal.txt");
    };
    // The chosen name is an existing file: nothing is saved, `saved` stays at 1, and one error is
    // collected.
    editor->saveAs();
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("existiert bereits."));
    editor->dialogs.saveFile = [this](const QString&, const QString&, const QString&) {
        return toQt(programmes() + "kopie");
    };
    // "kopie" is written as kopie.txt and becomes the editor's file, and `saved` rises to 2.
    editor->saveAs();
    EXPECT_EQ(saved.count(), 2);
    EXPECT_TRUE(fs::exists(programmes() + "kopie.txt"));
    EXPECT_EQ(editor->fileName(), toQt(programmes() + "kopie.txt"));
}

TEST_F(SubroutineWindows, PanelShowsTheErrorOfASubroutineLine) {
    // The second line of kaputt.txt is the one the panel reports as "Zeile 2".
    write("kaputt.txt", "zeige *1\nunsinn 3\n");
    session->setProgramFile("programme/haupt.txt");
    session->setProgramText({"rufe kaputt"});
    editor->refresh();
    const Translator& t = session->translator();
    EXPECT_EQ(t.mainPanel(), " +++ Fehler im Unterprogramm 'kaputt'");
    EXPECT_TRUE(editor->messagePanel().text().startsWith(" +++ Zeile 2: "));
    EXPECT_EQ(editor->messagePanel().text(), toQt(t.subroutinePanel()));
    // The panel is coloured (255, 251, 240) while it shows an error. The same colour is checked to
    // be gone once the file is mended.
    EXPECT_EQ(editor->messagePanel().palette().color(QPalette::Window), QColor(255, 251, 240));
    // The file of the error comes into the unmodified editor.
    EXPECT_EQ(editor->fileName(), toQt(programmes() + "kaputt.txt"));
    EXPECT_EQ(editor->editor().lines().value(1), "unsinn 3");
    // A file opened afterwards stays while the error is the same.
    ASSERT_TRUE(editor->openFile(toQt(programmes() + "tausche.txt")));
    session->translate();
    editor->refresh();
    EXPECT_EQ(editor->fileName(), toQt(programmes() + "tausche.txt"));

    // Mended and translated again: the panel is empty and has its normal colour.
    write("kaputt.txt", "zeige *1\n");
    session->translate();
    editor->refresh();
    EXPECT_EQ(editor->messagePanel().text(), QString());
    EXPECT_NE(editor->messagePanel().palette().color(QPalette::Window), QColor(255, 251, 240));
}

TEST_F(SubroutineWindows, SelectionNamesASubroutineFile) {
    // Subroutine files are looked up in the folder of the program file, programme/unter/, and not
    // in programme/.
    session->setProgramFile("programme/unter/haupt.txt");
    const std::string folder = copy->folder() + "programme/unter/";
    const struct {
        const char* selection;
        std::string file;
    } cases[] = {
        {"\xC2\xA7Tausche", folder + "tausche.txt"},
        {"  \xC2\xA7TAUSCHE x, y ", folder + "tausche.txt"},
        {"\xC2\xA7 Nachschlagen", folder + "nachschlagen.txt"},
        {"tausche", ""},
        {"rufe tausche", ""},
        {"\xC2\xA7", ""},
    };
    // With the marker at the start, case is ignored, and surrounding spaces, a space after the
    // marker and trailing arguments are allowed. A name with no marker, or the marker alone, gives
    // an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(subroutineFileOfSelection(QString::fromUtf8(c.selection), *session), toQt(c.file))
            << c.selection;
}

}  // namespace
}  // namespace lumor
