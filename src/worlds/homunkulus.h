// The Homunkulus world: one or more small creatures (homunculi) in a maze of numbered cells. A
// program makes the current homunculus look around through the coding field, step along the
// directions its direction words name and check the cell in a direction; vectors that carry one
// block per homunculus are shifted, brought forward or suppressed, so that several homunculi
// learn jointly or separately in the same matrices.
//
// HomunculusWorld is the model without any window. It is the Homunkulus's executor in the one run
// loop (machine/lauf.h): its own words are carried out here, every other word by the common
// command set. A window paints the picture the world keeps (the maze shown and the homunculus
// marks drawn over it since) and is told through HomunculusView when it changed; without a view
// the world runs headless.
//
// Homunculi are not kept inside the maze: the maze's cells outside it read as 0, so a homunculus
// beyond the edge senses nothing there and moves back in by the opposite direction. Positions are
// held within a wide margin around the maze so that no endless walk can overflow them.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/codezuteilung.h"
#include "machine/lauf.h"
#include "worlds/farbenundformen.h"
#include "worlds/kodierfeld.h"
#include "worlds/robotfeld.h"
#include "worlds/weltdateien.h"
#include "worlds/weltmodell.h"

namespace lumor {

inline constexpr int kMaxHomunculi = 10;
// Caption of the run's end line: the number of steps, a blank and this text.
inline constexpr int kHomunculusStepsCaption = 500;
// How far beyond the maze a homunculus may wander before it stops at that distance.
inline constexpr int kHomunculusMargin = 100000;

struct Homunculus {
    int x = 0;
    int y = 0;
    RgbColour colour = kRed;
    PenShape shape = PenShape::Square;
    friend bool operator==(const Homunculus&, const Homunculus&) = default;
};

// A homunculus as drawn on the picture.
struct HomunculusMark {
    int x = 0;
    int y = 0;
    RgbColour colour;
    PenShape shape = PenShape::Square;
    bool blink = false;  // the cross is drawn white first, then in its colour
    friend auto operator<=>(const HomunculusMark& a, const HomunculusMark& b) {
        return std::tuple(a.x, a.y, a.colour.value(), static_cast<int>(a.shape), a.blink) <=>
               std::tuple(b.x, b.y, b.colour.value(), static_cast<int>(b.shape), b.blink);
    }
    friend bool operator==(const HomunculusMark& a, const HomunculusMark& b) {
        return (a <=> b) == 0;
    }
};

// Column and row change of the direction words 0..7 (rows counted downwards).
StepOffset directionWordOffset(int entry);
// The order in which a vector is matched against the direction words.
inline constexpr std::array<int, 8> kDirectionMatchOrder = {3, 4, 5, 2, 6, 1, 0, 7};

// The number code of a cell value: b = trunc(N × bit density / 100), at least 1, and step =
// N div b; positions v + j·step for j = 0..b-1 inside 1..N. v is taken as a 16-bit number.
Vector numberCode(std::int32_t value, int n, double bitDensity);

// Block arithmetic of vectors that carry one block of B = N div c positions per homunculus:
// block k holds positions (k - 1)·B + 1 .. k·B; positions beyond c·B lie in no block.
int blockSize(int n, int homunculi);
// "schichteum": every block moves one block forward, the first goes to the last; positions in no
// block are lost.
Vector rotateBlocks(const Vector& v, int n, int homunculi);
// "bringevor": block k copied to block 1, every position after block 1 cleared.
Vector bringForward(const Vector& v, int n, int homunculi, int k);
// "unterdruecke": every position outside block k cleared.
Vector suppressOthers(const Vector& v, int n, int homunculi, int k);

// What the Homunkulus window does for the world; every call is optional.
class HomunculusView : public WorldView {
  public:
    // The maze or coding-field file name changed.
    virtual void namesChanged() {}
    // The run square: yellow while running, purple otherwise.
    virtual void runningChanged(bool running) { (void)running; }
};

class HomunculusWorld : public ModelExecutor {
  public:
    explicit HomunculusWorld(CodeAllocator& codes) : codes_(codes) {}

    // The state of the world; the window reads it and the editor changes the maze.
    RobotField maze;
    std::vector<Homunculus> homunculi{Homunculus{}};  // 1..10 of them
    int current = 1;                                  // 1..homunculi.size()
    bool separate = false;                            // learning mode: joint unless set
    CodingField coding;
    std::string mazeFile;  // relative to the program folder, "" for none
    std::string codingFile;
    HomunculusView* view = nullptr;

    // The run loop's hooks.
    void runStarted(RunContext& run) override;
    void execute(RunContext& run) override;
    std::string endLine(RunContext& run, std::int64_t elapsedMs) override;
    void runEnded(RunContext& run) override;

    int count() const { return static_cast<int>(homunculi.size()); }
    Homunculus& currentHomunculus() { return homunculi[static_cast<std::size_t>(current - 1)]; }
    const Homunculus& currentHomunculus() const {
        return homunculi[static_cast<std::size_t>(current - 1)];
    }

    // c homunculi (clamped to 1..10) at their start cells: homunculus k at column
    // (columns · k) div (c + 1), row rows div 2, square, red for the first and the next colour of
    // the one before for the others; the first is current.
    void placeHomunculi(int count);
    // "gehezumstart": every homunculus to its start cell, colour and shape kept.
    void goToStart();
    // "schwaermeaus": every homunculus to a random cell of the maze's middle half.
    void swarmOut(Random& random);
    // Moves the current homunculus by a change of column and row.
    void move(StepOffset step);
    // The first direction word (in the matching order) whose code, looked up in the program's
    // variables, equals v over 1..n; -1 when none does. A word no variable carries has the all-0
    // code.
    static int directionOf(const Vector& v, const RunContext& run);

    // Senses the maze around the current homunculus through the coding field: in joint mode as
    // the Robot senses, in separate mode with every pair position moved into the homunculus's
    // block.
    Vector sense(const ModelParams& params) const;

    // The picture: the maze shown and the homunculus marks drawn over it since.
    const RobotField& shownMaze() const { return shown_; }
    const std::vector<HomunculusMark>& marks() const { return marks_; }
    void showMaze();
    // Draws every homunculus in its cell.
    void drawHomunculi(bool blink = false);

    // Every cell of columns 7..columns-7 and rows 7..rows-7 a random value 1..merkmale-1, the
    // rest 0.
    void makeDefaultMaze(Random& random, int features);
    // "waldschaden": (columns · rows) div 100 random cells get random values; the maze is drawn.
    void damageMaze(Random& random, int features);

    // The world's files by their names (messages through the view; false when not read).
    bool readMaze(const std::string& programFolder);
    bool readCoding(const std::string& programFolder);

  private:
    CodeAllocator& codes_;
    RobotField shown_;
    std::vector<HomunculusMark> marks_;
    std::set<HomunculusMark> drawn_;
};

}  // namespace lumor
