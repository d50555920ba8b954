#include "worlds/robot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/assoziativmatrizen.h"
#include "core/kodierung.h"
#include "worlds/weltumgebung.h"

namespace lumor {
namespace {

using test::bundled;

const std::string& robotModel() {
    static const std::string model = bundled("modelle/robot.txt");
    return model;
}

// The bundled Robot model over a scratch program folder holding the bundled field and coding
// field; words are carried out one by one, or programs run through the one run loop.
struct RobotFixture : test::WorldFixture {
    RobotFixture()
        : WorldFixture(robotModel(),
                       {"felderundwege/feld1.fld.txt", "felderundwege/kodierfeld1.kod.txt"}) {}
    void start() { startIn(world); }
    void word(const std::string& w, const Vector& param1 = {}) { wordIn(world, w, param1); }
    const std::vector<std::string>& runProgram(std::string_view program) {
        return runIn(world, program);
    }

    RobotWorld world{codes};
};

TEST(RobotRun, StartPreparesTheWorld) {
    RobotFixture f;
    f.start();
    const RobotWorld& w = f.world;
    EXPECT_EQ(std::pair(w.x, w.y), std::pair(35, 25));
    EXPECT_EQ(w.pen.shape, PenShape::Square);
    EXPECT_EQ(w.pen.colour, kRed);
    EXPECT_EQ(w.codingFile, kDefaultCodingFile);
    EXPECT_EQ(w.pathFile, kDefaultPathFile);
    EXPECT_EQ(w.coding.count, 8);
    EXPECT_EQ(w.currentField, w.originalField);
    // No field file: the default field, random values 1..29 inside a margin of six cells.
    for (int x = 1; x <= 70; ++x)
        for (int y = 1; y <= 50; ++y) {
            const int v = w.originalField.at(x, y);
            if (x >= 7 && x <= 63 && y >= 7 && y <= 43)
                EXPECT_TRUE(v >= 1 && v <= 29) << x << "," << y;
            else
                EXPECT_EQ(v, 0) << x << "," << y;
        }
    // Nine disjoint direction codes of ten positions each.
    Vector all;
    int bits = 0;
    for (int d = 1; d <= 9; ++d) {
        for (int p = 1; p <= f.n(); ++p) bits += w.directions[d].test(p);
        all.orWith(w.directions[d], f.n());
    }
    int union_ = 0;
    for (int p = 1; p <= f.n(); ++p) union_ += all.test(p);
    EXPECT_EQ(bits, 90);
    EXPECT_EQ(union_, 90);
}

// "gehe" follows the output when it is a direction code and else steps at random; the draw of
// no change moves nothing and appends nothing.
TEST(RobotWords, GeheFollowsTheCodeOrStepsAtRandom) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    w.learnPath.startColumn = 20;
    w.learnPath.startRow = 30;
    w.learnPath.count = 1;
    f.state.output = w.directions[3];
    f.word("gehe");
    EXPECT_EQ(w.searchPath.startColumn, 20);  // an empty search path starts where learning did
    EXPECT_EQ(std::pair(w.x, w.y), std::pair(36, 24));
    EXPECT_EQ(w.searchPath.count, 1);
    EXPECT_EQ(w.searchPath.step(1), 3);

    f.state.output.clear();
    bool stood = false;
    bool stepped = false;
    for (int i = 0; i < 60; ++i) {
        Random probe = f.random;
        const int digit = RobotWorld::randomStep(probe);
        const auto before = std::tuple(w.x, w.y, w.searchPath.count);
        f.word("gehe");
        const StepOffset o = directionOffset(digit);
        EXPECT_EQ(std::tuple(w.x, w.y, w.searchPath.count),
                  std::tuple(std::get<0>(before) + o.columns, std::get<1>(before) + o.rows,
                             std::get<2>(before) + (digit ? 1 : 0)));
        (digit ? stepped : stood) = true;
    }
    EXPECT_TRUE(stood);
    EXPECT_TRUE(stepped);
}

TEST(RobotWords, GehezumstartGoesToTheLearningStartOrTheMiddle) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    w.x = 3;
    w.searchPath.count = 7;
    f.word("gehezumstart");
    EXPECT_EQ(std::tuple(w.x, w.y, w.searchPath.count), std::tuple(35, 25, 0));
    w.learnPath = {12, 14, 2, {}};
    f.word("gehezumstart");
    EXPECT_EQ(std::pair(w.x, w.y), std::pair(12, 14));
}

// The mouse sets a direction that "folgedermaus" keeps following; each step is appended to the
// learning path and learnt, so that "erkenne" at that place recalls its direction code.
TEST(RobotWords, FolgedermausLearnsWhatTheMouseShows) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    w.setMouseDirection(30, 0.5, 6, 4);  // right of the robot, on its row
    EXPECT_EQ(w.mouseDirection, 6);
    f.word("folgedermaus");
    f.word("folgedermaus");
    EXPECT_EQ(std::tuple(w.learnPath.startColumn, w.learnPath.startRow, w.learnPath.count),
              std::tuple(35, 25, 2));
    EXPECT_EQ(std::pair(w.x, w.y), std::pair(37, 25));
    w.setMouseDirection(-5, -3.9, 6, 4);  // both near the robot: no direction
    EXPECT_EQ(w.mouseDirection, 0);
    f.word("folgedermaus");
    EXPECT_EQ(w.learnPath.count, 2);
    w.setMouseDirection(-7, -4.5, 6, 4);
    EXPECT_EQ(w.mouseDirection, 1);

    w.x = 36;
    f.word("erkenne");
    EXPECT_TRUE(f.state.outputShown);
    EXPECT_TRUE(f.state.output.sameAs(w.directions[6], f.n()));
}

TEST(RobotWords, PenWordsAndFieldFiles) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    auto text = [&](const std::string& t) {
        return encodeDisplayText(f.n(), f.params.displayAlphabet, t);
    };
    f.word("farbe", text("gelb"));
    f.word("form", text("kreuz"));
    EXPECT_EQ(w.pen.colour, (RgbColour{255, 255, 0}));
    EXPECT_EQ(w.pen.shape, PenShape::Cross);
    f.word("farbwechsel");
    f.word("formwechsel");
    EXPECT_EQ(w.pen.colour, (RgbColour{136, 255, 0}));
    EXPECT_EQ(w.pen.shape, PenShape::Plus);

    f.word("ladefeld", text("feld1"));
    EXPECT_EQ(w.fieldFile, "felderundwege/feld1.fld.txt");
    EXPECT_EQ(w.originalField.at(7, 7) != 0, true);
    EXPECT_EQ(w.currentField, w.originalField);
    EXPECT_EQ(w.shownField(), w.currentField);

    // "waldschaden" changes 35 random cells of the current field only; the pen stays.
    const RobotPen pen = w.pen;
    f.word("waldschaden");
    int changed = 0;
    for (int x = 1; x <= 70; ++x)
        for (int y = 1; y <= 50; ++y)
            changed += w.currentField.at(x, y) != w.originalField.at(x, y);
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 35);
    EXPECT_EQ(w.pen, pen);
}

// The run stops by itself after the step in which the search path reaches 1000 steps; the end
// line counts the steps with the caption of the steps.
TEST(RobotRun, StopsWhenTheSearchPathIsFull) {
    RobotFixture f;
    const auto& lines = f.runProgram("markiere oben\ngehe\nspringe oben");
    EXPECT_EQ(f.world.searchPath.count, 1000);
    EXPECT_EQ(f.state.word, "gehe");
    EXPECT_EQ(lines.back(), std::to_string(f.result.cycles) + " " + f.lists.caption(400));
    EXPECT_EQ(f.lists.caption(400), "Schritte");
}

// A field of alternating columns makes the robot go to and fro for ever: the query stops after
// the step taken at the count 999.
TEST(RobotQuery, StopsAfterTheStepTakenAt999) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    w.coding.clear();
    w.coding.count = 1;
    w.coding.setCell(3, 3, 1);
    for (int x = 1; x <= 70; ++x)
        for (int y = 1; y <= 50; ++y) w.currentField.set(x, y, x % 2 ? 1 : 2);
    AssocMatrix& longTerm = f.matrices[kLongTermMatrix];
    learn(longTerm, pairCode(std::vector<int>{1}, 30, f.n()), w.directions[6]);
    learn(longTerm, pairCode(std::vector<int>{2}, 30, f.n()), w.directions[4]);
    w.learnPath = {35, 25, 0, {}};
    f.matrices.programEntered = false;
    RunContext run = f.runContext();
    w.queryPath(run);
    EXPECT_EQ(w.searchPath.count, 1000);
    EXPECT_FALSE(f.matrices.programEntered);  // restored
}

// Learning a path file on the bundled field and coding field, the query finds the same path again
// by recognition and stops where nothing is sensed any more.
TEST(RobotQuery, FindsTheLearntPathAgain) {
    RobotFixture f;
    f.folder.write("felderundwege/bogen.weg.txt", bundled("felderundwege/bogen.weg.txt"));
    RobotPath path;
    ASSERT_TRUE(readPathBytes(bundled("felderundwege/bogen.weg.txt"), "bogen", path).ok());
    f.world.fieldFile = "felderundwege/feld1.fld.txt";
    f.runProgram("lerneweg \"bogen\"");
    RobotWorld& w = f.world;
    EXPECT_EQ(w.pathFile, "felderundwege/bogen.weg.txt");
    ASSERT_EQ(w.learnPath, path);
    w.analyse = true;
    RunContext run = f.runContext();
    f.host.lines.clear();
    w.queryPath(run);
    EXPECT_EQ(w.searchPath.count, path.count);
    EXPECT_EQ(w.searchPath, path);
    // The analysis print follows the query: the coding field and a block per step but the last.
    ASSERT_GE(f.host.lines.size(), 9u);
    EXPECT_EQ(f.host.lines[1], "Kodierfeld:");
    EXPECT_EQ(f.host.lines[3], "  0  1  2  3  0");
    EXPECT_EQ(static_cast<int>(w.analysisLog.size()), path.count + 1);
}

TEST(RobotField, DifferencesShowTheCurrentThenTheOriginalValues) {
    RobotFixture f;
    f.start();
    RobotWorld& w = f.world;
    w.originalField.clear();
    w.currentField.clear();
    w.originalField.set(3, 4, 1);
    w.currentField.set(3, 4, 5);
    w.originalField.set(9, 9, 2);
    w.currentField.set(9, 9, 2);
    w.showDifferences();
    EXPECT_EQ(w.shownField().at(3, 4), 5);
    EXPECT_EQ(w.shownField().at(9, 9), 0);
    w.showDifferences();
    EXPECT_EQ(w.shownField().at(3, 4), 1);
}

// The analysis print: the coding field, then every logged sensing but the last with the
// positions it shares with each of the (up to) four before it.
TEST(RobotAnalysis, PrintLines) {
    RobotFixture f;
    RobotWorld& w = f.world;
    w.coding.count = 1;
    w.coding.setCell(2, 1, 1);
    auto entry = [](std::initializer_list<int> positions, const std::string& row) {
        AnalysisEntry e;
        for (int p : positions) e.sensed.set(p);
        e.neighbourhood.fill(row);
        return e;
    };
    w.analysisLog = {entry({12, 40}, "  1  1  1  1  1"), entry({12, 41}, "  2  2  2  2  2"),
                     entry({99}, "  3  3  3  3  3")};
    const std::vector<std::string> expected{" ",
                                            "Kodierfeld:",
                                            "  0  1  0  0  0",
                                            "  0  0  0  0  0",
                                            "  0  0  0  0  0",
                                            "  0  0  0  0  0",
                                            "  0  0  0  0  0",
                                            " ",
                                            "1. Schritt:",
                                            " ",
                                            "  1  1  1  1  1",
                                            "  1  1  1  1  1",
                                            "  1  1  1  1  1",
                                            "  1  1  1  1  1",
                                            "  1  1  1  1  1",
                                            " ",
                                            " ",
                                            "2. Schritt:",
                                            " ",
                                            "  2  2  2  2  2",
                                            "  2  2  2  2  2",
                                            "  2  2  2  2  2",
                                            "  2  2  2  2  2",
                                            "  2  2  2  2  2",
                                            " ",
                                            "<-1-> 12 (0-11)",
                                            " "};
    EXPECT_EQ(w.analysisLines(f.n(), 30), expected);
}

}  // namespace
}  // namespace lumor
