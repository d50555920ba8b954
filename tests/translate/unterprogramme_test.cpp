// Subroutine calls: the first call inline, later calls through return tests, arguments in and out.
#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

const std::string kNumber =
    "tausche.\xBB"
    "aufrufnummer\xAB";
const std::string kMask =
    "tausche.\xBB"
    "aufrufmaske\xAB";

TEST(Subroutines, FirstCallIsInlineWithArgumentsInAndOut) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.translate("var x, y\nrufe tausche x, y");
    EXPECT_TRUE(f.translator->errors().empty());
    const struct {
        const char* word;
        const char* param;
    } expected[] = {{"zeige", "x"},         {"hole", "tausche.a"},  {"zeige", "y"},
                    {"hole", "tausche.b"},  {"zeige", "tausche.a"}, {"hole", "tausche.b"},
                    {"zeige", "tausche.b"}, {"hole", "y"}};
    ASSERT_EQ(f.count(), 8);
    for (int j = 1; j <= 8; ++j) {
        EXPECT_EQ(f.line(j).command, f.code(expected[j - 1].word)) << j;
        EXPECT_EQ(f.line(j).param1, f.var(expected[j - 1].param)) << j;
    }
    const SubroutineEntry& s = f.translator->subroutines().at(1);
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.last, 6);
    EXPECT_EQ(s.entry, f.line(5).address);
    EXPECT_EQ(s.parameterCount, 2);
    EXPECT_EQ(s.starredCount, 1);
    EXPECT_EQ(f.line(8).comment, "Ende 'tausche' (1)");
    EXPECT_TRUE(f.line(8).next.none(256));
    EXPECT_TRUE(f.translator->variables().exists(kNumber));
}

TEST(Subroutines, LaterCallJumpsInAndReturnsThroughItsTest) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.translateFixture("zweimal.txt");
    EXPECT_TRUE(f.translator->errors().empty());
    // merke x | call 1: 4 argument lines, body 2, copy-back 2 | zeige y (line 10) |
    // call 2: 4 argument lines, merke number, merke reset, copy-back 2 | zeige x.
    const SubroutineEntry& s = f.translator->subroutines().at(1);
    EXPECT_EQ(s.calls, 2);
    EXPECT_EQ(s.first, 6);
    EXPECT_EQ(s.last, 7);
    EXPECT_EQ(s.extra, 5);
    ASSERT_EQ(f.count(), 1 + 8 + 5 + 1 + 4 + 2 + 2 + 1);
    // The return test sits right after the body.
    const char* tests[] = {"merke", "zeige", "kopiere", "zeige", "gleichspringe"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.line(8 + i).command, f.code(tests[i])) << i;
    EXPECT_EQ(f.line(7).next, f.line(8).address);
    EXPECT_EQ(f.line(8).param1, f.var(kMask));
    EXPECT_EQ(f.line(11).param1, f.var(kNumber));
    EXPECT_EQ(f.line(12).next, f.line(13).address);  // no test matches: after the first call
    // The call stores its number and jumps to the body's entry; the test returns to the reset.
    const int call = 1 + 8 + 5 + 1 + 4 + 1;
    EXPECT_EQ(f.line(call).command, f.code("merke"));
    EXPECT_EQ(f.line(call).param1, f.var(kNumber));
    EXPECT_EQ(f.line(call).param2, f.line(8).param2);
    EXPECT_EQ(f.line(call).next, s.entry);
    EXPECT_EQ(f.line(12).param1, f.line(call + 1).address);
    EXPECT_TRUE(f.line(call + 1).param2.none(256));
    // The label after the second call moved with the inserted lines.
    EXPECT_EQ(f.translator->labels().lineOf("danach"), f.count());
}

TEST(Subroutines, ProgramEndingWithALaterCallGetsAClosingLine) {
    TranslatorFixture f;
    f.fixture("eins.txt");
    f.translate("var x\nrufe eins x\nrufe eins x");
    EXPECT_EQ(f.line(f.count()).command, f.code("pausiere"));
    EXPECT_TRUE(f.line(f.count()).next.none(256));
    // Copying back more than one argument ends the program with the copy itself.
    f.fixture("tausche.txt");
    f.translate("var x, y\nrufe tausche x, y\nrufe tausche x, y");
    EXPECT_EQ(f.line(f.count()).command, f.code("hole"));
    EXPECT_TRUE(f.line(f.count()).next.none(256));
}

TEST(Subroutines, NestedCallsAndTopLevelArguments) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.fixture("aussen.txt");
    f.translate("var oben, x\nrufe aussen x");
    EXPECT_TRUE(f.translator->errors().empty());
    // aussen: zeige x, hole aussen.p; tausche: zeige aussen.p, hole tausche.a, zeige oben ...
    EXPECT_EQ(f.line(3).param1, f.var("aussen.p"));
    EXPECT_EQ(f.line(5).param1, f.var("oben"));
    EXPECT_EQ(f.translator->subroutines().entries.size(), 2u);
}

TEST(Subroutines, JumpsInsideABodyResolveToItsLabels) {
    TranslatorFixture f;
    f.fixture("schleife.txt");
    f.translate("zeige *1\nrufe schleife");
    EXPECT_TRUE(f.translator->errors().empty());
    EXPECT_EQ(f.line(3).param1, f.line(2).address);
}

TEST(Subroutines, SelfCallDuringItsFirstExpansionIsReported) {
    TranslatorFixture f;
    f.fixture("selbst.txt");
    f.translate("rufe selbst");
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_NE(f.translator->errors()[0].message.find("selbst"), std::string::npos);
    EXPECT_EQ(f.count(), 1);
}

TEST(Subroutines, ArgumentCountMismatchIsReported) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    f.translate("var x\nrufe tausche x");
    ASSERT_FALSE(f.translator->errors().empty());
    EXPECT_EQ(f.translator->errors()[0].number, 0);
    EXPECT_NE(f.translator->mainPanel().find("tausche"), std::string::npos);
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

// A later call of an inner subroutine puts its return test inside the enclosing body; a later
// call of the enclosing one must still return after the whole body.
TEST(Subroutines, EnclosingBodyKeepsItsEndWhenANestedTestIsInserted) {
    test::TranslatorFixture f;
    f.fixture("aussen2.txt");
    f.fixture("innen.txt");
    f.translate("var p\nrufe aussen2 p\nrufe innen p\nrufe aussen2 p");
    EXPECT_TRUE(f.translator->errors().empty());
    const SubroutineEntry& outer = f.translator->subroutines().at(1);
    EXPECT_EQ(f.line(outer.last).command, f.code("lerne"));
    EXPECT_EQ(f.line(outer.last + 1).command, f.code("merke"));
    EXPECT_EQ(f.line(outer.last + 5).command, f.code("gleichspringe"));
    EXPECT_EQ(f.line(outer.last).next, f.line(outer.last + 1).address);
}

}  // namespace
}  // namespace lumor
