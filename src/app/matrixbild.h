// The picture of one associative matrix: every set cell a blue rectangle on white, scaled to the
// picture's size. Needs only the painting part of Qt, so the benchmark can draw it without
// windows.
#pragma once

#include <QImage>

#include "core/assoziativmatrizen.h"

namespace lumor {

inline constexpr QRgb kCellBlue = 0xFF0000FF;
inline constexpr QRgb kPictureWhite = 0xFFFFFFFF;

// Clears the picture to white and draws the set cells of matrix lines 1..N. The cell width is
// the picture's width ÷ N, the cell height its height ÷ N; a cell narrower or lower than one
// pixel becomes the single pixel at its corner. The picture must be of Format_RGB32.
void drawMatrixPicture(QImage& picture, const AssocMatrix& matrix);

// The share of set cells among the N × N cells, in percent.
double matrixFullness(const AssocMatrix& matrix);

}  // namespace lumor

class QPainter;
class QRect;

namespace lumor {

// Pixels per count of a column-sum chart of the given height: whole pixels when the largest sum
// fits, else the fraction; a tenth of the height with the scale of ten.
double sumScale(int height, int largestSum, bool scaleOfTen);

// The black axis of a column-sum chart at the left edge of area: a tick for every count 0 to
// the largest sum and a number at every multiple of (largest sum ÷ 5 + 1).
void drawSumAxis(QPainter& painter, const QRect& area, int largestSum, double scale);

}  // namespace lumor
