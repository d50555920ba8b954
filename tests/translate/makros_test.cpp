// Macro instructions: the lines and variables each one makes.
#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

// Collects variable names in the order the translator's variable table holds them. The Macros
// tests compare against this order as well as the names.
std::vector<std::string> variableNames(const Translator& t) {
    std::vector<std::string> names;
    for (const auto& v : t.variables().entries()) names.push_back(v.name);
    return names;
}

// Each "merke" line's pair as the names of the variables it learns.
std::vector<std::pair<std::string, std::string>> learntPairs(const TranslatorFixture& f) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Maps a code back to a name. A code with no position set among the 256 becomes "0", which is
    // how an empty chain end reads. A code that no variable owns becomes "?".
    auto name = [&](const Vector& code) -> std::string {
        if (code.none(256)) return "0";
        for (const auto& v : f.translator->variables().entries())
            if (v.code == code) return v.name;
        return "?";
    };
    // Reads every program line from 1 to count(), not only learning lines. The tests that use this
    // translate macros that emit nothing else.
    for (int j = 1; j <= f.count(); ++j)
        pairs.emplace_back(name(f.line(j).param1), name(f.line(j).param2));
    return pairs;
}

// "&afolge a, 3" expands into three lines. Two lerne lines chain fresh codes, each taking the
// previous line's param2 as its param1. A merke line then stores the chain's first code into a.
TEST(Macros, ChainLearnsFreshCodesAndStoresItsStart) {
    TranslatorFixture f;
    f.translate("var a\nnullspringe weiter\n&afolge a, 3\nmarkiere weiter\nzeige a");
    EXPECT_TRUE(f.translator->errors().empty());
    ASSERT_EQ(f.count(), 5);
    EXPECT_EQ(f.line(2).command, f.code("lerne"));
    EXPECT_EQ(f.line(2).comment, "a: 1");
    EXPECT_EQ(f.line(3).comment, "a: 2");
    EXPECT_EQ(f.line(3).param1, f.line(2).param2);
    EXPECT_EQ(f.line(4).command, f.code("merke"));
    EXPECT_EQ(f.line(4).param1, f.var("a"));
    EXPECT_EQ(f.line(4).param2, f.line(2).param1);
    EXPECT_EQ(f.line(4).comment, "Kettenstart");
    // The link pass counts the chain's three lines: the label marks line 5.
    EXPECT_EQ(f.line(1).param1, f.line(5).address);
}

// The -p200,250 option confines the fresh codes. Every set position of the first code lies within
// 200 to 250.
TEST(Macros, ChainInARangeDrawsCodesThere) {
    TranslatorFixture f;
    f.translate("var a\n&afolge a, 2 -p200,250");
    EXPECT_TRUE(f.translator->errors().empty());
    f.line(1).param1.forEachSet(256, [](int p) { EXPECT_TRUE(p >= 200 && p <= 250) << p; });
}

// zfolge names the numbers from the language lists and learns each one as followed by the next.
// With -r the sequence runs from n down to 1; with -r0 it runs from n-1 down to 0.
TEST(Macros, NumberSequenceForwardAndReverse) {
    TranslatorFixture f;
    f.translate("&zfolge 4");
    EXPECT_EQ(variableNames(*f.translator),
              (std::vector<std::string>{"null", "eins", "zwei", "drei"}));
    EXPECT_EQ(learntPairs(f), (std::vector<std::pair<std::string, std::string>>{
                                  {"null", "eins"}, {"eins", "zwei"}, {"zwei", "drei"}}));
    // Each translation starts over, so the variable table lists only this run's names.
    f.translate("&zfolge 4 -r");
    EXPECT_EQ(variableNames(*f.translator),
              (std::vector<std::string>{"vier", "drei", "zwei", "eins"}));
    f.translate("&zfolge 3 -r0");
    EXPECT_EQ(variableNames(*f.translator), (std::vector<std::string>{"zwei", "eins", "null"}));
}

// zkreis adds a last pair that leads back to the first member. rkreis with no count gives eight
// lines of directions, and -r turns the direction of the circle.
TEST(Macros, CirclesCloseOnTheirFirstMember) {
    TranslatorFixture f;
    f.translate("&zkreis 3");
    EXPECT_EQ(learntPairs(f), (std::vector<std::pair<std::string, std::string>>{
                                  {"null", "eins"}, {"eins", "zwei"}, {"zwei", "null"}}));
    f.translate("&rkreis");
    ASSERT_EQ(f.count(), 8);
    EXPECT_EQ(learntPairs(f).front(), (std::pair<std::string, std::string>{"nord", "nordwest"}));
    EXPECT_EQ(learntPairs(f).back(), (std::pair<std::string, std::string>{"nordost", "nord"}));
    f.translate("&rkreis -r");
    EXPECT_EQ(learntPairs(f).front(), (std::pair<std::string, std::string>{"nord", "nordost"}));
}

// ifolge names its members with an _index, and the last member learns the empty code. With -r0 and
// a count of 2, the members are basis_1 then basis_0.
TEST(Macros, IndexedChainEndsWithNothing) {
    TranslatorFixture f;
    f.translate("&ifolge basis, 3");
    EXPECT_EQ(learntPairs(f),
              (std::vector<std::pair<std::string, std::string>>{
                  {"basis_1", "basis_2"}, {"basis_2", "basis_3"}, {"basis_3", "0"}}));
    f.translate("&ifolge basis, 2 -r0");
    EXPECT_EQ(variableNames(*f.translator), (std::vector<std::string>{"basis_1", "basis_0"}));
}

// Each increment macro makes three lines: zeige the variable, step with an empty parameter, then
// hole the result back into the same variable. inkk steps with zeigeweiter and inkl steps with
// frageweiter.
TEST(Macros, IncrementThroughEitherMemory) {
    TranslatorFixture f;
    f.translate("var z\n&inkk z\n&inkl z");
    ASSERT_EQ(f.count(), 6);
    const Vector commands[] = {f.code("zeige"), f.code("zeigeweiter"), f.code("hole"),
                               f.code("zeige"), f.code("frageweiter"), f.code("hole")};
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(f.line(j).command, commands[j - 1]) << j;
    EXPECT_EQ(f.line(1).param1, f.var("z"));
    EXPECT_TRUE(f.line(2).param1.none(256));
    EXPECT_EQ(f.line(3).param1, f.var("z"));
    // A name that is not a declared variable yields no lines.
    f.translate("&inkk nichts");
    EXPECT_EQ(f.count(), 0);
}

// zpaare with -+ creates variables but no lines. The order is two marker forms per number, then
// the operator name, then every ordered pair of numbers.
TEST(Macros, NumberPairsCreateVariablesInOrder) {
    TranslatorFixture f;
    f.translate("&zpaare 2 -+");
    EXPECT_EQ(variableNames(*f.translator),
              (std::vector<std::string>{"null~", "~null", "eins~", "~eins", "~add~", "null+null",
                                        "null+eins", "eins+null", "eins+eins"}));
    EXPECT_EQ(f.count(), 0);
}

// With empty lists, every number word is empty, yet zfolge still creates one variable per member.
TEST(Macros, EmptyNumberListGivesEmptyNames) {
    TranslatorFixture f;
    f.lists = LanguageLists();  // no list files: every word empty
    f.translate("&zfolge 2");
    EXPECT_EQ(variableNames(*f.translator), (std::vector<std::string>{"", ""}));
}

// Loaded variables keep the codes from the file: laden gets {256} and neu gets {255, 256}. The
// earlier declared alt is moved off both of those positions.
TEST(Macros, LoadedVariablesKeepTheirCodesAndOthersStepAside) {
    TranslatorFixture f;
    std::string file = "3\nladen\n" + std::string(255, '0') + "1" + "neu\n" +
                       std::string(254, '0') + "11" +
                       "sub.\xBB"
                       "aufrufnummer\xAB\n" +
                       std::string(256, '1');
    f.files["pf/programme/daten.var256"] = file;
    f.translate("var alt\n&ladevartab \"daten\"\nzeige neu");
    EXPECT_TRUE(f.translator->errors().empty());
    EXPECT_EQ(variableNames(*f.translator), (std::vector<std::string>{"alt", "laden", "neu"}));
    EXPECT_EQ(f.var("laden"), (Vector{256}));
    EXPECT_EQ(f.var("neu"), (Vector{255, 256}));
    EXPECT_FALSE(f.var("alt").test(255) || f.var("alt").test(256));
    EXPECT_EQ(f.line(1).param1, (Vector{255, 256}));

    // A malformed file aborts the translation at the macro, so only the line before it is written.
    f.files["pf/programme/kaputt.var256"] = "drei\nx\n";
    f.translate("zeige *1\n&ladevartab kaputt\nzeige *1");
    ASSERT_TRUE(f.translator->abortMessage().has_value());
    EXPECT_EQ(f.count(), 1);
}

}  // namespace
}  // namespace lumor
