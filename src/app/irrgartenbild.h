// The picture of a field of numbered cells and the creatures on it, as the worlds' windows show
// it: white ground, each non-empty cell as the character 48 + value in the colour of its last
// digit, and the marks drawn into their cells in their colours and shapes.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "worlds/farbenundformen.h"
#include "worlds/robotfeld.h"

namespace lumor {

QColor toQColor(RgbColour colour);
// The colour of a cell value by its last decimal digit.
QColor cellColour(int value);

// Paints the field into the area (the whole widget of a window).
void paintField(QPainter& painter, const QRectF& area, const RobotField& field);

// The pixel box of cell (x, y) in an area of the field's size: from (round((x-1)·w),
// round((y-1)·h)) to (round(x·w), round(y·h)) with w, h the cell width and height.
QRect cellBox(const QRectF& area, const RobotField& field, int x, int y);

// Draws a shape into a cell box: square and circle outlines, the X, the "+", the diamond
// through the side midpoints, a small dot (pen 2).
void paintShape(QPainter& painter, const QRect& box, const QColor& colour, PenShape shape);

}  // namespace lumor
