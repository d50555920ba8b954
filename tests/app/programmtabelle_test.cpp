// The program table window: the decoded grid, its column widths, its menu and its printout.
#include "app/programmtabellenfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/qttext.h"
#include "sitzung/sitzung.h"
#include "translate/programmtabellenansicht.h"

namespace lumor {
namespace {

using Row = std::vector<std::string>;

// Six lines, then a label on line 7 and a jump to it on line 8.
const char* const kJumpProgram =
    "var a, b\n"
    "merke a = b\n"
    "kopiere\nkopiere\nkopiere\nkopiere\nkopiere\n"
    "markiere ziel\n"
    "zeige a\n"
    "nullspringe ziel";

struct TableFixture {
    Session session{LUMOR_PROGRAM_FOLDER "/", Random(11)};
    ProgramTableWindow window{session};

    TableFixture() { EXPECT_FALSE(session.loadModel("modelle/modell1.txt").has_value()); }
    void program(const char* text) {
        session.setProgramText(fromQt(QString::fromLatin1(text).split(QLatin1Char('\n'))));
        EXPECT_TRUE(session.translator().errors().empty()) << session.translator().mainPanel();
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = window.grid().item(row - 1, column);
        return item ? item->text() : QString();
    }
};

QString pdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool canReadPdf() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

TEST(ProgramTableWindow, ShowingFillsTheGridWithDecodedLines) {
    TableFixture f;
    f.program(kJumpProgram);
    f.window.show();
    EXPECT_EQ(f.window.windowTitle(), QStringLiteral(" Programmtabelle"));
    EXPECT_EQ(f.window.tableMenu().title(), QStringLiteral("Tabelle"));
    EXPECT_EQ(f.window.printAction().text(), QStringLiteral("Drucken"));
    EXPECT_EQ(f.window.closeAction().text(), QStringLiteral("Schließen"));

    const QTableWidget& grid = f.window.grid();
    ASSERT_EQ(grid.columnCount(), 6);
    ASSERT_EQ(grid.rowCount(), 9);  // eight lines and the line after the last
    EXPECT_EQ(f.window.rowTexts(0),
              (Row{"Zeile", "Folge", "Befehl", "Parameter 1", "Parameter 2", "Kommentar"}));
    const struct {
        int row;
        const char* cells[5];
    } cases[] = {
        {1, {"1", "2", "merke", "a", nullptr}},     {2, {"2", "3", "kopiere", "<leer>", "<leer>"}},
        {7, {"7", "8", "zeige", "a", "<leer>"}},    {8, {"8", " ", "nullspringe", "7", "<leer>"}},
        {9, {"9", " ", " ? ", "<leer>", "<leer>"}},
    };
    for (const auto& c : cases) {
        for (int column = 0; column < 5; ++column) {
            if (!c.cells[column]) continue;
            EXPECT_EQ(f.cell(c.row, column), QString::fromLatin1(c.cells[column]))
                << c.row << "/" << column;
        }
    }
    // Parameter 2 is shown as a code, as in the main window's machine-line table.
    const Vector b = f.session.translator().variables().codeOf("b");
    EXPECT_EQ(f.cell(1, 4), toQt(vectorToDisplay(b, f.session.params.matrixSize,
                                                 f.session.params.displayAlphabet)));
    f.window.closeAction().trigger();
    EXPECT_FALSE(f.window.isVisible());
}

TEST(ProgramTableWindow, EveryShowingRefillsFromTheLastTranslation) {
    TableFixture f;
    f.program(kJumpProgram);
    f.window.show();
    f.window.hide();
    f.program("var x\nzeige x");
    EXPECT_EQ(f.window.grid().rowCount(), 9);  // hidden: still the old table
    std::vector<std::pair<int, int>> reports;
    QObject::connect(&f.window, &ProgramTableWindow::progress,
                     [&](int value, int maximum) { reports.emplace_back(value, maximum); });
    f.window.show();
    ASSERT_EQ(f.window.grid().rowCount(), 2);
    EXPECT_EQ(f.cell(1, 2), QStringLiteral("zeige"));
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("x"));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST(ProgramTableWindow, ColumnWidthsFollowTheGridWidth) {
    TableFixture f;
    f.program(kJumpProgram);
    f.window.show();
    for (const int width : {600, 1000}) {
        f.window.resize(width, 300);
        QCoreApplication::processEvents();
        const QTableWidget& grid = f.window.grid();
        const int w = grid.width();
        EXPECT_EQ(w, f.window.width() - 2);
        EXPECT_EQ(grid.columnWidth(0), static_cast<int>(w * 0.05) - 3) << width;
        EXPECT_EQ(grid.columnWidth(1), static_cast<int>(w * 0.05) - 3) << width;
        EXPECT_EQ(grid.columnWidth(2), static_cast<int>(w * 0.15) - 5) << width;
        for (int c = 3; c < 6; ++c)
            EXPECT_EQ(grid.columnWidth(c), static_cast<int>(w * 0.25) - 5) << width;
    }
}

TEST(ProgramTableWindow, PrintingFromTheMenuWritesTheRowsAndCommentLines) {
    if (!canReadPdf()) GTEST_SKIP() << "pdftotext is missing";
    TableFixture f;
    ASSERT_TRUE(f.session.loadProgram("programme/unterprogramm.txt"));
    ASSERT_TRUE(f.session.translator().errors().empty()) << f.session.translator().mainPanel();
    f.window.show();

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("tabelle.pdf")));
    int asked = 0;
    f.window.printDialog = [&](QPrinter& chosen) {
        ++asked;
        chosen.setOutputFormat(QPrinter::PdfFormat);
        chosen.setOutputFileName(printer.outputFileName());
        return true;
    };
    f.window.printAction().trigger();
    EXPECT_EQ(asked, 1);

    const QString text = pdfText(printer.outputFileName());
    // pdftotext may narrow the gaps between columns, so blanks are matched as runs.
    auto shows = [&text](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption)
            .match(text)
            .hasMatch();
    };
    // The title line carries the date and the time of printing.
    EXPECT_TRUE(shows(QStringLiteral("^Programmtabelle\\s+\\d+\\.\\d+\\.\\d+\\s+\\d+:\\d\\d")))
        << text.toStdString();
    EXPECT_TRUE(shows(QStringLiteral("^Zeile\\s+Folge\\s+Befehl\\s+Parameter 1\\s+Parameter 2")));
    // Every row is there on one line with all its columns as the grid shows them (a jump into
    // the subroutine continues elsewhere than the next line): the parameters' codes of 1024
    // characters are cut to fit the page, ending in an ellipsis.
    EXPECT_TRUE(shows(QStringLiteral("\u2026\\s*$")));
    for (int j = 1; j <= f.window.grid().rowCount(); ++j) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) {
            const QString cell = f.cell(j, c).trimmed();
            if (cell.isEmpty()) continue;
            // Long cells by their beginning; pdftotext may narrow runs of blanks.
            const QStringList words = (cell.size() > 20 ? cell.left(8) : cell)
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QStringList escaped;
            for (const QString& word : words) escaped << QRegularExpression::escape(word);
            cells.push_back(escaped.join(QStringLiteral("\\s+")) +
                            (cell.size() > 20 ? QStringLiteral(".*") : QString()));
        }
        const QString row =
            QStringLiteral("^\\s*") + cells.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$");
        EXPECT_TRUE(shows(row)) << row.toStdString();
    }
    // The marks of both calls each stand on a line of their own.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const char* mark : {"Start 'nachschlagen' (1)", "Ende 'nachschlagen' (1)",
                             "Start 'nachschlagen' (2)", "Ende 'nachschlagen' (2)"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.trimmed() == QString::fromLatin1(mark);
        })) << mark;
    }
}

// "Drucken" asks for the printer every time, except right after "Drucker einrichten...", so
// that a printout never silently overwrites the file of an earlier one.
TEST(ProgramTableWindow, PrintingAsksForThePrinterUnlessItWasJustSetUp) {
    TableFixture f;
    f.program(kJumpProgram);
    f.window.show();
    EXPECT_EQ(f.window.tableMenu().actions().value(0), &f.window.setUpAction());
    EXPECT_EQ(f.window.setUpAction().text(), QStringLiteral("Drucker einrichten..."));
    QTemporaryDir dir;
    int asked = 0;
    QStringList printed;
    f.window.printDialog = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("tabelle%1.pdf").arg(asked)));
        return true;
    };
    auto print = [&] {
        f.window.printAction().trigger();
        printed = QDir(dir.path()).entryList(QDir::Files);
    };
    print();
    EXPECT_EQ(asked, 1);
    print();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(printed, (QStringList{"tabelle1.pdf", "tabelle2.pdf"}));
    f.window.setUpAction().trigger();
    EXPECT_EQ(asked, 3);
    print();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(printed.size(), 3);
    print();
    EXPECT_EQ(asked, 4);
    // A cancelled dialog prints nothing.
    f.window.printDialog = [&](QPrinter&) { return false; };
    print();
    EXPECT_EQ(printed.size(), 4);
}

TEST(ProgramTableWindow, RowsAreCutToFitThePage) {
    using Rows = std::vector<Row>;
    const Row title{"Zeile", "Folge", "Befehl", "Parameter 1", "Parameter 2", "Kommentar"};
    const std::string longCode(40, '0');
    const std::string ellipsis(1, '\x85');
    const struct {
        const char* what;
        Rows rows;
        int columns;
        Row expected;  // the last row after fitting
    } cases[] = {
        {"fits: only trimmed",
         {title, {"1", " 2", " merke ", "a", "b", "c"}},
         80,
         {"1", "2", "merke", "a", "b", "c"}},
        {"both parameters long: they share the room",
         {title, {"1", "2", "merke", longCode, longCode, ""}},
         15 + 6 + 30,
         {"1", "2", "merke", std::string(14, '0') + ellipsis, std::string(14, '0') + ellipsis, ""}},
        {"a short first parameter leaves the room to the second",
         {title, {"1", "2", "merke", "a", longCode, ""}},
         15 + 6 + 30,
         {"1", "2", "merke", "a", std::string(18, '0') + ellipsis, ""}},
        {"a short second parameter leaves the room to the first",
         {title, {"1", "2", "merke", longCode, "<leer>", std::string(200, 'k')}},
         15 + 6 + 30,
         {"1", "2", "merke", std::string(18, '0') + ellipsis, "<leer>", std::string(200, 'k')}},
        {"a page too narrow keeps four characters a parameter",
         {title, {"1", "2", "merke", longCode, longCode, ""}},
         20,
         {"1", "2", "merke", "000" + ellipsis, "000" + ellipsis, ""}},
    };
    for (const auto& c : cases) {
        const Rows fitted = fitRowsToPage(c.rows, c.columns);
        ASSERT_EQ(fitted.size(), c.rows.size()) << c.what;
        EXPECT_EQ(fitted.back(), c.expected) << c.what;
        // The row itself (its comment is printed below it) fits the page but for its
        // trailing blanks; a page too narrow even for the least widths is wrapped when printed.
        const std::string line = programTablePrintout(fitted, "t").at(3);
        if (c.columns > 30) {
            EXPECT_LE(line.find_last_not_of(' ') + 1, static_cast<std::size_t>(c.columns))
                << c.what << ": " << line;
        }
    }
}

}  // namespace
}  // namespace lumor
