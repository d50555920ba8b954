// The Homunkulus world's blocks, number codes, homunculi, moves, sensing and picture.
#include <algorithm>

#include "core/erkennung.h"
#include "worlds/homunkulus.h"

namespace lumor {

namespace {

// random(k) of a count: 0..k-1, and 0 when k is not above 0.
int below(Random& random, int k) {
    // Guards the empty range, so a count of 0 or less never reaches random.uniform as an inverted
    // range. This happens in makeDefaultMaze and damageMaze when features is 1, and in swarmOut
    // with a maze under two columns or rows.
    return k > 0 ? random.uniform(0, k - 1) : 0;
}

// Copies positions from..from+count-1 of v to positions to..to+count-1 of result.
void copyPositions(const Vector& v, int from, int count, Vector& result, int to) {
    // Each target position is set or reset explicitly, so it ends up exactly as the source.
    // Positions outside to..to+count-1 keep whatever result held, which is all 0 for the fresh
    // results built below.
    for (int i = 0; i < count; ++i) {
        if (v.test(from + i))
            result.set(to + i);
        else
            result.reset(to + i);
    }
}

}  // namespace

StepOffset directionWordOffset(int entry) {
    // Entries as {columns, rows}: 0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6
    // right, 7 up-right. Any entry outside 0..7, such as the -1 directionOf returns, gives a
    // default StepOffset.
    static constexpr StepOffset kOffsets[8] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                               {0, 1},  {1, 1},   {1, 0},  {1, -1}};
    return entry >= 0 && entry < 8 ? kOffsets[entry] : StepOffset{};
}

Vector numberCode(std::int32_t value, int n, double bitDensity) {
    Vector code;
    n = std::clamp(n, 1, kMaxSize);
    // The design leaves b = 0 (a bit density below one position) undefined: one position then.
    const int b = std::clamp(static_cast<int>(n * bitDensity / 100.0), 1, n);
    const int step = n / b;
    // Value 0 lands its first bit on position 0, which is dropped, so it gets one bit fewer. A
    // value above n sets nothing and gives an all-0 code.
    const int v = static_cast<std::uint16_t>(value);
    for (int j = 0; j < b; ++j) {
        const long long p = v + static_cast<long long>(j) * step;
        if (p >= 1 && p <= n) code.set(static_cast<int>(p));
    }
    return code;
}

int blockSize(int n, int homunculi) {
    // The max keeps a homunculus count of 0 from dividing by zero. Example: n = 100 with 3
    // homunculi gives B = 33, and position 100 lies in no block.
    return n / std::max(homunculi, 1);
}

Vector rotateBlocks(const Vector& v, int n, int homunculi) {
    const int b = blockSize(n, homunculi);
    Vector result;
    // Blocks 2..c and the positions in no block move down by B. The second copy must come after
    // this one because it overwrites the tail. With n = 100 and B = 33, old positions 34..100 land
    // on 1..67, then old 1..33 land on 67..99, so old position 100 is lost. With one homunculus
    // the first copy has length 0 and the vector comes back unchanged.
    copyPositions(v, b + 1, n - b, result, 1);
    copyPositions(v, 1, b, result, (homunculi - 1) * b + 1);
    return result;
}

Vector bringForward(const Vector& v, int n, int homunculi, int k) {
    const int b = blockSize(n, homunculi);
    Vector result;
    // Example: k = 2 and B = 33 copy positions 34..66 to 1..33. Everything after block 1 stays
    // clear because result starts empty.
    copyPositions(v, (k - 1) * b + 1, b, result, 1);
    return result;
}

Vector suppressOthers(const Vector& v, int n, int homunculi, int k) {
    const int b = blockSize(n, homunculi);
    Vector result;
    // Block k is copied onto its own positions of an empty result, which clears every other
    // position.
    copyPositions(v, (k - 1) * b + 1, b, result, (k - 1) * b + 1);
    return result;
}

void HomunculusWorld::placeHomunculi(int wanted) {
    // assign resets every homunculus to a red square at 0,0. Each later one then takes the colour
    // after its predecessor's.
    homunculi.assign(static_cast<std::size_t>(std::clamp(wanted, 1, kMaxHomunculi)), Homunculus{});
    for (std::size_t i = 1; i < homunculi.size(); ++i)
        homunculi[i].colour = nextColour(homunculi[i - 1].colour);
    current = 1;
    // Start cells depend on the new count, so they are set only after the vector has its size.
    goToStart();
}

void HomunculusWorld::goToStart() {
    const int c = count();
    for (int k = 1; k <= c; ++k) {
        Homunculus& h = homunculi[static_cast<std::size_t>(k - 1)];
        // Multiplying before dividing spaces the homunculi evenly. Example: 60 columns and 2
        // homunculi give columns 20 and 40.
        h.x = maze.columns * k / (c + 1);
        h.y = maze.rows / 2;
    }
}

void HomunculusWorld::swarmOut(Random& random) {
    for (Homunculus& h : homunculi) {
        // Columns fall in columns/4 .. columns/4 + columns/2 - 1. Example: 40 columns give 10..29.
        h.x = below(random, maze.columns / 2) + maze.columns / 4;
        h.y = below(random, maze.rows / 2) + maze.rows / 4;
    }
}

void HomunculusWorld::move(StepOffset step) {
    Homunculus& h = currentHomunculus();
    // The bounds are taken from kFieldColumns and kFieldRows, not from the maze's own size.
    h.x = std::clamp(h.x + step.columns, -kHomunculusMargin, kFieldColumns + kHomunculusMargin);
    h.y = std::clamp(h.y + step.rows, -kHomunculusMargin, kFieldRows + kHomunculusMargin);
}

int HomunculusWorld::directionOf(const Vector& v, const RunContext& run) {
    // A machine without variables compares against an empty list, so every direction word then has
    // the all-0 code.
    static const std::vector<VariableEntry> kNone;
    const std::vector<VariableEntry>& variables =
        run.machine.variables ? run.machine.variables->entries() : kNone;
    const int n = run.machine.params->matrixSize;
    // The first match wins. When two direction words carry the same code, the one earlier in
    // kDirectionMatchOrder is returned.
    for (int entry : kDirectionMatchOrder)
        if (v.sameAs(variableCodeOf(run.lists.directionWord(entry), variables), n)) return entry;
    return -1;
}

Vector HomunculusWorld::sense(const ModelParams& params) const {
    const Homunculus& h = currentHomunculus();
    const int n = params.matrixSize;
    if (!separate) return senseField(maze, coding, h.x, h.y, params.features, n).vector;
    // Separate mode: the ring of pairs as in joint mode, every position moved into the current
    // homunculus's block; positions beyond N are dropped.
    const Vector joint = senseField(maze, coding, h.x, h.y, params.features, kMaxSize).vector;
    const int offset = (current - 1) * blockSize(n, count());
    Vector result;
    for (int p = 1; p + offset <= n; ++p)
        if (joint.test(p)) result.set(p + offset);
    return result;
}

void HomunculusWorld::showMaze() {
    // The picture starts afresh from a copy of the maze. Edits to maze made later stay unseen
    // until showMaze is called again, and every mark drawn so far is forgotten.
    shown_ = maze;
    marks_.clear();
    drawn_.clear();
    if (view) view->pictureChanged();
}

void HomunculusWorld::drawHomunculi(bool blink) {
    for (const Homunculus& h : homunculi) {
        // Blink is kept only for the cross shape, so other shapes never blink.
        const HomunculusMark mark{h.x, h.y, h.colour, h.shape, blink && h.shape == PenShape::Cross};
        // drawn_ keeps an identical mark from being appended twice, while marks_ keeps the order
        // of drawing.
        if (drawn_.insert(mark).second) marks_.push_back(mark);
    }
    if (view) view->pictureChanged();
}

void HomunculusWorld::makeDefaultMaze(Random& random, int features) {
    maze.clear();
    // A border of cells outside columns 7..columns-7 and rows 7..rows-7 stays 0, since the whole
    // maze was cleared first.
    for (int cx = 7; cx <= maze.columns - 7; ++cx)
        for (int cy = 7; cy <= maze.rows - 7; ++cy)
            maze.set(cx, cy, below(random, features - 1) + 1);
}

void HomunculusWorld::damageMaze(Random& random, int features) {
    // Example: a 60 × 40 maze gives 24 draws. The same cell can be drawn more than once.
    const int cells = maze.columns * maze.rows / 100;
    for (int i = 0; i < cells; ++i) {
        const int cx = random.uniform(1, maze.columns);
        const int cy = random.uniform(1, maze.rows);
        maze.set(cx, cy, below(random, features - 1) + 1);
    }
    // Redrawing the maze also drops every homunculus mark from the picture.
    showMaze();
}

}  // namespace lumor
