/*
 * Checks the translator's main output over the small test model: command lines chained through
 * their next addresses, and jump parameters resolved to label addresses. It also covers the
 * pausiere line appended where a label or trailing jump leaves the program open, and error line
 * numbers that count included lines. Protocol switches and the pairwise disjointness of line
 * addresses are tested as well. Each test translates into a fresh TranslatorFixture and inspects
 * its program table, errors, labels and variables.
 */
#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

// A declaration makes no line, so three command lines give three machine lines. Each line's next
// is the following line's address, and the last line's next is empty. Here *1 becomes the code
// {256}.
TEST(Translation, ThreeCommandLinesChainTheirAddresses) {
    TranslatorFixture f;
    f.translate("var a\nmerke a = *1\nzeige a\nmaskiere\n");
    ASSERT_EQ(f.count(), 3);
    EXPECT_TRUE(f.translator->errors().empty());
    EXPECT_EQ(f.line(2).address, f.line(1).next);
    EXPECT_EQ(f.line(3).address, f.line(2).next);
    EXPECT_TRUE(f.line(3).next.none(256));
    EXPECT_EQ(f.line(1).command, f.code("merke"));
    EXPECT_EQ(f.line(1).param1, f.var("a"));
    EXPECT_EQ(f.line(1).param2, (Vector{256}));
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

using test::TranslatorFixture;

// springe makes no line of its own; it sets the previous line's next. Because the label follows
// the last command line, a pausiere line is appended to receive it.
TEST(Translation, JumpToALabelBeyondTheLastLineGetsAClosingLine) {
    TranslatorFixture f;
    f.translate("zeige *1\nspringe ende\nzeige *11\nmarkiere ende");
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ(f.line(3).command, f.code("pausiere"));
    EXPECT_EQ(f.line(1).next, f.line(3).address);
    EXPECT_TRUE(f.line(3).next.none(256));
}

// Even a program that ends by jumping back gets a closing pausiere line that no path reaches. The
// blank and comment lines after the jump add nothing.
TEST(Translation, ProgramEndingWithAJumpGetsAnUnreachedClosingLine) {
    TranslatorFixture f;
    f.translate("markiere anfang\nzeige *1\nzeige *11\nspringe anfang\n\n! Ende");
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ(f.line(2).next, f.line(1).address);
    EXPECT_EQ(f.line(3).command, f.code("pausiere"));
    EXPECT_TRUE(f.line(3).next.none(256));
}

TEST(Translation, LabelParametersGetTheLabelledAddress) {
    TranslatorFixture f;
    f.translate(
        "var a\nmarkiere oben\nzeige a\nnullspringe oben\ngleichspringe unten\nzeige a\nmarkiere "
        "unten\nzeige a");
    EXPECT_TRUE(f.translator->errors().empty());
    EXPECT_EQ(f.line(2).param1, f.line(1).address);
    EXPECT_EQ(f.line(3).param1, f.line(5).address);
    EXPECT_EQ(f.translator->labels().lineOf("unten"), 5);
}

// Jumping before any line exists is error 2. Only zeige makes a line.
TEST(Translation, JumpBeforeTheFirstLineWritesNothing) {
    TranslatorFixture f;
    f.translate("markiere x\nspringe x\nzeige *1");
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_EQ(f.translator->errors()[0].number, 2);
    EXPECT_EQ(f.translator->errors()[0].line, 1);
    EXPECT_EQ(f.count(), 1);
}

TEST(Translation, IncludedLinesCountInErrorLines) {
    TranslatorFixture f;
    f.fixture("kopf.txt");
    f.translate("&\"kopf\"\nzeige k\nfoo");
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_EQ(f.translator->errors()[0].line, 3);
    EXPECT_EQ(f.translator->expandedText().size(), 4u);
    EXPECT_EQ(f.count(), 2);
}

// The unknown switch foo is skipped. The density ends at 3.0 both from 80 and, on a later empty
// translation, from 0, while the named model stays.
TEST(Translation, ProtocolSwitchesModelNameAndDensity) {
    TranslatorFixture f;
    f.params.bitDensity = 80;
    f.translate("&& bef-, edz+, foo, ebl+\n::modell2");
    EXPECT_FALSE(f.translator->switches().commands);
    EXPECT_TRUE(f.translator->switches().pairs);
    EXPECT_TRUE(f.translator->switches().bitPositions);
    EXPECT_EQ(f.translator->namedModel(), "modelle/modell2.txt");
    EXPECT_EQ(f.params.bitDensity, 3.0);
    f.params.bitDensity = 0;
    f.translate("");
    EXPECT_EQ(f.params.bitDensity, 3.0);
    EXPECT_EQ(f.translator->namedModel(), "modelle/modell2.txt");
}

// Accumulates every earlier address in seen, so each line is checked against all the lines before
// it.
TEST(Translation, LineAddressesArePairwiseDisjoint) {
    TranslatorFixture f;
    f.translate("var a\nzeige a\nzeige a\nzeige a\nzeige a\nzeige a");
    Vector seen;
    for (int j = 1; j <= f.count(); ++j) {
        Vector overlap = f.line(j).address;
        overlap &= seen;
        EXPECT_TRUE(overlap.none(256)) << j;
        seen |= f.line(j).address;
    }
}

}  // namespace
}  // namespace lumor
