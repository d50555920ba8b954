// Every error leads to its file and line, and to the line of the main program that carries it.
#include "translate/fehlerorte.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

TEST(ErrorPlaces, MainProgramIncludedFileAndSubroutine) {
    test::TranslatorFixture f;
    f.file("kopf.txt", "var k\ntanze k\n");
    f.file("sub.txt", "zeige k\nhopse\n");
    const std::string program = "&\"kopf\"\nzeige q\n&\"fehlt\"\nzeige k\nrufe sub\nhuepfe";
    f.translate(program);
    const std::vector<ErrorPlace> places = errorPlaces(*f.translator, splitLines(program));
    ASSERT_EQ(places.size(), f.translator->errors().size());
    // The main-program line that carries the error of a file's line; -2 when no error is there.
    auto find = [&](const std::string& file, int line) {
        for (const ErrorPlace& p : places)
            if (p.file == file && p.line == line) return p.editorLine;
        return -2;
    };
    // "tanze k", line 2 of the included file, is marked on the include line.
    EXPECT_EQ(find("pf/programme/kopf.txt", 1), 0);
    // "zeige q": an unknown variable in editor line 2 (after two included lines).
    EXPECT_EQ(find("", 1), 1);
    // The missing include counts editor lines.
    EXPECT_EQ(find("", 2), 2);
    // "hopse" in the subroutine leads to its call.
    EXPECT_EQ(find("pf/programme/sub.txt", 1), 4);
    // "huepfe" after all that.
    EXPECT_EQ(find("", 5), 5);
    for (const ErrorPlace& p : places) EXPECT_FALSE(p.message.empty());
}

}  // namespace
}  // namespace lumor
