// The program table decoded back into line numbers, command words and names, and its printout.
#include "translate/programmtabellenansicht.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;
using Row = std::vector<std::string>;

// Gives the display settings of the fixture's model: matrix size and display alphabet, with the
// third member left empty.
CodeDisplay displayOf(const TranslatorFixture& f) {
    return {f.params.matrixSize, f.params.displayAlphabet, {}};
}

ProgramTableView viewOf(const TranslatorFixture& f) {
    return ProgramTableView(*f.translator, f.commands, f.lists, displayOf(f));
}

// Six lines, then a label on line 7 and a jump to it on line 8.
const char* const kJumpProgram =
    "var a, b\n"
    "merke a = b\n"
    "kopiere\nkopiere\nkopiere\nkopiere\nkopiere\n"
    "markiere ziel\n"
    "zeige a\n"
    "nullspringe ziel";

TEST(ProgramTableView, HeadingsComeFromTheCaptions) {
    TranslatorFixture f;
    f.translate(kJumpProgram);
    EXPECT_EQ(viewOf(f).row(0),
              (Row{"Zeile", "Folge", "Befehl", "Parameter 1", "Parameter 2", "Kommentar"}));
}

TEST(ProgramTableView, RowsDecodeLinesCommandsAndVariables) {
    TranslatorFixture f;
    f.translate(kJumpProgram);
    ASSERT_TRUE(f.translator->errors().empty()) << f.translator->mainPanel();
    ASSERT_EQ(f.count(), 8);
    const ProgramTableView view = viewOf(f);
    const std::string bShown =
        vectorToDisplay(f.var("b"), f.params.matrixSize, f.params.displayAlphabet);
    EXPECT_EQ(view.rows(), 10);
    // Parameter 2 shows the code as the main window's machine-line table does, not the name.
    EXPECT_EQ(view.row(1), (Row{"1", "2", "merke", "a", bShown, ""}));
    const TranslationTables tables(*f.translator, f.lists, displayOf(f));
    EXPECT_EQ(view.row(1)[4], tables.machineRow(1)[4]);
    EXPECT_EQ(view.row(2), (Row{"2", "3", "kopiere", "<leer>", "<leer>", ""}));
    EXPECT_EQ(view.row(7), (Row{"7", "8", "zeige", "a", "<leer>", ""}));
    // A jump's label parameter is the line it jumps to; the last line continues nowhere.
    EXPECT_EQ(view.row(8), (Row{"8", " ", "nullspringe", "7", "<leer>", ""}));
    // The line after the last has an address and nothing else: no command word matches.
    EXPECT_EQ(view.row(9), (Row{"9", " ", " ? ", "<leer>", "<leer>", ""}));
}

// commandNameOf and lineNumberOf return " ? " when nothing matches. variableNameOrCode falls back
// to the display string of the code itself.
TEST(ProgramTableView, HelpersDecodeOrAdmitTheyCannot) {
    TranslatorFixture f;
    f.translate(kJumpProgram);
    const ProgramTableView view = viewOf(f);
    const Vector unknown{1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(view.isEmptyCode(Vector{}));
    EXPECT_FALSE(view.isEmptyCode(unknown));
    // Positions above N do not count.
    EXPECT_TRUE(view.isEmptyCode(Vector{f.params.matrixSize + 1}));
    EXPECT_EQ(view.lineNumberOf(f.line(5).address), "5");
    EXPECT_EQ(view.lineNumberOf(unknown), " ? ");
    // Line count + 1 is not searched.
    EXPECT_EQ(view.lineNumberOf(f.line(9).address), " ? ");
    EXPECT_EQ(view.commandNameOf(f.code("gleichspringe")), "gleichspringe");
    EXPECT_EQ(view.commandNameOf(unknown), " ? ");
    EXPECT_EQ(view.variableNameOrCode(f.var("b")), "b");
    EXPECT_EQ(view.variableNameOrCode(unknown),
              vectorToDisplay(unknown, f.params.matrixSize, f.params.displayAlphabet));
}

TEST(ProgramTableView, SubroutineMarksShowInTheComment) {
    TranslatorFixture f;
    f.file("leer.txt", "! nichts\n");
    f.translate("var a\nmerke a = a\nrufe leer\nzeige a");
    ASSERT_TRUE(f.translator->errors().empty()) << f.translator->mainPanel();
    const ProgramTableView view = viewOf(f);
    EXPECT_EQ(view.row(1)[5], "Start 'leer' (1)|Ende 'leer' (1)");
    EXPECT_EQ(view.row(2)[5], "");
}

// The expected text fixes the layout. It is the title, a blank line, then one line per row. A
// non-empty comment goes on a following line indented by 11 spaces, and an empty one adds no line.
// " ? " appears trimmed to "?".
TEST(ProgramTablePrintout, ColumnsArePaddedToTheirWidestTrimmedCell) {
    const std::vector<Row> rows = {
        {"Zeile", "Folge", "Befehl", "Parameter 1", "Parameter 2", "Kommentar"},
        {"1", "2", "merke", "a", "xyz", ""},
        {"12", " ", " ? ", "<leer>", "<leer>", ""},
    };
    const std::vector<std::string> expected = {
        "Programmtabelle 12.12.2026 15:00:00",
        "",
        "Zeile Folge  Befehl  Parameter 1  Parameter 2  ",
        "           Kommentar",
        "   1    2  merke   a            xyz          ",
        "  12        ?      <leer>       <leer>       ",
    };
    EXPECT_EQ(programTablePrintout(rows, "Programmtabelle 12.12.2026 15:00:00"), expected);
}

// The |-separated parts of a comment are printed one per indented line, directly after their row.
// The next row follows them.
TEST(ProgramTablePrintout, CommentPartsFollowTheirRowEachOnALine) {
    TranslatorFixture f;
    f.file("leer.txt", "! nichts\n");
    f.translate("var a\nmerke a = a\nrufe leer\nzeige a");
    const ProgramTableView view = viewOf(f);
    std::vector<Row> rows;
    for (int j = 0; j < view.rows(); ++j) rows.push_back(view.row(j));
    const std::vector<std::string> lines = programTablePrintout(rows, "Titel");
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("   1    2  merke", 0) == 0;
    });
    ASSERT_NE(first, lines.end());
    ASSERT_LT(first + 2, lines.end());
    EXPECT_EQ(*(first + 1), "           Start 'leer' (1)");
    EXPECT_EQ(*(first + 2), "           Ende 'leer' (1)");
    EXPECT_EQ((first + 3)->rfind("   2", 0), 0u);
}

}  // namespace
}  // namespace lumor
