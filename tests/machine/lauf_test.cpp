/*
 * Tests the run loop and the common command set, mostly through test::MachineFixture, which
 * translates a program, enters it and runs it with a headless host that records protocol lines,
 * messages and prompts. The tests cover the protocol of each cycle, the effect of each command on
 * registers and memories, jumps, and run control by pauses, single steps, cycle limits and stop
 * signals. They also cover protocol formats and the hooks a model executor plugs into the loop.
 * Some tests drive startRun, fetch and executeCommand by hand, in that order, and set address to
 * next between cycles.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "core/kodierung.h"
#include "core/texte.h"
#include "machine/maschinenumgebung.h"
#include "machine/protokoll.h"

namespace lumor {
namespace {

using test::MachineFixture;

TEST(Run, OneLineProgramRunsOneCycle) {
    MachineFixture f;
    // The first line is the command line, with its recall percentage and its line number. The last
    // line gives the cycle count, message 36 and the elapsed time.
    const auto& lines = f.run("zeige *1");
    EXPECT_EQ(f.result.cycles, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), ">zeige (100.00%) [" + f.lists.message(10) + ": 1]");
    EXPECT_EQ(lines.back(), "1 " + f.lists.message(36) + " (00:00:00)");
}

// A host that shows the running line gets the command line of every cycle, the protocol on or
// off; a host that does not is spared the recall when nothing else needs it.
TEST(Run, CommandLineOfEveryCycleWhereTheHostShowsIt) {
    const char* program = "zeige *1\nnullspringe aus\nzeige *1\nmarkiere aus\nzeige *11";
    for (const bool protocol : {true, false}) {
        MachineFixture f;
        f.host.showsCommandLines = true;
        f.host.visible = protocol;
        f.control.showProtocol = protocol;
        f.run(program);
        EXPECT_EQ(f.host.commandLines, (std::vector<int>{1, 2, 4})) << protocol;
    }
    MachineFixture quiet;
    quiet.control.showProtocol = false;
    quiet.host.visible = false;
    quiet.run(program);
    EXPECT_EQ(quiet.host.commandLines, (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

using test::MachineFixture;

// The output each command leaves, as display text of the 256-character alphabet.
std::string shownOutput(const MachineFixture& f) {
    return vectorToDisplay(f.state.output, 256, f.params.displayAlphabet, {});
}

// merke overwrites and lerne accumulates. zeigeweiter and frageweiter follow the chain a, b, c one
// step further. ereipok brings back the output that kopiere kept, so q returns over r.
TEST(CommandSet, EffectsOnRegistersAndMemories) {
    const struct {
        const char* program;
        const char* output;  // the output at the end, trimmed of leading blanks
        double percent;
    } cases[] = {
        {"merke \"a\" = \"x\"\nmerke \"a\" = \"y\"\nzeige \"a\"", "y", 100},
        {"lerne \"a\" = \"x\"\nlerne \"a\" = \"y\"\nbeantworte \"a\"", "y", 100},  // union of x, y
        {"zeige \"a\"", "", 0},
        {"merke \"a\" = \"b\"\nmerke \"b\" = \"c\"\nzeige \"a\"\nzeigeweiter", "c", 100},
        {"lerne \"a\" = \"b\"\nlerne \"b\" = \"c\"\nbeantworte \"a\"\nfrageweiter", "c", 100},
        {"merke \"a\" = \"q\"\nzeige \"a\"\nkopiere\nmerke \"a\" = \"r\"\nzeige \"a\"\nereipok",
         "q", 100},
        {"merke *1 = \"q\"\nzeige *1\nkopiere\nlies *100\nmerke *1 = *1\nzeige *100", "q", 100},
        {"merke \"a\" = \"q\"\nzeige \"a\"\nhole \"k\"\nzeige \"k\"", "q", 100},
        // Only position 255 survives: code 2, a control character shown as ".".
        {"merke \"a\" = *11\nzeige \"a\"\nkopiere\nmerke \"a\" = *110\nzeige \"a\"\nmaskiere", ".",
         100},
    };
    // Each case runs in a fresh fixture, so every memory starts empty. The case that shows nothing
    // has 0 %; all the others have 100 %.
    for (const auto& c : cases) {
        MachineFixture f;
        f.run(c.program);
        EXPECT_EQ(std::string(trim(shownOutput(f))), c.output) << c.program;
        EXPECT_EQ(f.state.outputPercent, c.percent) << c.program;
    }
}

TEST(CommandSet, LearningAccumulatesInTheLongTermMemory) {
    MachineFixture f;
    // The two lerne calls under key *1 add up to positions 254 and 255 together.
    f.run("lerne *1 = *100\nlerne *1 = *010\nbeantworte *1");
    EXPECT_EQ(f.state.output, (Vector{254, 255}));
    EXPECT_EQ(f.state.outputPercent, 100.0);
    // Here kopiere keeps *11, and vereine joins it with the shown *110 into *111. lerneregister
    // stores *11 under that key, and beantworte *111 gives it back.
    f.run(
        "merke *1 = *11\nzeige *1\nkopiere\nmerke *1 = *110\nzeige "
        "*1\nvereine\nlerneregister\nbeantworte *111");
    EXPECT_EQ(f.state.output, (Vector{255, 256}));
}

TEST(CommandSet, JumpsFollowTheRegisters) {
    const struct {
        const char* program;
        int cycles;
    } cases[] = {
        // nullspringe with an empty output jumps over the second zeige.
        {"nullspringe weiter\nzeige *1\nmarkiere weiter\nzeige *1", 2},
        {"merke *1 = *1\nzeige *1\nnullspringe weiter\nzeige *1\nmarkiere weiter\nzeige *1", 5},
        // gleichspringe compares input and output.
        {"gleichspringe weiter\nzeige *1\nmarkiere weiter\nzeige *1", 2},
        {"merke *1 = *1\nzeige *1\ngleichspringe weiter\nzeige *1\nmarkiere weiter\nzeige *1", 5},
    };
    // Two cycles mean the jump was taken past the second zeige; five mean it was not.
    // gleichspringe jumps while input and output are both still empty. After zeige *1 the output
    // no longer equals the input.
    for (const auto& c : cases) {
        MachineFixture f;
        f.run(c.program);
        EXPECT_EQ(f.result.cycles, c.cycles) << c.program;
    }
}

TEST(CommandSet, UnknownCommandKeepsTheOutputShown) {
    MachineFixture f;
    // The test drives one cycle at a time. fetch recalls the line at the address, executeCommand
    // carries it out, and copying next into address moves on to the following line.
    f.translate("merke *1 = *11\nzeige *1\nmaskiere");
    f.context.variables = &f.translator->variables();
    enterProgram(f.matrices, f.translator->program(), 256);
    startRun(f.context, f.state, f.translator->program());
    fetch(f.context, f.state);
    executeCommand(f.context, f.state);
    f.state.address = f.state.next;
    fetch(f.context, f.state);
    executeCommand(f.context, f.state);
    EXPECT_TRUE(f.state.outputShown);
    // A command that matches no word leaves the output and outputShown as the zeige before it left
    // them.
    f.state.command = Vector{1, 2, 3};  // a damaged command matches no word
    executeCommand(f.context, f.state);
    EXPECT_TRUE(f.state.outputShown);
    EXPECT_EQ(f.state.output, (Vector{255, 256}));
}

// A command recalled one position short of its code (a damaged cell) is recognised within the
// tolerance and carried out; changed after the fetch into no command at all, it is not.
TEST(CommandSet, NearCommandIsCarriedOutAndItsLaterChangeSeen) {
    MachineFixture f;
    f.translate("merke *1 = *11\nzeige *1");
    f.context.variables = &f.translator->variables();
    enterProgram(f.matrices, f.translator->program(), 256);
    const MachineLine& second = f.translator->program().line(2);
    // This clears the cell at the line's first address position and first command position, so the
    // recalled command lacks one position.
    clearCell(f.matrices[kCommandMatrix], second.address.firstSet(256),
              second.command.firstSet(256));
    startRun(f.context, f.state, f.translator->program());
    fetch(f.context, f.state);
    executeCommand(f.context, f.state);
    f.state.address = f.state.next;
    fetch(f.context, f.state);
    // The recalled command differs from the code, yet fetch still names the word zeige.
    EXPECT_FALSE(f.state.command.sameAs(second.command, 256));
    EXPECT_EQ(f.state.word, "zeige");
    executeCommand(f.context, f.state);
    EXPECT_EQ(f.state.output, (Vector{255, 256}));
    // The output is cleared first, so only a zeige that was carried out could set it again.
    f.state.output.clear();
    f.state.command = Vector{1, 2, 3};
    executeCommand(f.context, f.state);
    EXPECT_TRUE(f.state.output.none(256));
}

TEST(CommandSet, DiceSetsUpToRandomBitsPositions) {
    MachineFixture f("matsize = 256\nzufallsbits = 3\n$wuerfle = %\n");
    // The positions are random, hence twenty runs. Each run sets at least one and at most
    // zufallsbits positions and marks the output as shown.
    for (int i = 0; i < 20; ++i) {
        f.run("wuerfle");
        EXPECT_GE(f.state.output.count(256), 1);
        EXPECT_LE(f.state.output.count(256), 3);
        EXPECT_TRUE(f.state.outputShown);
    }
}

TEST(RunControl, StopDuringThePauseEndsTheRunWithItsEndLine) {
    MachineFixture f;
    // A 200 ms pause pumps events, and the first pump asks for a stop, so only the first cycle
    // runs.
    f.control.speedMs = 200;
    f.host.onPump = [&] { f.control.stopRequested = true; };
    const auto& lines = f.run("zeige *1\nzeige *1\nzeige *1");
    EXPECT_EQ(f.result.cycles, 1);
    // A stopped run still writes its end line, and control.running is false afterwards.
    EXPECT_EQ(lines.back(), "1 " + f.lists.message(36) + " (00:00:00)");
    EXPECT_FALSE(f.control.running);
}

TEST(RunControl, SingleStepAnswers) {
    MachineFixture f;
    f.control.singleStep = true;
    // With Yes and then No, the run ends after two cycles.
    f.host.answers = {StepAnswer::Yes, StepAnswer::No};
    f.run("zeige *1\nzeige *1\nzeige *1\nzeige *1");
    EXPECT_EQ(f.result.cycles, 2);
    // "Abbruch" switches single steps off and the run goes on at the slider's speed.
    MachineFixture g;
    g.control.singleStep = true;
    g.host.answers = {StepAnswer::Cancel};
    // Cancel is asked once; the remaining cycles then run without prompts, four in all.
    g.run("zeige *1\nzeige *1\nzeige *1\nzeige *1");
    EXPECT_EQ(g.result.cycles, 4);
    EXPECT_EQ(g.host.prompts, 1);
    EXPECT_FALSE(g.control.singleStep);
}

TEST(RunControl, PausePumpsEventsOnlyWhenLongerThanFiftyMilliseconds) {
    test::HeadlessHost host;
    RunControl control;
    // A 50 ms pause pumps once and moves the host clock past 50. A 500 ms pause pumps at least
    // nine times.
    control.speedMs = 50;
    stepPause(host, control);
    EXPECT_EQ(host.pumps, 1);
    EXPECT_GT(host.clock, 50);
    host.pumps = 0;
    control.speedMs = 500;
    stepPause(host, control);
    EXPECT_GE(host.pumps, 9);
}

TEST(RunControl, CycleLimitStopsTheRun) {
    MachineFixture f;
    f.control.cycleLimit = 3;
    // markiere and springe loop without end; the limit ends the run after three cycles.
    f.run("markiere oben\nzeige *1\nspringe oben");
    EXPECT_EQ(f.result.cycles, 3);
}

// A run without pauses (unattended) is stopped from outside by a signal's flag, and still ends
// with its end line.
TEST(RunControl, AStopSignalEndsAnEndlessRunWithItsEndLine) {
    MachineFixture f;
    std::atomic<bool> stop{false};
    f.control.pauses = false;
    f.control.stopSignal = &stop;
    int fetched = 0;
    struct CountingHost : test::HeadlessHost {
        std::function<void()> onCycle;
        void cycleFetched(const RunState&) override { onCycle(); }
    } host;
    // The flag is set during the seventh fetch, and that cycle still counts, so the run reports
    // seven.
    host.onCycle = [&] {
        if (++fetched == 7) stop = true;
    };
    f.translate("markiere oben\nzeige *1\nspringe oben");
    f.context.variables = &f.translator->variables();
    enterProgram(f.matrices, f.translator->program(), f.params.matrixSize);
    const RunResult result = runProgram(f.context, f.state, f.translator->program(), host,
                                        f.control, f.lists, f.translator->switches(), f.display);
    EXPECT_EQ(result.cycles, 7);
    // Only the start of the end line is checked, which leaves the elapsed time out.
    EXPECT_TRUE(startsWith(host.lines.back(), "7 " + f.lists.message(36) + " ("));
}

TEST(Protocol, OutputLinesForLargeAndSmallMatrices) {
    MachineFixture f;
    // With register 1 output off, the printable 'Wau' writes no line. zeige "x" outputs the code
    // stored from hund, which shows as [hund].
    f.translator->switches().register1Output = false;
    auto& lines =
        f.run("var hund\nmerke hund = \"Wau\"\nzeige hund\nmerke \"x\" = hund\nzeige \"x\"");
    // With register 1 output off, printable output writes only the variable line.
    EXPECT_EQ(lines,
              (std::vector<std::string>{">merke (100.00%) [" + f.lists.message(10) + ": 1]",
                                        ">zeige (100.00%) [" + f.lists.message(10) + ": 2]",
                                        ">merke (100.00%) [" + f.lists.message(10) + ": 3]",
                                        ">zeige (100.00%) [" + f.lists.message(10) + ": 4]",
                                        " [hund]", "4 " + f.lists.message(36) + " (00:00:00)"}));

    MachineFixture small("matsize = 16\nbitdichte = 12.5\n$merke = %, k, k\n$zeige = %, k\n");
    small.translator->switches().bitPositions = true;
    small.translator->switches().commands = false;
    auto& few = small.run("merke *1 = *1010\nzeige *1");
    // These are the 16 bits of *1010 with their hexadecimal value, then the set positions 13 and
    // 15.
    EXPECT_EQ(few.at(0), " 0000000000001010  ($000A) ");
    EXPECT_EQ(few.at(1), " {13 15}");
}

TEST(Protocol, PercentagesTakeAFieldOfFive) {
    // Two decimals, right-aligned in five characters; 100.00 needs six characters and is not cut.
    EXPECT_EQ(formatPercent(100), "100.00");
    EXPECT_EQ(formatPercent(50), "50.00");
    EXPECT_EQ(formatPercent(3.5), " 3.50");
    EXPECT_EQ(formatPercent(0), " 0.00");
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

TEST(Protocol, DecodedLinesFollowTheOutputInOrder) {
    test::MachineFixture f;
    ProtocolSwitches& s = f.translator->switches();
    f.translate("");
    // The switches are reset after the empty translation, and then only the decoded lines are
    // turned on.
    s = ProtocolSwitches{};
    s.commands = false;
    s.pairs = s.triples = s.bitPositions = true;
    const auto& lines = f.run("merke *1 = #ab#\nzeige *1");
    // lines[1] to lines[3] hold the pairs, the triples and the bit positions of the output, in
    // that order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], " " + decodePairs(encodePairs(256, "ab"), 256));
    EXPECT_EQ(lines[2], " " + std::string(trim(decodeTriples(encodePairs(256, "ab"), 256))));
    EXPECT_EQ(lines[3].front(), ' ');
    EXPECT_EQ(lines[3][1], '{');
    // In a Robot model the pairs give way to the features.
    test::MachineFixture robot(
        "name = Robot Test\nmatsize = 64\nmerkmale = 10\n$merke = %, k, k\n$zeige = %, k\n");
    robot.translator->switches().commands = false;
    robot.translator->switches().pairs = true;
    const auto& robotLines = robot.run("merke *1 = !1-2!\nzeige *1");
    // In a model with merkmale, the pairs line shows the feature text '1-2'.
    EXPECT_EQ(robotLines.at(1), " 1-2 ");
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

// A model plugs into the one run loop: its own word first, the common words through
// executeCommand, its start, step and end hooks in that order, and its own end line.
TEST(ModelRun, ExecutorHooksAroundTheCommonLoop) {
    // Records each hook call in order, so the test can check the sequence the loop keeps.
    struct Model : ModelExecutor {
        std::vector<std::string> calls;
        void runStarted(RunContext& run) override {
            calls.push_back("start " + std::to_string(run.state.cycles));
        }
        void execute(RunContext& run) override {
            // The model handles its own word here and marks the output as not shown.
            if (run.state.word == "eigen") {
                run.state.outputShown = false;
                calls.push_back("eigen");
                return;
            }
            // Every other word goes to the common command set.
            ModelExecutor::execute(run);
        }
        void stepDone(RunContext& run) override {
            calls.push_back("step");
            // state.cycles is 2 during the third stepDone, so the count rises after this hook. The
            // stop leaves the second eigen unrun.
            if (run.state.cycles == 2) run.control.stopRequested = true;  // after the third
        }
        std::string endLine(RunContext& run, std::int64_t) override {
            return "ende " + std::to_string(run.state.cycles);
        }
        void runEnded(RunContext&) override { calls.push_back("end"); }
    } model;
    test::MachineFixture f(
        "name = Eigen\nmatsize = 256\nbitdichte = 2\ndispalphabet = <ascii256>\n"
        "$merke = %, vkz, vkz\n$zeige = %, vkz\n$eigen = %\n");
    f.translate("merke \"a\" = \"b\"\neigen\nzeige \"a\"\neigen");
    f.context.variables = &f.translator->variables();
    enterProgram(f.matrices, f.translator->program(), f.params.matrixSize);
    const RunResult result =
        runProgram(f.context, f.state, f.translator->program(), f.host, f.control, f.lists,
                   f.translator->switches(), f.display, model);
    // Three cycles run. runStarted sees 0, the second eigen never runs, and the text from endLine
    // replaces the usual end line.
    EXPECT_EQ(result.cycles, 3);
    EXPECT_EQ(model.calls,
              (std::vector<std::string>{"start 0", "step", "eigen", "step", "step", "end"}));
    EXPECT_EQ(f.host.lines.back(), "ende 3");
    // The output is b, left by zeige "a" in the third cycle, which stored b under a in the first.
    EXPECT_EQ(std::string(trim(vectorToDisplay(f.state.output, 256, f.params.displayAlphabet, {}))),
              "b");
}

}  // namespace
}  // namespace lumor
