// The subroutine list's cells and the machine lines of a subroutine file's lines.
#include "translate/unterprogrammliste.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

TEST(SubroutineList, SubroutineCalledTwice) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.translateFixture("zweimal.txt");
    ASSERT_TRUE(f.translator->errors().empty());
    const std::vector<SubroutineRow> rows = subroutineRows(f.translator->subroutines());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "tausche");
    EXPECT_EQ(rows[0].parameters, "a, *b   (2/*1)");
    // Body 6..7 with one return test (5 lines): 6 - 12; the first call with its four argument
    // lines and two copy-back lines: 2 - 14; 14 - 12 + 1 lines from the body's end on.
    EXPECT_EQ(rows[0].lines, "6 - 12  (2 - 14)  3");
    EXPECT_EQ(rows[0].calls, "2");
}

TEST(SubroutineList, CellsOfEntries) {
    struct Case {
        SubroutineEntry entry;
        SubroutineRow row;
    } cases[] = {
        {{"eins", "p", {}, 3, 3, 0, 1, 1, 0}, {"eins", "p   (1/*0)", "3 - 3  (1 - 3)  1", "1"}},
        {{"ohne", "", {}, 1, 4, 10, 3, 0, 0}, {"ohne", "   (0/*0)", "1 - 14  (1 - 14)  1", "3"}},
        {{"zwei", "*x, *y", {}, 9, 10, 0, 1, 2, 2},
         {"zwei", "*x, *y   (2/*2)", "9 - 10  (5 - 14)  5", "1"}},
    };
    for (const Case& c : cases) {
        const SubroutineRow row = subroutineRow(c.entry);
        EXPECT_EQ(row.name, c.row.name);
        EXPECT_EQ(row.parameters, c.row.parameters) << c.entry.name;
        EXPECT_EQ(row.lines, c.row.lines) << c.entry.name;
        EXPECT_EQ(row.calls, c.row.calls) << c.entry.name;
    }
}

TEST(SubroutineList, MachineLinesOfTheFileLines) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.translateFixture("zweimal.txt");
    const auto lines = splitLines(f.files["pf/programme/tausche.txt"]);
    // "par a, *b", the comment, "zeige a" (line 6), "hole b" (line 7).
    const std::vector<int> expected = {0, 0, 6, 7};
    EXPECT_EQ(subroutineMachineLines(*f.translator, "tausche", lines), expected);
    EXPECT_EQ(subroutineMachineLines(*f.translator, "TAUSCHE", lines), expected);
    EXPECT_EQ(subroutineMachineLines(*f.translator, "fehlt", lines),
              std::vector<int>(lines.size(), 0));
}

TEST(SubroutineList, NestedCallCountsItsExpansion) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.fixture("aussen.txt");
    f.translate("var oben, x\nrufe aussen x");
    ASSERT_TRUE(f.translator->errors().empty());
    const SubroutineEntry& outer = f.translator->subroutines().at(1);
    const SubroutineEntry& inner = f.translator->subroutines().at(2);
    const auto lines = splitLines(f.files["pf/programme/aussen.txt"]);
    const std::vector<int> got = subroutineMachineLines(*f.translator, "aussen", lines);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], outer.first);
    // "zeige p" follows the nested call's argument lines, body and copy-back.
    EXPECT_EQ(got[2], inner.last + inner.extra + 2 * inner.starredCount + 1);
    EXPECT_EQ(got[2], outer.last);
}

}  // namespace
}  // namespace lumor
