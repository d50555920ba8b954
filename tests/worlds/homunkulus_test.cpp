/*
 * Exercises the Homunkulus world built on the bundled model: the block functions that rotate,
 * bring forward or suppress the per-homunculus blocks of a Vector, the number code, and the
 * world's words run through a fixture. HomunculusFixture wraps a WorldFixture and sends its start,
 * word and run calls to the one world it owns, over the fixture's shared state, matrices and
 * translator. Tests call start() first wherever positions, the maze or the coding field matter.
 * declareDirections must run before direction(), because only then do the eight direction words
 * exist as variables with codes.
 */
#include "worlds/homunkulus.h"

#include <gtest/gtest.h>

#include "core/erkennung.h"
#include "worlds/weltumgebung.h"

namespace lumor {
namespace {

using test::bundled;

// The static local reads the bundled file once, and every fixture then shares the same text.
const std::string& homunculusModel() {
    static const std::string model = bundled("modelle/homunkulus.txt");
    return model;
}

// Sets every position from `from` to `to`, both included; if from is greater than to, the Vector
// stays empty.
Vector positions(int from, int to) {
    Vector v;
    for (int p = from; p <= to; ++p) v.set(p);
    return v;
}

// The bundled Homunkulus model (N = 1024, merkmale = 16, three homunculi) over a scratch program
// folder holding the bundled maze and coding field.
struct HomunculusFixture : test::WorldFixture {
    HomunculusFixture()
        : WorldFixture(homunculusModel(),
                       {"felderundwege/irrgarten1.irr.txt", "felderundwege/kodierfeld1.kod.txt"}) {}
    void start() { startIn(world); }
    void word(const std::string& w, const Vector& param1 = {}) { wordIn(world, w, param1); }
    // Declares the eight direction words as the program's variables.
    void declareDirections() {
        translate("var nord, nordwest, west, suedwest, sued, suedost, ost, nordost");
        // The context is pointed at the translator's variable table, so that direction words
        // resolve to the codes of the declared variables.
        context.variables = &translator->variables();
    }
    // Returns the code of a declared variable; it is only meaningful after declareDirections.
    Vector direction(std::string_view name) {
        return variableCodeOf(name, translator->variables().entries());
    }
    const std::vector<std::string>& runProgram(std::string_view program) {
        return runIn(world, program);
    }
    // k is 1-based like world.current, so at(1) reads homunculi[0].
    std::pair<int, int> at(int k) const {
        const Homunculus& h = world.homunculi[static_cast<std::size_t>(k - 1)];
        return {h.x, h.y};
    }

    HomunculusWorld world{codes};
};

TEST(HomunculusBlocks, ShiftBringForwardAndSuppress) {
    // One homunculus: its block is the whole Vector, so nothing changes.
    const Vector some{1, 50, 99, 100};
    EXPECT_TRUE(rotateBlocks(some, 100, 1).sameAs(some, 100));
    EXPECT_TRUE(bringForward(some, 100, 1, 1).sameAs(some, 100));
    EXPECT_TRUE(suppressOthers(some, 100, 1, 1).sameAs(some, 100));

    // Three homunculi on 100 positions: blocks of 33, position 100 lies in no block.
    EXPECT_EQ(blockSize(100, 3), 33);
    const Vector all = positions(1, 100);
    // Block 1 (1–33) moves to block 3, and blocks 2 and 3 each move down one: 1→67, 33→99, 34→1,
    // 66→33, 67→34, 99→66. The set is therefore unchanged apart from position 100.
    Vector rotated = rotateBlocks(Vector{1, 33, 34, 66, 67, 99, 100}, 100, 3);
    EXPECT_TRUE(rotated.sameAs(Vector{1, 33, 34, 66, 67, 99}, 100));  // 100 is lost
    EXPECT_TRUE(rotateBlocks(all, 100, 3).sameAs(positions(1, 99), 100));
    // suppressOthers keeps only block k: for k = 3 that is 67..99, and for k = 1 it is 1..33.
    EXPECT_TRUE(suppressOthers(all, 100, 3, 3).sameAs(positions(67, 99), 100));
    EXPECT_TRUE(suppressOthers(all, 100, 3, 1).sameAs(positions(1, 33), 100));
    // Block k's positions are moved into block 1 and everything else is dropped. For k = 2: 35→2,
    // 40→7, 66→33, while 70 lies in block 3. For k = 1, 2 stays, and 35 and 100 are dropped.
    EXPECT_TRUE(bringForward(Vector{35, 40, 66, 70}, 100, 3, 2).sameAs(Vector{2, 7, 33}, 100));
    EXPECT_TRUE(bringForward(Vector{2, 35, 100}, 100, 3, 1).sameAs(Vector{2}, 100));
    // Each position goes exactly where it belongs.
    for (int p = 1; p <= 100; ++p) {
        const Vector r = rotateBlocks(Vector{p}, 100, 3);
        // For example, p = 10 goes to 76, p = 50 goes to 17, and p = 100 gives 0, meaning no
        // position is set.
        const int expected = p <= 33 ? p + 66 : (p <= 99 ? p - 33 : 0);
        EXPECT_EQ(r.count(100), expected ? 1 : 0) << p;
        if (expected) {
            EXPECT_TRUE(r.test(expected)) << p;
        }
    }
}

TEST(HomunculusBlocks, NumberCode) {
    // 1024 positions at 1 %: b = 10, step = 102.
    Vector empty;
    // Slot j holds value + j·102; for the value 0, slot j = 0 would be position 0, so only nine
    // positions are set.
    for (int j = 1; j <= 9; ++j) empty.set(j * 102);
    EXPECT_TRUE(numberCode(0, 1024, 1.0).sameAs(empty, 1024));
    Vector five;
    for (int j = 0; j <= 9; ++j) five.set(5 + j * 102);
    EXPECT_TRUE(numberCode(5, 1024, 1.0).sameAs(five, 1024));
    // Taken as a 16-bit number.
    EXPECT_TRUE(numberCode(65536 + 5, 1024, 1.0).sameAs(five, 1024));
    // A density too small for one position still gives one.
    EXPECT_TRUE(numberCode(5, 16, 1.0).sameAs(Vector{5}, 16));
    // For 0, the single position would be position 0, so nothing is set.
    EXPECT_TRUE(numberCode(0, 16, 1.0).none(16));
    // Positions beyond N are left out.
    EXPECT_TRUE(numberCode(1000, 1024, 1.0).sameAs(Vector{1000}, 1024));
}

// 1024 / 3 gives blocks 1–341, 342–682 and 683–1023. With three homunculi, schichteum maps 1→683,
// 341→1023, 342→1 and 700→359, and drops 1024. bringevor on block 2 keeps only 342→1, and
// unterdruecke on block 3 keeps only 700.
TEST(HomunculusWords, BlockWordsShowTheOutput) {
    struct Case {
        int homunculi;
        int current;
        const char* word;
        Vector expected;
    };
    // On 1024 positions: with three homunculi the blocks are 341 long.
    const Vector output{1, 341, 342, 700, 1024};
    const Case cases[] = {
        {1, 1, "schichteum", output},   {1, 1, "bringevor", output},
        {1, 1, "unterdruecke", output}, {3, 1, "schichteum", Vector{1, 359, 683, 1023}},
        {3, 2, "bringevor", Vector{1}}, {3, 3, "unterdruecke", Vector{700}},
    };
    for (const Case& c : cases) {
        HomunculusFixture f;
        f.world.placeHomunculi(c.homunculi);
        f.world.current = c.current;
        f.state.output = output;
        // outputShown is cleared, so each word has to set it again itself.
        f.state.outputShown = false;
        f.word(c.word);
        EXPECT_TRUE(f.state.output.sameAs(c.expected, f.n())) << c.word << " " << c.homunculi;
        EXPECT_TRUE(f.state.outputShown) << c.word;
    }
}

TEST(HomunculusWords, SwitchingAndStartCells) {
    HomunculusFixture f;
    f.start();
    EXPECT_EQ(f.world.count(), 3);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        f.word("homunkuluswechsel");
        seen.push_back(f.world.current);
    }
    // The switching word wraps from the last homunculus back to 1.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));

    f.world.placeHomunculi(2);
    f.word("schwaermeaus");
    for (int k = 1; k <= 2; ++k) {
        const auto [x, y] = f.at(k);
        // Only the bounds are checked, since the placement by schwaermeaus is not fixed.
        EXPECT_TRUE(x >= 17 && x <= 51 && y >= 12 && y <= 36) << x << "," << y;
    }
    f.word("gehezumstart");
    // With two homunculi the start columns differ from the three-homunculus ones (17, 35, 52).
    EXPECT_EQ(f.at(1), std::pair(23, 25));
    EXPECT_EQ(f.at(2), std::pair(46, 25));
}

// Backward moves go opposite to the direction word. North is negative y, so nord backward gives dy
// = +1.
TEST(HomunculusWords, StepsFollowTheDirectionWords) {
    HomunculusFixture f;
    f.start();
    f.declareDirections();
    // Homunculus 2 is the one that moves, and homunculus 1 must stay at its start cell (17, 25).
    f.world.current = 2;
    const auto start = f.at(2);
    struct Case {
        const char* word;
        const char* direction;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {"macheschrittvorwaerts", "ost", 1, 0},
        {"macheschrittvorwaerts", "nordwest", -1, -1},
        {"macheschrittvorwaerts", "suedwest", -1, 1},
        {"macheschrittrueckwaerts", "nord", 0, 1},
        {"macheschrittrueckwaerts", "suedost", -1, -1},
        {"macheschrittrueckwaerts", "west", 1, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the same cell, so the offsets are measured against one origin.
        f.world.homunculi[1].x = start.first;
        f.world.homunculi[1].y = start.second;
        f.state.output = f.direction(c.direction);
        f.word(c.word);
        EXPECT_EQ(f.at(2), std::pair(start.first + c.dx, start.second + c.dy)) << c.direction;
        EXPECT_EQ(f.at(1), std::pair(17, 25));  // only the current one moves
    }

    // No direction word's code: nothing moves, but the homunculi are drawn again.
    f.world.showMaze();
    // showMaze clears the marks, so the count afterwards shows the redraw: one mark for each of
    // the three homunculi.
    ASSERT_TRUE(f.world.marks().empty());
    const auto before = f.at(2);
    // {5, 6, 7} equals no direction code.
    f.state.output = Vector{5, 6, 7};
    f.word("macheschrittvorwaerts");
    EXPECT_EQ(f.at(2), before);
    EXPECT_EQ(f.world.marks().size(), 3u);
}

TEST(HomunculusWords, UndeclaredDirectionsMatchAnEmptyOutputInOrder) {
    // No variable carries a direction word: all eight codes are 0, and an all-0 output matches
    // the first word tried, entry 3 ("suedwest").
    HomunculusFixture f;
    f.start();
    f.state.output = Vector{};
    f.word("macheschrittvorwaerts");
    // From (17, 25), suedwest's offset (−1, +1) gives (16, 26).
    EXPECT_EQ(f.at(1), std::pair(16, 26));
}

TEST(HomunculusWords, PruefefeldReadsTheCellBeside) {
    HomunculusFixture f;
    f.start();
    f.declareDirections();
    // Only (18, 25), east of homunculus 1 at (17, 25), holds a value.
    f.world.maze.clear();
    f.world.maze.set(18, 25, 7);
    struct Case {
        const char* direction;
        std::int32_t value;
    };
    for (const Case& c : {Case{"ost", 7}, Case{"west", 0}, Case{"nord", 0}}) {
        f.state.output = f.direction(c.direction);
        f.state.outputShown = false;
        f.word("pruefefeld");
        EXPECT_TRUE(f.state.output.sameAs(numberCode(c.value, f.n(), 1.0), f.n())) << c.direction;
        // pruefefeld writes the neighbour's number code into the output but does not set
        // outputShown.
        EXPECT_FALSE(f.state.outputShown);
    }
    // No direction: the output stays.
    f.state.output = Vector{3};
    f.word("pruefefeld");
    EXPECT_TRUE(f.state.output.sameAs(Vector{3}, f.n()));
}

TEST(HomunculusSensing, SeparateModeUsesTheCurrentBlock) {
    HomunculusFixture f;
    f.start();
    f.world.maze.clear();
    for (int x = 30; x <= 40; ++x)
        for (int y = 20; y <= 30; ++y) f.world.maze.set(x, y, (x + y) % 15 + 1);
    // All three homunculi stand on one cell, so their separate sensings differ only by the block
    // shift.
    for (Homunculus& h : f.world.homunculi) h = {35, 25, kRed, PenShape::Square};
    const Vector joint = f.world.sense(f.params);
    ASSERT_FALSE(joint.none(f.n()));
    f.word("lernegetrennt");
    for (int k = 1; k <= 3; ++k) {
        f.world.current = k;
        const Vector separate = f.world.sense(f.params);
        Vector shifted;
        for (int p = 1; p <= 256; ++p)
            if (joint.test(p)) shifted.set(p + (k - 1) * 341);
        EXPECT_TRUE(separate.sameAs(shifted, f.n())) << k;
        // Suppressing the other blocks changes nothing, so the separate sensing lies wholly inside
        // block k.
        EXPECT_TRUE(suppressOthers(separate, f.n(), 3, k).sameAs(separate, f.n())) << k;
    }
    // "schaue" learns it under parameter 1 into the short-term matrix.
    f.world.current = 2;
    f.word("schaue", Vector{9});
    Vector answer;
    bool ok = false;
    double percent = 0;
    // Recalling with the same key, 9, from the short-term matrix returns what schaue learned.
    recall(f.matrices, kShortTermMatrix, Vector{9}, answer, ok, percent);
    EXPECT_TRUE(answer.sameAs(f.world.sense(f.params), f.n()));
    f.word("lernegemeinsam");
    EXPECT_TRUE(f.world.sense(f.params).sameAs(joint, f.n()));
}

TEST(HomunculusSensing, AtAndBeyondTheMazeEdge) {
    HomunculusFixture f;
    f.start();
    f.declareDirections();
    f.world.maze.clear();
    f.world.maze.set(1, 1, 4);
    f.world.maze.set(70, 50, 4);
    // Corners and beyond: only cells of the maze are read.
    struct Case {
        int x;
        int y;
        int value;  // of the cell to the north-west
    };
    // The cell read is north-west of the homunculus: from (2, 2) it is (1, 1), and from (71, 51)
    // it is (70, 50), both holding 4. From (1, 1) or (0, 0) the cell lies outside the maze and
    // reads 0.
    for (const auto& [x, y, value] : {Case{1, 1, 0}, Case{2, 2, 4}, Case{70, 50, 0}, Case{0, 0, 0},
                                      Case{71, 51, 4}, Case{-3, 60, 0}}) {
        f.world.homunculi[0].x = x;
        f.world.homunculi[0].y = y;
        (void)f.world.sense(f.params);
        f.state.output = f.direction("nordwest");
        f.word("pruefefeld");
        EXPECT_TRUE(f.state.output.sameAs(numberCode(value, f.n(), 1.0), f.n())) << x << "," << y;
    }
    // Steps off the maze are made and back again.
    f.world.homunculi[0].x = 1;
    f.world.homunculi[0].y = 1;
    f.state.output = f.direction("nordwest");
    f.word("macheschrittvorwaerts");
    // The step to (0, 0) is made even though that cell lies outside the maze.
    EXPECT_EQ(f.at(1), std::pair(0, 0));
    f.state.output = f.direction("nordwest");
    f.word("macheschrittrueckwaerts");
    EXPECT_EQ(f.at(1), std::pair(1, 1));
    // An endless walk stops at a wide margin instead of overflowing.
    f.world.homunculi[0].x = kFieldColumns + kHomunculusMargin;
    f.world.move({1, 0});
    // Moving right from the margin leaves x where it was.
    EXPECT_EQ(f.at(1).first, kFieldColumns + kHomunculusMargin);
}

TEST(HomunculusRun, StartPreparesTheWorld) {
    HomunculusFixture f;
    f.world.mazeFile = "felderundwege/irrgarten1.irr.txt";
    f.world.current = 3;
    f.world.separate = true;
    // Start resets current to 1 and turns separate mode off, whatever they were before.
    f.start();
    const HomunculusWorld& w = f.world;
    EXPECT_EQ(w.current, 1);
    EXPECT_FALSE(w.separate);
    EXPECT_EQ(w.codingFile, "felderundwege/kodierfeld1.kod.txt");
    // The coding file is chosen and loaded by start; the bundled one has eight coded cells.
    EXPECT_EQ(w.coding.count, 8);
    ASSERT_EQ(w.count(), 3);
    EXPECT_EQ(f.at(1), std::pair(17, 25));
    EXPECT_EQ(f.at(2), std::pair(35, 25));
    EXPECT_EQ(f.at(3), std::pair(52, 25));
    EXPECT_EQ(w.homunculi[0].colour, kRed);
    EXPECT_EQ(w.homunculi[1].colour, nextColour(kRed));
    EXPECT_EQ(w.homunculi[2].colour, nextColour(nextColour(kRed)));
    for (const Homunculus& h : w.homunculi) EXPECT_EQ(h.shape, PenShape::Square);
    // The bundled maze: walls around, a corridor through the middle row.
    EXPECT_EQ(w.maze.at(35, 25), 0);
    EXPECT_NE(w.maze.at(2, 2), 0);
    // The shown maze is the loaded one, and one mark is drawn for each homunculus.
    EXPECT_EQ(w.shownMaze(), w.maze);
    EXPECT_EQ(w.marks().size(), 3u);
}

TEST(HomunculusRun, ProgramRunsThroughTheOneLoop) {
    HomunculusFixture f;
    f.folder.write("felderundwege/klein.irr.txt",
                   "Homunkulus Irrgartendatei\r\n2\r\n1\r\n3\r\n0\r\n");
    // farbe and form change homunculus 1 before the switch. After homunkuluswechsel, formwechsel
    // takes homunculus 2 from Square to Circle, and farbwechsel takes it one step further in the
    // colour cycle. The output code of ost then moves it from (35, 25) to (36, 25).
    const auto& lines = f.runProgram(
        "var ost, r\n"
        "ladeirrgarten \"klein\"\n"
        "farbe \"blau\"\n"
        "form \"kreuz\"\n"
        "homunkuluswechsel\n"
        "formwechsel\n"
        "farbwechsel\n"
        "merke r = ost\n"
        "zeige r\n"
        "macheschrittvorwaerts\n"
        "waldschaden");
    EXPECT_EQ(f.world.mazeFile, "felderundwege/klein.irr.txt");
    EXPECT_EQ(f.world.maze.columns, 2);
    EXPECT_EQ(f.world.homunculi[0].colour, (RgbColour{0, 0, 255}));
    EXPECT_EQ(f.world.homunculi[0].shape, PenShape::Cross);
    EXPECT_EQ(f.world.homunculi[1].shape, PenShape::Circle);
    EXPECT_EQ(f.world.homunculi[1].colour, nextColour(nextColour(kRed)));
    EXPECT_EQ(f.at(2), std::pair(36, 25));
    ASSERT_FALSE(lines.empty());
    // The last output line holds the cycle count followed by the caption of list entry 500.
    EXPECT_EQ(lines.back(), std::to_string(f.result.cycles) + " " + f.lists.caption(500));
    EXPECT_EQ(f.lists.caption(500), "Schritte");
}

}  // namespace
}  // namespace lumor
