// Damaging the matrices on purpose, so that the learner can watch recalls degrade: cells wiped at
// random (the watering can), discs of cells cleared ("Lochen"), set or inverted.
//
// A disc of radius R centred on line ci and column cj holds the cells (i, j) with
// (ci - i)² + (cj - j)² < R², lines and columns clamped to 1..N; with R = 1 it is the centre cell
// alone. Clearing never creates a line; setting and inverting create an absent line.
#pragma once

#include "core/assoziativmatrizen.h"
#include "core/zufall.h"

namespace lumor {

// The tools in the order of the choices of the disturbance dialog and of the settings' kinds.
enum class DisturbanceTool { WateringCan = 0, Punch = 1, CircleSet = 2, CircleXor = 3 };

// One disc of the given radius centred on (line, column); the centre may lie outside 1..N.
void clearDisc(AssocMatrix& m, int line, int column, int radius);
void setDisc(AssocMatrix& m, int line, int column, int radius);
void xorDisc(AssocMatrix& m, int line, int column, int radius);
// The disc of a disc tool (Punch, CircleSet, CircleXor); the watering can does nothing here.
void discAt(AssocMatrix& m, DisturbanceTool tool, int line, int column, int radius);

// One application of a tool to the whole matrix: the watering can clears sprinkleCount cells
// drawn at random (a cell may be drawn again); the disc tools draw 11 discs at random centres.
void disturbOnce(AssocMatrix& m, DisturbanceTool tool, int radius, int sprinkleCount,
                 Random& random);

// One application to a matrix of the set with the set's radius and sprinkle count; does nothing
// while no program is entered. Disturbance files apply it once per counted repetition.
void disturbMatrix(MatrixSet& set, MatrixIndex which, DisturbanceTool tool, Random& random);

// The menu's disturbance: count applications whether or not a program is entered; a count
// below 1 applies nothing.
void applyDisturbance(AssocMatrix& m, DisturbanceTool tool, int count, int radius,
                      int sprinkleCount, Random& random);

// The part of a matrix the zoom window shows. Lines and columns beyond N may be part of it.
struct ShownArea {
    int firstLine = 1;
    int firstColumn = 1;
    int lines = 0;    // number of shown lines from firstLine on
    int columns = 0;  // number of shown columns from firstColumn on
};

// The zoom picture draws every cell 5 by 5 pixels, the centre cell at the picture's middle.
inline constexpr int kZoomCellPixels = 5;

struct CellPosition {
    int line = 0;
    int column = 0;
};

// The area a picture of height × width pixels shows around the centre cell.
ShownArea zoomArea(int centreLine, int centreColumn, int height, int width);
// The cell under the pixel (x, y) of such a picture (it may lie outside 1..N).
CellPosition zoomCellAt(int centreLine, int centreColumn, int height, int width, int x, int y);

// The zoom window's watering can: sprinkleCount cells drawn uniformly from the shown area, each
// cleared when it lies inside the matrix and its line is present.
void sprinkleArea(AssocMatrix& m, const ShownArea& area, int sprinkleCount, Random& random);
// The zoom pop-up menu's tool applied once: the watering can over the shown area, a disc tool
// as one disc centred on the given cell.
void disturbArea(AssocMatrix& m, DisturbanceTool tool, const ShownArea& area, CellPosition pointer,
                 int radius, int sprinkleCount, Random& random);
// A click in the zoom picture: inverts the cell (creating its line) when its line and column lie
// in 1..N; returns whether it did.
bool invertCell(AssocMatrix& m, int line, int column);

}  // namespace lumor
