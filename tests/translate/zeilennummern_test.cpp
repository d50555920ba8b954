// The command line numbers beside the editor follow the machine lines translation made.
#include "translate/zeilennummern.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

std::vector<int> numbersOf(TranslatorFixture& f, const std::string& text) {
    f.translate(text);
    return firstMachineLines(*f.translator, splitLines(text));
}

TEST(CommandLineNumbers, CommandLinesCountOneAndOtherLinesNone) {
    TranslatorFixture f;
    const std::vector<int> numbers =
        numbersOf(f,
                  "var a\nmerke a = *1\n! Kommentar\n\nzeige a\nmarkiere hier\n"
                  "nullspringe hier\nspringe hier\n:: modell1\n&& bef+");
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 0, 0, 2, 0, 3, 0, 0, 0}));
}

TEST(CommandLineNumbers, MacrosAndCallsCountTheirSize) {
    TranslatorFixture f;
    f.fixture("tausche.txt");
    const std::string program =
        "var x, y\nzeige x\nrufe tausche x, y\n&zkreis 3\nrufe tausche x, y\nzeige y";
    const std::vector<int> numbers = numbersOf(f, program);
    ASSERT_TRUE(f.translator->errors().empty()) << f.translator->mainPanel();
    // The first call makes the body (2 lines), its return tests (5) and the argument copies (6),
    // the circle three lines, the second call its copies and the jump into the body.
    const SubroutineEntry& s = f.translator->subroutines().at(1);
    ASSERT_EQ(s.last - s.first + 1 + s.extra, 7);
    const int secondCall = 2 * s.parameterCount + 2 * s.starredCount + 2;
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 15, 18, 18 + secondCall}));
    // Each command line's number is the machine line with its command.
    EXPECT_EQ(f.line(1).command, f.code("zeige"));
    EXPECT_EQ(f.line(numbers[5]).command, f.code("zeige"));
    EXPECT_EQ(f.line(numbers[5]).param1, f.var("y"));
    EXPECT_EQ(numbers[5], f.count());
}

TEST(CommandLineNumbers, IncludeLineShowsTheFirstLineOfTheIncludedText) {
    TranslatorFixture f;
    f.fixture("kopf.txt");  // "var k", "zeige k"
    EXPECT_EQ(numbersOf(f, "zeige *1\n&\"kopf\"\nzeige k\n&\"fehlt\""),
              (std::vector<int>{1, 2, 3, 0}));
}

TEST(CommandLineNumbers, MachineLineLeadsBackToItsEditorLine) {
    const std::vector<int> numbers{0, 1, 0, 2, 5, 0, 6};
    const struct {
        int machineLine;
        int editorLine;
    } cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 4}, {6, 6}, {40, 6}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(editorLineOfMachineLine(numbers, c.machineLine), c.editorLine) << c.machineLine;
}

}  // namespace
}  // namespace lumor
