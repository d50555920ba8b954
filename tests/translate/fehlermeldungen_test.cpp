// Every error number translation can raise, each from a small program, with its exact message.
#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

// One expected error: its number, the program that raises it, the line the message names (counted
// from 0), and the detail text the message appends.
struct ErrorCase {
    int number;
    const char* program;
    int line;  // 0-based line the message names
    const char* detail;
};

// Several numbers have more than one program. Only the first error each program raises is checked.
const ErrorCase kCases[] = {
    {1, "var a\nfoo a", 1, "foo a"},
    {2, "zeige", 0, ""},
    {2, "var", 0, ""},
    {2, "springe", 0, ""},
    {2, "&zfolge", 0, ""},
    {3, "var a\nmerke a", 1, ""},
    {4, "var a\nzeige a = a", 1, ""},
    {5, "&afolge", 0, ""},
    {6, "var a\n&afolge a 3", 1, ""},
    {7, "&zfolge drei", 0, ""},
    {8, "&zfolge 0", 0, ""},
    {9, "zeige unbekannt", 0, "unbekannt"},
    {9, "var a\n&afolge b, 3", 1, "b"},
    {9, "&inkk b", 0, ""},
    {10, "zeige $", 0, ""},
    {11, "zeige $1g", 0, "2"},
    {12, "var a\nnullspringe @a", 1, ""},
    {13, "nullspringe *1", 0, ""},
    {14, "kopiere x", 0, ""},
    {15, "zeige *", 0, ""},
    {16, "zeige *102", 0, "3"},
    {17, "zeige \"\"", 0, ""},
    {17, "zeige ##", 0, ""},
    {17, "zeige !!", 0, ""},
    {18, "zeige @", 0, ""},
    {19, "nullspringe nirgends", 0, "nirgends"},
    {19, "zeige *1\nspringe nirgends", 1, "nirgends"},
    {21, "var feld[3", 0, ""},
    {22, "zeige $11111111111111111111111111111111111111111111111111111111111111111", 0, ""},
    {24, "zeige \"123456789012345678901234567890123\"", 0, ""},
    {25, "&zfolge 1001", 0, ""},
    {25, "&zpaare 101", 0, ""},
    {26, "&zfolge 3\n&zfolge 3", 1, ""},
    {27, "&zkreis 3\n&zkreis 3", 1, ""},
    {28, "&rkreis\n&rkreis", 1, ""},
    {30, "var a, a", 0, "a"},
    {30, "var x_1\n&ifolge x, 3", 1, "x_"},
    {31, "markiere hier\nmarkiere hier", 1, "hier"},
    {35, "zeige &3", 0, ""},
    {36, "zeige &,*1", 0, ""},
    {37, "zeige &1,*12", 0, "2"},
    {38, "zeige &1x,*1", 0, "2"},
    {39, "zeige &300,*1", 0, ""},
    {40, "zeige &1,101", 0, ""},
    {41, "&zfolge 3\n&zkreis 3", 1, ""},
    {42, "&zkreis 3\n&zfolge 3", 1, ""},
    {43, "&& bef+, foo", 0, "foo"},
    {44, "var a\n&afolge a, 10 -p1,8", 1, "1,8"},
    {45, "var a\n&afolge a, 3 -p0,8", 1, "0,8"},
    {46, "&\"fehlt\"\nzeige *1", 0, "fehlt.txt"},
    {47, "&ladevartab fehlt", 0, "fehlt"},
    {48, "zeige %", 0, ""},
};

TEST(TranslationErrors, EachNumberWithItsExactMessage) {
    // A fresh fixture for each case keeps errors and declarations from an earlier program out of
    // the next one.
    for (const ErrorCase& c : kCases) {
        TranslatorFixture f;
        const Translator& t = f.translate(c.program);
        ASSERT_FALSE(t.errors().empty()) << c.program;
        const ErrorReport& e = t.errors().front();
        EXPECT_EQ(e.number, c.number) << c.program;
        EXPECT_EQ(e.line, c.line) << c.program;
        EXPECT_EQ(e.detail, c.detail) << c.program;
        EXPECT_EQ(e.message, f.message(c.line, c.number, c.detail)) << c.program;
    }
}

TEST(TranslationErrors, MessageFormsNameTheLineAndTheDetail) {
    TranslatorFixture f;
    const std::string t1 = f.lists.errorText(1);
    const std::string t11 = f.lists.errorText(11);
    // The message shows the line counted from 1 and appends the detail after a space. Error 11
    // instead wraps its detail as a position ("an der 2. Stelle"), an empty detail adds nothing,
    // and line -1 shows as "Zeile 0".
    EXPECT_EQ(f.message(4, 1, "foo"), " +++ Zeile 5: " + t1 + " foo");
    EXPECT_EQ(f.message(0, 11, "2"), " +++ Zeile 1: " + t11 + " an der 2. Stelle");
    EXPECT_EQ(f.message(0, 3, ""), " +++ Zeile 1: " + f.lists.errorText(3));
    EXPECT_EQ(f.message(-1, 20, ""), " +++ Zeile 0: " + f.lists.errorText(20));
    // The main panel keeps the last message only; the list keeps them all.
    f.translate("foo\nbar");
    EXPECT_EQ(f.translator->errors().size(), 2u);
    EXPECT_EQ(f.translator->mainPanel(), f.message(1, 1, "bar"));
}

TEST(TranslationErrors, NoRoomForCodesIsErrorTwenty) {
    // N = 8 at 50 %: four positions a code, so the start address and one more fill the addresses.
    TranslatorFixture f("matsize = 8\nbitdichte = 50\n$zeige = *1, k\n");
    f.translate("zeige *1\nzeige *1\nzeige *1");
    bool found = false;
    for (const ErrorReport& e : f.translator->errors())
        found = found || (e.number == 20 && e.message == f.message(-1, 20));
    EXPECT_TRUE(found);
}

TEST(TranslationErrors, SubroutineErrorsNameTheSubroutineInTheMainPanel) {
    TranslatorFixture f;
    // A missing subroutine reports error 29 with the subroutine as its scope. The main panel only
    // names the subroutine, while the subroutine panel holds the full message.
    f.translate("rufe fehlt");
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_EQ(f.translator->errors()[0].number, 29);
    EXPECT_EQ(f.translator->errors()[0].scope, "fehlt");
    EXPECT_EQ(f.translator->mainPanel(), " +++ Fehler im Unterprogramm 'fehlt'");
    EXPECT_EQ(f.translator->subroutinePanel(), f.message(0, 29, "fehlt"));

    f.file("sub.txt", "zeige *1\nspringe ende\nzeige *1\nmarkiere ende\n");
    f.translate("rufe sub");
    ASSERT_FALSE(f.translator->errors().empty());
    EXPECT_EQ(f.translator->errors()[0].number, 32);
    EXPECT_EQ(f.translator->errors()[0].line, 1);
    EXPECT_EQ(f.translator->subroutineErrorFile(), "pf/programme/sub.txt");
}

}  // namespace
}  // namespace lumor
