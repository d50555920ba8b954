#include "sitzung/kommandozeile.h"

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "programmordnerkopie.h"

#include <filesystem>
#include <sstream>

#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, ArgumentsChooseTheMode) {
    const struct {
        std::vector<std::string> args;
        CommandLine::Mode mode;
        const char* program;
        bool protocol;
        std::optional<std::int64_t> limit;
    } cases[] = {
        {{}, CommandLine::Mode::Interactive, "", false, {}},
        {{"programme/a.txt", "/p", "/s:1000"},
         CommandLine::Mode::Unattended,
         "programme/a.txt",
         true,
         1000},
        {{"/S:7", "a.txt", "/x"}, CommandLine::Mode::Unattended, "a.txt", false, 7},
        {{"a.txt", "/s:zehn"}, CommandLine::Mode::Unattended, "a.txt", false, {}},
        {{"--check", "a.txt"}, CommandLine::Mode::Check, "a.txt", false, {}},
        {{"--check"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"--help"}, CommandLine::Mode::Help, "", false, {}},
        {{"--version"}, CommandLine::Mode::Version, "", false, {}},
        {{"--bunt"}, CommandLine::Mode::Invalid, "", false, {}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.mode, c.mode) << c.args.size();
        EXPECT_EQ(line.programFile, c.program);
        EXPECT_EQ(line.protocol, c.protocol);
        EXPECT_EQ(line.cycleLimit, c.limit);
    }
}

// A copy of the bundled program folder, with the settings kept in a folder of its own.
class ProgramFolderCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("start");
        root = copy->root();
        folder = (root / "pf").string() + "/";
    }
    void TearDown() override { copy.reset(); }
    std::string protocolOf(const std::string& program) {
        return readFileBytes(folder + program + ".prot").value_or("(kein Protokoll)");
    }
    std::optional<test::ProgramFolderCopy> copy;
    fs::path root;
    std::string folder;
};

TEST_F(ProgramFolderCopy, EveryBundledExampleRunsToItsEnd) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(root / "pf" / "programme")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        // Subroutine files carry a "par" line; they are called, not run.
        const std::string text = readFileBytes(entry.path().string()).value_or("");
        if (text.find("\npar ") != std::string::npos || startsWith(text, "par ")) continue;
        ++examples;
        std::ostringstream err;
        const CommandLine line = parseCommandLine({"programme/" + name, "/p", "/s:5000"});
        EXPECT_EQ(runUnattended(line, folder, err), 0) << name;
        EXPECT_EQ(err.str(), "") << name;
        std::ostringstream out, checkErr;
        EXPECT_EQ(
            checkProgram(parseCommandLine({"--check", "programme/" + name}), folder, out, checkErr),
            0)
            << name << ": " << out.str();
        const std::string protocol = protocolOf("programme/" + name);
        const std::vector<std::string> lines = splitLines(protocol);
        ASSERT_FALSE(lines.empty()) << name;
        // The run ended by itself, before the cycle limit.
        EXPECT_NE(lines.back().find(" Zyklen ("), std::string::npos) << name;
        EXPECT_LT(std::stoi(lines.back()), 5000) << name;
    }
    EXPECT_GE(examples, 1);
}

TEST_F(ProgramFolderCopy, MissingProgramFailsAndCheckListsErrors) {
    std::ostringstream err;
    EXPECT_EQ(runUnattended(parseCommandLine({"programme/fehlt.txt"}), folder, err), 1);
    EXPECT_NE(err.str().find("programme/fehlt.txt"), std::string::npos);

    ASSERT_TRUE(writeFileAtomically(folder + "programme/falsch.txt", "foo\nzeige $1g\n"));
    std::ostringstream out, checkErr;
    EXPECT_EQ(
        checkProgram(parseCommandLine({"--check", "programme/falsch.txt"}), folder, out, checkErr),
        1);
    EXPECT_EQ(out.str(),
              " +++ Zeile 1: Unbekannter Befehl: foo\n"
              " +++ Zeile 2: Ung\xC3\xBCltige Hexadezimalziffer an der 2. Stelle\n");
}

TEST_F(ProgramFolderCopy, CycleLimitAndProtocolSwitch) {
    ASSERT_TRUE(writeFileAtomically(folder + "programme/immer.txt",
                                    "markiere oben\nzeige *1\nspringe oben\n"));
    std::ostringstream err;
    EXPECT_EQ(runUnattended(parseCommandLine({"programme/immer.txt", "/s:25"}), folder, err), 0);
    // Without "/p" only the end line is written.
    const std::vector<std::string> lines = splitLines(protocolOf("programme/immer.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 10), "25 Zyklen ");
}

}  // namespace
}  // namespace lumor
