/*
 * Tests how a translated program is entered into the matrices of a MatrixSet, and which addressing
 * messages entering returns.
 */
#include "machine/eintragen.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

TEST(Entering, LinesAreRecalledFromTheirAddresses) {
    test::TranslatorFixture f;
    f.translate("zeige *1\nmaskiere\nzeige *11");
    MatrixSet m;
    EXPECT_TRUE(enterProgram(m, f.translator->program(), 256).empty());
    EXPECT_TRUE(m.programEntered);
    Vector answer;
    bool ok = false;
    double percent = 0;
    // A line's address recalls its command from the command matrix and its line number from the
    // line number matrix, both at 100 %.
    recall(m, kCommandMatrix, f.line(2).address, answer, ok, percent);
    EXPECT_EQ(answer, f.code("maskiere"));
    EXPECT_EQ(percent, 100.0);
    recall(m, kLineNumberMatrix, f.line(2).address, answer, ok, percent);
    EXPECT_EQ(answer, (Vector{2}));
    // The last line has no successor, so its address recalls nothing from the sequence matrix.
    recall(m, kSequenceMatrix, f.line(3).address, answer, ok, percent);
    EXPECT_FALSE(ok);
    EXPECT_EQ(percent, 0.0);
    EXPECT_TRUE(answer.none(256));
}

TEST(Entering, SharedAddressPositionsAreReportedAtEveryLaterLine) {
    ProgramTable program;
    program.reset(Vector{1, 2});
    program.append({}, {}, {}, Vector{2, 3});  // line 2 shares position 2 with line 1
    program.append({}, {}, {}, Vector{7});     // line 3 shares nothing new
    program.append({}, {}, {}, Vector{});
    MatrixSet m;
    const auto messages = enterProgram(m, program, 16);
    EXPECT_EQ(messages, (std::vector<std::string>{"Adressierungsfehler: 2/2:2",
                                                  "Adressierungsfehler: 3/2:2"}));
    // An empty program is entered too.
    ProgramTable empty;
    EXPECT_TRUE(enterProgram(m, empty, 16).empty());
    EXPECT_TRUE(m.programEntered);
}

}  // namespace
}  // namespace lumor
