// Single lines: splitting, operands, text constants, declarations and labels.
#include <gtest/gtest.h>

#include "core/kodierung.h"
#include "translate/textkonstanten.h"
#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

// form counts the operands: 0 for none, 1 for one, 2 when an '=' outside quotes or #…# splits the
// rest. The operand texts are trimmed, and the command word is matched in any case ("Merke"). An
// unknown word such as "foo" gives command 0.
TEST(CommandLine, SplitFindsTheEqualsSignOutsideQuotes) {
    TranslatorFixture f;
    const struct {
        const char* line;
        int form;
        const char* text1;
        const char* text2;
    } cases[] = {
        {"kopiere", 0, "", ""},
        {"Merke x = y", 2, "x", "y"},
        {"zeige \"a=b\"", 1, "\"a=b\"", ""},
        {"zeige #a=b#", 1, "#a=b#", ""},
        {"merke \"a=b\" = #c#", 2, "\"a=b\"", "#c#"},
        {"zeige   x  ", 1, "x", ""},
    };
    for (const auto& c : cases) {
        const SplitLine s = f.translator->splitCommandLine(c.line);
        EXPECT_EQ(s.form, c.form) << c.line;
        EXPECT_EQ(s.text1, c.text1) << c.line;
        EXPECT_EQ(s.text2, c.text2) << c.line;
        EXPECT_NE(s.command, 0) << c.line;
    }
    EXPECT_EQ(f.translator->splitCommandLine("foo x").command, 0);
}

TEST(CommandLine, OperandNotationsCodeTheirTexts) {
    TranslatorFixture f;
    f.translate(
        "var a\n"
        "zeige *101\n"
        "zeige $f\n"
        "zeige #haus#\n"
        "zeige #haus\\- t\xFCr#\n"
        "zeige #haus\\-t\xFCr#\n"
        "zeige \xA7"
        "abc\xA7\n"
        "zeige !3,1-2!\n"
        "zeige &2,*10\n"
        "zeige \"A\"\n"
        "zeige A\n");
    EXPECT_TRUE(f.translator->errors().empty());
    // f.line counts made commands from 1, and "var a" makes none. *101 sets its bits right-aligned
    // in the 256 positions: 1 at 254, 0 at 255, 1 at 256. $f is 1111, which sets 253 to 256.
    EXPECT_EQ(f.line(1).param1, (Vector{254, 256}));
    EXPECT_EQ(f.line(2).param1, (Vector{253, 254, 255, 256}));
    EXPECT_EQ(f.line(3).param1, encodePairs(256, "haus"));
    // \- drops the one character that follows it, so "\- tür" keeps "tür", while "\-tür" loses the
    // t and keeps "ür".
    EXPECT_EQ(f.line(4).param1, encodePairsOfTwo(256, "haus", "t\xFCr"));
    EXPECT_EQ(f.line(5).param1, encodePairsOfTwo(256, "haus", "\xFCr"));
    EXPECT_EQ(f.line(6).param1, encodeTriples(256, "abc"));
    EXPECT_EQ(f.line(7).param1, (Vector{3, 33}));
    EXPECT_EQ(f.line(8).param1, (Vector{1, 3}));
    EXPECT_EQ(f.line(9).param1, encodeDisplayText(256, f.params.displayAlphabet, "A"));
    // Names in operands are matched in lower case, as declarations store them.
    EXPECT_EQ(f.line(10).param1, f.var("a"));
}

TEST(CommandLine, OperandErrorsKeepTheLineWithWhatCodingGave) {
    TranslatorFixture f;
    // A bad digit (*102) or an unknown name keeps its line with whatever the coding produced; for
    // the unknown name that is an empty operand.
    f.translate("zeige *102\nzeige unbekannt");
    ASSERT_EQ(f.count(), 2);
    EXPECT_EQ(f.line(1).param1, (Vector{254, 256}));
    EXPECT_TRUE(f.line(2).param1.none(256));
    // Errors that stop a line before it is made leave no line.
    f.translate("zeige\nmerke *1\nzeige *1 = *1");
    EXPECT_EQ(f.count(), 0);
}

TEST(CommandLine, RandomCountsDrawPositions) {
    TranslatorFixture f;
    // %3% draws up to three random positions. Draws can land on the same position, so the count is
    // only bounded to 1 through 3. %x% is not a number and sets nothing.
    f.translate("zeige %3%\nzeige %x%");
    EXPECT_GE(f.line(1).param1.count(256), 1);
    EXPECT_LE(f.line(1).param1.count(256), 3);
    EXPECT_TRUE(f.line(2).param1.none(256));
}

TEST(TextConstants, EscapesExpand) {
    const struct {
        const char* text;
        int n;
        const char* alphabet;
        std::string expected;
    } cases[] = {
        {"ab\\>cd", 16, "01", "ab" + std::string(12, ' ') + "cd"},
        {"a\\<", 8, "01", "a" + std::string(7, '\0')},
        {"\\>x\\>", 9, "01", std::string(4, ' ') + "x" + std::string(4, ' ')},
        {"\\>x\\>", 10, "01", std::string(4, ' ') + "x" + std::string(5, ' ')},
        {"a\\\\b", 64, "01", "a\\b"},
        {"a\\qb", 64, "01", "aqb"},
        {"a\\-xb", 64, "01", "a\\-b"},
        {"\\{*0100 0001}", 64, "<", "\x41"},
        {"\\{$4142}!", 64, "<", "AB!"},
        {"\\{^3,65}", 64, "01", "AAA"},
        {"x\\", 64, "01", "x\\"},
        {"\\{^99999999,65}", 64, "01", std::string(8192, 'A')},
    };
    std::string all256;
    for (int c = 0; c < 256; ++c) all256 += static_cast<char>(c);
    for (const auto& c : cases) {
        // "<" stands for the alphabet of all 256 byte values.
        const std::string alphabet = std::string(c.alphabet) == "<" ? all256 : c.alphabet;
        EXPECT_EQ(formatTextConstant(c.text, c.n, alphabet), c.expected) << c.text;
    }
}

TEST(Declarations, VariablesArraysAndScopes) {
    TranslatorFixture f;
    // An array expands to name_1 … name_3, a size of 0 declares nothing, and an empty item between
    // commas is skipped. Each code has 5 positions, and the loop below checks it against the union
    // of all earlier codes.
    f.translate("var a, feld[3], b, leer[0]\nvar c,, d");
    std::vector<std::string> names;
    for (const auto& v : f.translator->variables().entries()) names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "feld_1", "feld_2", "feld_3", "b", "c", "d"}));
    // All variable codes are pairwise disjoint.
    Vector seen;
    for (const auto& v : f.translator->variables().entries()) {
        Vector overlap = v.code;
        overlap &= seen;
        EXPECT_TRUE(overlap.none(256)) << v.name;
        EXPECT_EQ(v.code.count(256), 5);
        seen |= v.code;
    }
}

TEST(Declarations, ParLineAtTopLevelDeclaresVariablesButIsNoCommand) {
    TranslatorFixture f;
    // At top level, par declares x and y (the * is dropped from *y) but adds no parameters. Its
    // line is reported as error 1, and only "zeige y" becomes a command.
    f.translate("par x, *y\nzeige y");
    EXPECT_TRUE(f.translator->variables().exists("x"));
    EXPECT_TRUE(f.translator->variables().exists("y"));
    EXPECT_TRUE(f.translator->parameters().entries.empty());
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_EQ(f.translator->errors()[0].number, 1);
    EXPECT_EQ(f.count(), 1);
}

TEST(Declarations, CapacityIsRefusedWithAMessage) {
    // One position a code, so all 8192 variables get their codes.
    TranslatorFixture f("matsize = 8192\nbitdichte = 0.01\n$zeige = %, v\n");
    f.translate("var v[9000]");
    EXPECT_EQ(f.translator->variables().count(), 8192);
    ASSERT_EQ(f.translator->errors().size(), 1u);
    EXPECT_EQ(f.translator->errors()[0].number, 0);
    EXPECT_NE(f.translator->mainPanel().find("8192"), std::string::npos);
}

}  // namespace
}  // namespace lumor
