// The homunculi as the Homunkulus window draws them over the maze: each shape fills the box of
// its cell, unlike the Robot's mark, which is centred on a point. The maze itself is painted as
// the Robot's field (app/feldbild.h).
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "worlds/farbenundformen.h"
#include "worlds/robotfeld.h"

namespace lumor {

// The pixel box of cell (x, y) in an area of the field's size: from (round((x-1)·w),
// round((y-1)·h)) to (round(x·w), round(y·h)) with w, h the cell width and height.
QRect cellBox(const QRectF& area, const RobotField& field, int x, int y);

// Draws a shape into a cell box: square and circle outlines, the X between the corners one
// pixel inside, the "+" through the centre, the diamond through the side midpoints, a small dot
// (pen 2).
void paintShape(QPainter& painter, const QRect& box, const QColor& colour, PenShape shape);

}  // namespace lumor
