// Painting a field of numbered cells and the marks drawn over it: the Robot's field, and the
// Homunkulus's maze the same way.
//
// The field fills the picture: with w = width / columns and h = height / rows, a cell holding
// v (not 0) shows the character of code 48 + v ("1".."9", ":" for 10, ...) at the cell's top left,
// in the colour of v mod 10; a mark is centred on the point (x·w, y·h) of its position.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <span>

#include "worlds/farbenundformen.h"
#include "worlds/robotfeld.h"

class QPainter;

namespace lumor {

struct RobotMark;

// The colour of a cell value: by v mod 10.
QColor cellColour(int value);
QColor qtColour(RgbColour colour);

// Cell width and height in pixels of a field drawn into a picture of that size.
QPointF cellSize(const RobotField& field, QSize picture);

// The field on white, then the marks in order.
QImage fieldPicture(const RobotField& field, std::span<const RobotMark> marks, QSize size);
void paintField(QPainter& painter, const RobotField& field, QSize size);
void paintMark(QPainter& painter, const RobotMark& mark, QPointF cell);

// The cell under a pixel: column trunc(x / w) + 1, row trunc((y + 2) / h) + 1.
QPoint cellAt(const RobotField& field, QSize picture, QPointF pixel);

}  // namespace lumor
