// The Robot world's picture, moves, sensing, paths, forest damage and differences.
#include <algorithm>
#include <cstdio>

#include "core/assoziativmatrizen.h"
#include "worlds/robot.h"

namespace lumor {

namespace {

constexpr RobotPen kRedSquares{kRed, PenShape::Square, 1};
constexpr RobotPen kBlueCrosses{{0, 0, 255}, PenShape::Cross, 1};
// The query never walks further than this: it stops after the step taken at this count.
constexpr int kLastQueryCount = kMaxPathSteps - 1;

// random(k) of a count: 0..k-1, and 0 when k is not above 0.
int below(Random& random, int k) {
    // Callers pass features - 1 and add 1, so cell values fall in 1..features-1; with features 2
    // or less the value is always 1.
    return k > 0 ? random.uniform(0, k - 1) : 0;
}

}  // namespace

// Clearing drawn_ together with marks_ lets the same marks be drawn again on the new picture; left
// over, they would be taken as already drawn and never appear.
void RobotWorld::showField(const RobotField& field) {
    shown_ = field;
    marks_.clear();
    drawn_.clear();
    if (view) view->pictureChanged();
}

void RobotWorld::drawRobot(bool blink) {
    const RobotMark mark{x, y, pen, blink};
    // A mark equal to one already drawn (same cell, pen and blink) is not appended again, but the
    // view is told in either case.
    if (drawn_.insert(mark).second) marks_.push_back(mark);
    if (view) view->pictureChanged();
}

// The pen is overwritten and not restored, and the robot is left at the path's end; callers that
// need the old pen save it themselves.
void RobotWorld::drawPath(const RobotPath& path, RobotPen with) {
    pen = with;
    x = path.startColumn;
    y = path.startRow;
    drawRobot();
    for (int i = 1; i <= path.count; ++i) {
        move(path.step(i));
        drawRobot();
    }
}

void RobotWorld::showLearnPath() {
    showField(originalField);
    drawPath(learnPath, kRedSquares);
}

void RobotWorld::showSearchPath() {
    showField(currentField);
    drawPath(searchPath, kBlueCrosses);
}

void RobotWorld::showBothPaths() {
    showField(currentField);
    drawPath(learnPath, kRedSquares);
    // The search path's pen is the one left in the world after both are drawn.
    drawPath(searchPath, kBlueCrosses);
}

Sensing RobotWorld::sense(const RobotField& field, const ModelParams& params) {
    Sensing s = senseField(field, coding, x, y, params.features, params.matrixSize, analyse);
    // Only the first kMaxAnalysisEntries sensings are kept; later ones are returned but not
    // logged.
    if (analyse && static_cast<int>(analysisLog.size()) < kMaxAnalysisEntries)
        analysisLog.push_back({s.vector, s.neighbourhood});
    return s;
}

void RobotWorld::move(int digit) {
    const StepOffset step = directionOffset(digit);
    // No bound is checked: the robot may leave the field and reads 0 there.
    x += step.columns;
    y += step.rows;
}

int RobotWorld::randomStep(Random& random) {
    const int a = random.uniform(0, 2);
    const int b = random.uniform(0, 2);
    // Nine equally likely draws; a = 1, b = 1 gives 0 (no step), e.g. a = 2, b = 0 gives change
    // (1, -1), digit 3.
    return digitOfOffset(a - 1, b - 1);
}

int RobotWorld::directionOf(const Vector& v, int n) const {
    // When two direction codes are equal over 1..n, the lower digit in this order wins.
    for (int digit : {1, 2, 3, 4, 6, 7, 8, 9})
        if (v.sameAs(directions[digit], n)) return digit;
    return 0;
}

void RobotWorld::setMouseDirection(double dx, double dy, double cellWidth, double cellHeight) {
    // An offset smaller than one cell counts as no change: dx = 25 with cellWidth 10 gives 1, dx =
    // -5 gives 0.
    const int sx = std::abs(dx) < cellWidth ? 0 : (dx > 0 ? 1 : -1);
    const int sy = std::abs(dy) < cellHeight ? 0 : (dy > 0 ? 1 : -1);
    mouseDirection = digitOfOffset(sx, sy);
}

void RobotWorld::makeDefaultField(Random& random, int features) {
    originalField.clear();
    // On a 70 × 50 field this fills columns 7..63 and rows 7..43, leaving a border of 0 cells (six
    // at the left and top, seven at the right and bottom).
    for (int cx = 7; cx <= originalField.columns - 7; ++cx)
        for (int cy = 7; cy <= originalField.rows - 7; ++cy)
            originalField.set(cx, cy, below(random, features - 1) + 1);
}

void RobotWorld::damageForest(Random& random, int features) {
    // On 70 × 50 that is 35 draws; a cell can be drawn twice or get its old value, so fewer cells
    // may change.
    const int cells = currentField.columns * currentField.rows / 100;
    for (int i = 0; i < cells; ++i) {
        const int cx = random.uniform(1, currentField.columns);
        const int cy = random.uniform(1, currentField.rows);
        currentField.set(cx, cy, below(random, features - 1) + 1);
    }
    // drawPath sets the world's pen to each path's pen, so it is saved here and put back
    // afterwards.
    const RobotPen before = pen;
    showField(currentField);
    drawPath(learnPath, kRedSquares);
    drawPath(searchPath, kBlueCrosses);
    pen = before;
}

void RobotWorld::showDifferences() {
    // Copying keeps the field's size; clear then zeroes every value so only differing cells are
    // set.
    RobotField differences = currentField;
    differences.clear();
    for (int cx = 1; cx <= currentField.columns; ++cx)
        for (int cy = 1; cy <= currentField.rows; ++cy) {
            const std::int32_t now = currentField.at(cx, cy);
            const std::int32_t was = originalField.at(cx, cy);
            if (now != was) differences.set(cx, cy, differencesShowCurrent ? now : was);
        }
    showField(differences);
    // Toggled after showing, so the next call shows the other field's values.
    differencesShowCurrent = !differencesShowCurrent;
}

void RobotWorld::learnStep(RunContext& run, int digit) {
    const Sensing s = sense(originalField, *run.machine.params);
    // The sensing is taken at the cell before the move, so the direction code is associated with
    // the place the step starts from.
    learn((*run.machine.matrices)[kLongTermMatrix], s.vector, directions[digit]);
    if (view) view->longTermLearnt();
}

void RobotWorld::learnLearnPath(RunContext& run) {
    x = learnPath.startColumn;
    y = learnPath.startRow;
    drawRobot();
    for (int i = 1; i <= learnPath.count; ++i) {
        const int digit = learnPath.step(i);
        // A digit that is not a step (0, 5 or any other) is skipped without sensing, learning or
        // moving.
        if (!isStepDigit(digit)) continue;
        // At the first step this repeats the start mark and adds nothing, as drawn_ already holds
        // it.
        drawRobot();
        if (run.control.pauses) stepPause(run.host, run.control);
        learnStep(run, digit);
        move(digit);
    }
}

void RobotWorld::queryPath(RunContext& run) {
    MatrixSet& matrices = *run.machine.matrices;
    const ModelParams& params = *run.machine.params;
    const int n = params.matrixSize;
    pen = kBlueCrosses;
    if (view) view->runningChanged(true);
    // The matrices' programEntered is forced true for the query and put back at its end, so the
    // caller's value stands afterwards.
    const bool entered = matrices.programEntered;
    matrices.programEntered = true;
    // Clearing an earlier stop request keeps it from ending the query before its first step.
    run.control.stopRequested = false;
    x = learnPath.startColumn;
    y = learnPath.startRow;
    searchPath.startColumn = x;
    searchPath.startRow = y;
    searchPath.count = 0;
    analysisLog.clear();
    drawRobot();
    for (;;) {
        const Sensing s = sense(currentField, params);
        // The end is decided before the step: when nothing is sensed, or 999 steps are already
        // taken, one last recall and step are still made before the loop breaks, so the search
        // path holds at most 1000 steps.
        const bool end = s.vector.none(n) || searchPath.count >= kLastQueryCount;
        Vector answer;
        bool ok = false;
        double percent = 0;
        recall(matrices, kLongTermMatrix, s.vector, answer, ok, percent);
        if (view) view->longTermRecalled();
        if (ok) {
            int digit = directionOf(answer, n);
            // An answer that is no direction code gives a random step, which may itself be 0 and
            // leave the robot standing.
            if (!digit) digit = randomStep(*run.machine.random);
            // A full path refuses the step and the robot does not move.
            if (digit && searchPath.append(static_cast<std::uint8_t>(digit))) move(digit);
        }
        drawRobot(true);
        if (run.control.pauses) stepPause(run.host, run.control);
        // A place the memory has no answer for stays the same place: the robot would stand there
        // for ever, so the query ends as after "Stopp".
        if (end || !ok || run.control.stopRequested) break;
    }
    matrices.programEntered = entered;
    if (analyse)
        for (const std::string& line : analysisLines(n, params.features))
            run.host.protocolLine(line);
    if (view) view->runningChanged(false);
}

std::vector<std::string> RobotWorld::analysisLines(int n, int features) const {
    std::vector<std::string> lines{" ", "Kodierfeld:"};
    char cell[16];
    for (int b = 1; b <= kCodingSide; ++b) {
        std::string line;
        for (int a = 1; a <= kCodingSide; ++a) {
            std::snprintf(cell, sizeof cell, " %2d", coding.cell(a, b));
            line += cell;
        }
        lines.push_back(line);
    }
    lines.push_back(" ");
    // Guards the division and remainder below against features of 0 or less.
    const int m = std::max(features, 1);
    const int count = static_cast<int>(analysisLog.size());
    // The last logged sensing gets no block of its own; with 0 or 1 entries only the coding field
    // is printed.
    for (int t = 1; t <= count - 1; ++t) {
        const AnalysisEntry& entry = analysisLog[static_cast<std::size_t>(t - 1)];
        lines.push_back(std::to_string(t) + ". Schritt:");
        lines.push_back(" ");
        for (const std::string& row : entry.neighbourhood) lines.push_back(row);
        lines.push_back(" ");
        // Compares with up to four earlier sensings, only as many as exist: t = 3 compares with d
        // = 1 and 2.
        for (int d = 1; d <= 4 && t >= d + 1; ++d) {
            const Vector& before = analysisLog[static_cast<std::size_t>(t - d - 1)].sensed;
            for (int p = 1; p <= n; ++p)
                if (before.test(p) && entry.sensed.test(p))
                    lines.push_back("<-" + std::to_string(d) + "-> " + std::to_string(p) + " (" +
                                    std::to_string((p - 1) / m) + "-" +
                                    std::to_string((p - 1) % m) + ")");
        }
        lines.push_back(" ");
    }
    return lines;
}

}  // namespace lumor
