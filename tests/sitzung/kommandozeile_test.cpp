#include "sitzung/kommandozeile.h"

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "programmordnerkopie.h"

#include <filesystem>
#include <sstream>

#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/einstellungen.h"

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
        {{"/S:7", "a.txt", "/P"}, CommandLine::Mode::Unattended, "a.txt", true, 7},
        // A full name is a program, also one whose folder begins with "s" or "p".
        {{"/home/me/programme/x.txt", "/p"},
         CommandLine::Mode::Unattended,
         "/home/me/programme/x.txt",
         true,
         {}},
        {{"/srv/p.txt"}, CommandLine::Mode::Unattended, "/srv/p.txt", false, {}},
        {{"/p", "/s:9"}, CommandLine::Mode::Interactive, "", true, 9},
        // A cycle limit that cannot be read is an error, not "no limit".
        {{"a.txt", "/s:zehn"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "/s"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "/s:"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "/s:0"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "/s:-3"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "/s:99999999999999999999"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "b.txt"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"a.txt", "-p"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"--check", "a.txt"}, CommandLine::Mode::Check, "a.txt", false, {}},
        // Found by the fuzzer: an empty name after "--check" checked the program folder.
        {{"--check", ""}, CommandLine::Mode::Invalid, "", false, {}},
        {{""}, CommandLine::Mode::Invalid, "", false, {}},
        {{"--check", "/a.txt", "/s:3"}, CommandLine::Mode::Check, "/a.txt", false, 3},
        {{"--check"}, CommandLine::Mode::Invalid, "", false, {}},
        {{"--help"}, CommandLine::Mode::Help, "", false, {}},
        {{"--version"}, CommandLine::Mode::Version, "", false, {}},
        {{"--bunt"}, CommandLine::Mode::Invalid, "", false, {}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.mode, c.mode)
            << c.args.size() << " " << (c.args.empty() ? "" : c.args.back());
        if (line.mode == CommandLine::Mode::Invalid) {
            EXPECT_FALSE(line.problem.empty());
            continue;
        }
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
        // Each example starts from the settings of a fresh start (a program without a "::" line
        // runs in the model the last run left in the settings), with a port that no NXT robot
        // is behind: the NXT example says so and runs without one.
        ASSERT_TRUE(writeFileAtomically(settingsFolder(folder) + std::string(kSettingsFileName),
                                        "comportname=/nonexistent/nxt\r\n"));
        std::ostringstream err;
        const CommandLine line = parseCommandLine({"programme/" + name, "/p", "/s:5000"});
        EXPECT_EQ(runUnattended(line, folder, err), 0) << name;
        if (startsWith(text, ":: nxt"))
            EXPECT_TRUE(startsWith(err.str(), "+++ Kein NXT-Roboter verbunden")) << err.str();
        else
            EXPECT_EQ(err.str(), "") << name;
        std::ostringstream out, checkErr;
        EXPECT_EQ(
            checkProgram(parseCommandLine({"--check", "programme/" + name}), folder, out, checkErr),
            0)
            << name << ": " << out.str();
        const std::string protocol = protocolOf("programme/" + name);
        const std::vector<std::string> lines = splitLines(protocol);
        ASSERT_FALSE(lines.empty()) << name;
        // The run ended by itself, before the cycle limit; the worlds count their steps.
        const bool world = text.find("\n::robot") != std::string::npos ||
                           text.find("\n::turtle") != std::string::npos ||
                           text.find("\n:: homunkulus") != std::string::npos;
        EXPECT_NE(lines.back().find(world ? " Schritte" : " Zyklen ("), std::string::npos) << name;
        EXPECT_LT(std::stoi(lines.back()), 5000) << name;
    }
    EXPECT_GE(examples, 1);
}

// A Robot program runs without a window: it learns the bundled path, finds it again and leaves
// the world's file names in the settings, as the Robot window would.
TEST_F(ProgramFolderCopy, RobotProgramsRunWithoutAWindow) {
    std::ostringstream err;
    EXPECT_EQ(runUnattended(parseCommandLine({"programme/robotweg.txt", "/p"}), folder, err), 0)
        << err.str();
    const std::vector<std::string> lines = splitLines(protocolOf("programme/robotweg.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " Schritte");
    // Each step along the 53 steps of the path is a cycle of "erkenne", "nullspringe", "gehe".
    EXPECT_GT(std::stoi(lines.back()), 3 * 53);
    Settings settings;
    ASSERT_TRUE(loadSettingsFile(settingsFolder(folder), settings));
    EXPECT_EQ(settings.robotFieldFile, "felderundwege/feld1.fld.txt");
    EXPECT_EQ(settings.robotPathFile, "felderundwege/bogen.weg.txt");
    EXPECT_EQ(settings.robotCodingFile, "felderundwege/kodierfeld1.kod.txt");

    // A field file that is missing: the message, and no success.
    ASSERT_TRUE(writeFileAtomically(folder + "programme/r.txt", "::robot\nladefeld \"fehlt\"\n"));
    std::ostringstream missing;
    EXPECT_EQ(runUnattended(parseCommandLine({"programme/r.txt"}), folder, missing), kExitFailure);
    EXPECT_NE(missing.str().find("'felderundwege/fehlt.fld.txt'"), std::string::npos)
        << missing.str();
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

TEST_F(ProgramFolderCopy, AFullProgramPathRunsUnattendedAndKeepsTheSettingRelative) {
    std::ostringstream err;
    const CommandLine line = parseCommandLine({folder + "programme/prog1.txt", "/p"});
    ASSERT_EQ(line.mode, CommandLine::Mode::Unattended);
    EXPECT_EQ(runUnattended(line, folder, err), kExitOk) << err.str();
    EXPECT_NE(protocolOf("programme/prog1.txt").find("bellt"), std::string::npos);
    Settings stored;
    ASSERT_TRUE(loadSettingsFile(settingsFolder(folder), stored));
    EXPECT_EQ(stored.currentProgram, "programme/prog1.txt");

    // A program outside the program folder: its protocol lies beside it, and it is stored
    // relative to the program folder as the file dialogs store such a name.
    const std::string outside = (root / "draussen.txt").string();
    ASSERT_TRUE(writeFileAtomically(outside, "zeige *1\n"));
    EXPECT_EQ(runUnattended(parseCommandLine({outside}), folder, err), kExitOk) << err.str();
    EXPECT_NE(readFileBytes(outside + ".prot").value_or("").find("1 Zyklen"), std::string::npos);
    ASSERT_TRUE(loadSettingsFile(settingsFolder(folder), stored));
    EXPECT_EQ(stored.currentProgram, "../draussen.txt");
}

// A "::" model that cannot be read: its own message, no run, the old protocol kept, nothing
// stored, and the next run and check of another program go on in the model in force.
TEST_F(ProgramFolderCopy, AnUnreadableNamedModelIsReportedAndNeverStored) {
    fs::create_directories(root / "pf" / "modelle" / "ordner.txt");
    ASSERT_TRUE(writeFileAtomically(folder + "modelle/muell.txt", std::string("\x7f"
                                                                              "ELF\0\1",
                                                                              6)));
    const std::pair<const char*, const char*> cases[] = {
        {"fehlt", "modelle/fehlt.txt (nicht vorhanden)"},
        {"ordner", "modelle/ordner.txt (ist ein Ordner)"},
        {"muell", "modelle/muell.txt (keine Modellbeschreibung)"},
    };
    for (const auto& [model, expected] : cases) {
        ASSERT_TRUE(writeFileAtomically(folder + "programme/m.txt",
                                        std::string("::") + model + "\nzeige *1\n"));
        ASSERT_TRUE(writeFileAtomically(folder + "programme/m.txt.prot", "alt"));
        std::ostringstream err;
        EXPECT_EQ(runUnattended(parseCommandLine({"programme/m.txt", "/p"}), folder, err),
                  kExitFailure);
        EXPECT_NE(err.str().find(expected), std::string::npos) << err.str();
        EXPECT_EQ(protocolOf("programme/m.txt"), "alt");
        std::ostringstream out, checkErr;
        EXPECT_EQ(
            checkProgram(parseCommandLine({"--check", "programme/m.txt"}), folder, out, checkErr),
            1);
        EXPECT_NE(checkErr.str().find(expected), std::string::npos) << checkErr.str();

        std::ostringstream next;
        EXPECT_EQ(runUnattended(parseCommandLine({"programme/prog1.txt"}), folder, next), kExitOk)
            << model << ": " << next.str();
        EXPECT_EQ(checkProgram(parseCommandLine({"--check", "programme/prog1.txt"}), folder, out,
                               checkErr),
                  0)
            << model << ": " << checkErr.str();
        Settings stored;
        ASSERT_TRUE(loadSettingsFile(settingsFolder(folder), stored));
        EXPECT_EQ(stored.currentModel, "modelle/modell1.txt") << model;
    }
    // A broken model stored by an earlier version gives way to the bundled one.
    Settings broken;
    broken.currentModel = "modelle/ordner.txt";
    ASSERT_TRUE(saveSettingsFile(settingsFolder(folder), broken, folder));
    std::ostringstream err;
    EXPECT_EQ(runUnattended(parseCommandLine({"programme/prog1.txt"}), folder, err), kExitOk)
        << err.str();
}

// Failures of an unattended run show on the error output and in the exit status.
TEST_F(ProgramFolderCopy, UnattendedFailuresAreReportedAndNeverSuccess) {
    const auto run = [&](const std::string& program, const std::string& text, std::string& err) {
        EXPECT_TRUE(writeFileAtomically(folder + "programme/" + program, text));
        std::ostringstream stream;
        const int status =
            runUnattended(parseCommandLine({"programme/" + program, "/p"}), folder, stream);
        err = stream.str();
        return status;
    };
    std::string err;
    // A folder where the protocol belongs.
    fs::create_directories(root / "pf" / "programme" / "p.txt.prot");
    EXPECT_EQ(run("p.txt", "zeige *1\n", err), kExitFailure);
    EXPECT_NE(err.find("schreiben: " + folder + "programme/p.txt.prot"), std::string::npos) << err;

    // Translation stopped by a variable file whose count is no number: no run at all.
    ASSERT_TRUE(writeFileAtomically(folder + "programme/kaputt.var1024", "drei\n"));
    ASSERT_TRUE(writeFileAtomically(folder + "programme/v.txt.prot", "alt"));
    EXPECT_EQ(run("v.txt", "zeige *1\n&ladevartab kaputt\nzeige *1\n", err), kExitFailure);
    EXPECT_NE(err.find("'drei' ist kein g\xC3\xBCltiger ganzzahliger Wert."), std::string::npos)
        << err;
    EXPECT_EQ(protocolOf("programme/v.txt"), "alt");

    // A model without a world for unattended runs.
    ASSERT_TRUE(writeFileAtomically(folder + "modelle/ohnewelt.txt",
                                    "name=Eine Maschine ohne Welt\n$gehe=%\n"));
    EXPECT_EQ(run("h.txt", "::ohnewelt\ngehe\n", err), kExitFailure);
    EXPECT_NE(err.find("'Eine Maschine ohne Welt' (modelle/ohnewelt.txt) kann nicht "
                       "unbeaufsichtigt laufen"),
              std::string::npos)
        << err;

    // Translation errors: listed on the error output; the lines made still run.
    EXPECT_EQ(run("f.txt", "foo\nzeige *1\n", err), kExitTranslationErrors);
    EXPECT_EQ(err, " +++ Zeile 1: Unbekannter Befehl: foo\n");
    EXPECT_NE(protocolOf("programme/f.txt").find("1 Zyklen"), std::string::npos);
}

TEST_F(ProgramFolderCopy, CheckUsesTheModelTheProgramNames) {
    std::string model = readFileBytes(folder + "modelle/modell1.txt").value();
    ASSERT_TRUE(writeFileAtomically(folder + "modelle/zwei.txt", model + "$spezial = %\n"));
    ASSERT_TRUE(writeFileAtomically(folder + "programme/z.txt", "::zwei\nspezial\n"));
    std::ostringstream out, err;
    EXPECT_EQ(checkProgram(parseCommandLine({"--check", "programme/z.txt"}), folder, out, err), 0)
        << out.str() << err.str();
    // The check changes no setting: a program without "::" is checked in the stored model.
    ASSERT_TRUE(writeFileAtomically(folder + "programme/ohne.txt", "spezial\n"));
    EXPECT_EQ(checkProgram(parseCommandLine({"--check", "programme/ohne.txt"}), folder, out, err),
              1);
}

TEST_F(ProgramFolderCopy, CheckNamesTheIncludedOrSubroutineFileOfAnError) {
    ASSERT_TRUE(writeFileAtomically(folder + "programme/ufehler.txt", "par x\nzeige x\nfoo\n"));
    ASSERT_TRUE(writeFileAtomically(folder + "programme/teil.txt", "zeige *1\nbar\n"));
    ASSERT_TRUE(writeFileAtomically(folder + "programme/haupt.txt",
                                    "&\"teil\"\nvar a\nrufe ufehler a\nrufe fehlt a\nbaz\n"));
    std::ostringstream out, err;
    EXPECT_EQ(checkProgram(parseCommandLine({"--check", "programme/haupt.txt"}), folder, out, err),
              1);
    EXPECT_EQ(out.str(),
              " +++ Zeile 2 in 'teil.txt': Unbekannter Befehl: bar\n"
              " +++ Zeile 3 in 'ufehler.txt': Unbekannter Befehl: foo\n"
              " +++ Zeile 4: Unterprogramm nicht gefunden: fehlt\n"
              " +++ Zeile 5: Unbekannter Befehl: baz\n");
}

}  // namespace
}  // namespace lumor
