/*
 * Applies the disturbance tools to an AssocMatrix with 1-based lines and columns: the watering can
 * clears cells drawn at random, and the disc tools clear, set or invert every cell within a radius
 * of a centre. disturbOnce is the single application behind both disturbMatrix and
 * applyDisturbance. discAt picks the per-cell action, forEachDiscCell walks the clipped square
 * around the centre, and the zoom functions map the zoom picture's pixels to cells.
 */
#include "core/stoerung.h"

#include <algorithm>

namespace lumor {

namespace {

// Number of discs that one disc-tool application draws, each at its own random centre.
constexpr int kDiscsPerApplication = 11;

// Calls cellAction(line, column) for every cell of the disc that lies inside the matrix.
template <typename CellAction>
void forEachDiscCell(const AssocMatrix& m, int line, int column, int radius,
                     CellAction cellAction) {
    // Only the disc's bounding square, clipped to 1..N, is walked, so a centre far outside the
    // matrix visits no cell, and a radius of 0 or below gives an empty loop.
    const int n = m.size();
    const int lastLine = std::min(n, line + radius);
    const int lastColumn = std::min(n, column + radius);
    for (int i = std::max(1, line - radius); i <= lastLine; ++i) {
        for (int j = std::max(1, column - radius); j <= lastColumn; ++j) {
            const int di = line - i;
            const int dj = column - j;
            // The test is strict: with radius 2 the offsets (±1, ±1) count (2 < 4) but (±2, 0) do
            // not (4 is not below 4), so the disc is the 3 by 3 square around the centre.
            if (di * di + dj * dj < radius * radius) cellAction(i, j);
        }
    }
}

void invertInside(AssocMatrix& m, int line, int column) {
    if (m.cell(line, column))
        m.clearCell(line, column);
    else
        m.setCell(line, column);
}

// Division rounding towards minus infinity, for pixels above or left of the picture's middle.
int floorDiv(int a, int b) {
    const int q = a / b;
    // C++ division truncates towards zero, so this step corrects it: floorDiv(-3, 5) has q = 0 and
    // remainder -3, so the result is -1.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void clearDisc(AssocMatrix& m, int line, int column, int radius) {
    forEachDiscCell(m, line, column, radius, [&m](int i, int j) { m.clearCell(i, j); });
}

void setDisc(AssocMatrix& m, int line, int column, int radius) {
    forEachDiscCell(m, line, column, radius, [&m](int i, int j) { m.setCell(i, j); });
}

void xorDisc(AssocMatrix& m, int line, int column, int radius) {
    forEachDiscCell(m, line, column, radius, [&m](int i, int j) { invertInside(m, i, j); });
}

void discAt(AssocMatrix& m, DisturbanceTool tool, int line, int column, int radius) {
    switch (tool) {
        case DisturbanceTool::WateringCan:
            break;
        case DisturbanceTool::Punch:
            clearDisc(m, line, column, radius);
            break;
        case DisturbanceTool::CircleSet:
            setDisc(m, line, column, radius);
            break;
        case DisturbanceTool::CircleXor:
            xorDisc(m, line, column, radius);
            break;
    }
}

void disturbOnce(AssocMatrix& m, DisturbanceTool tool, int radius, int sprinkleCount,
                 Random& random) {
    const int n = m.size();
    // An empty matrix returns before any draw, since uniform(1, 0) would name an empty range.
    if (n < 1) return;
    if (tool == DisturbanceTool::WateringCan) {
        for (int k = 0; k < sprinkleCount; ++k) {
            const int line = random.uniform(1, n);
            const int column = random.uniform(1, n);
            m.clearCell(line, column);
        }
        return;
    }
    for (int k = 0; k < kDiscsPerApplication; ++k) {
        const int line = random.uniform(1, n);
        const int column = random.uniform(1, n);
        discAt(m, tool, line, column, radius);
    }
}

void disturbMatrix(MatrixSet& set, MatrixIndex which, DisturbanceTool tool, Random& random) {
    if (!set.programEntered) return;
    disturbOnce(set[which], tool, set.circleRadius, set.sprinkleCount, random);
}

void applyDisturbance(AssocMatrix& m, DisturbanceTool tool, int count, int radius,
                      int sprinkleCount, Random& random) {
    for (int k = 0; k < count; ++k) disturbOnce(m, tool, radius, sprinkleCount, random);
}

ShownArea zoomArea(int centreLine, int centreColumn, int height, int width) {
    ShownArea area;
    area.firstLine = std::max(1, centreLine - (height / 2) / kZoomCellPixels);
    area.firstColumn = std::max(1, centreColumn - (width / 2) / kZoomCellPixels);
    area.lines = std::max(0, height / kZoomCellPixels);
    area.columns = std::max(0, width / kZoomCellPixels);
    return area;
}

CellPosition zoomCellAt(int centreLine, int centreColumn, int height, int width, int x, int y) {
    // Offsets are measured from the picture's middle and floored, so pixels just above or left of
    // it fall into the previous cell: with height 100, y = 47 gives floorDiv(-3, 5) = -1, while y
    // = 50..54 give the centre line.
    return {centreLine + floorDiv(y - height / 2, kZoomCellPixels),
            centreColumn + floorDiv(x - width / 2, kZoomCellPixels)};
}

void sprinkleArea(AssocMatrix& m, const ShownArea& area, int sprinkleCount, Random& random) {
    if (area.lines < 1 || area.columns < 1) return;
    const int n = m.size();
    for (int k = 0; k < sprinkleCount; ++k) {
        // Both line and column are drawn on every turn, even when the cell is then skipped, so
        // each turn consumes two draws.
        const int line = random.uniform(area.firstLine, area.firstLine + area.lines - 1);
        const int column = random.uniform(area.firstColumn, area.firstColumn + area.columns - 1);
        // Draws beyond the matrix's edge have no effect.
        if (line < 1 || line > n || column < 1 || column > n) continue;
        m.clearCell(line, column);
    }
}

void disturbArea(AssocMatrix& m, DisturbanceTool tool, const ShownArea& area, CellPosition pointer,
                 int radius, int sprinkleCount, Random& random) {
    if (tool == DisturbanceTool::WateringCan)
        sprinkleArea(m, area, sprinkleCount, random);
    else
        discAt(m, tool, pointer.line, pointer.column, radius);
}

bool invertCell(AssocMatrix& m, int line, int column) {
    const int n = m.size();
    // This bounds check keeps invertInside within 1..N here; the disc tools get the same guarantee
    // from forEachDiscCell's clipping.
    if (line < 1 || line > n || column < 1 || column > n) return false;
    invertInside(m, line, column);
    return true;
}

}  // namespace lumor
