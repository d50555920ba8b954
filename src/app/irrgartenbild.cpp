/*
 * Turns a maze cell into its pixel box and draws a homunculus shape into such a box; a box from
 * cellBox can be passed straight to paintShape, which leaves the painter's state as it found it.
 */
#include "app/irrgartenbild.h"

#include <algorithm>
#include <cmath>

namespace lumor {

QRect cellBox(const QRectF& area, const RobotField& field, int x, int y) {
    // The max with 1 keeps an empty field from dividing by zero. Edges are rounded from the exact
    // cell borders, so neighbouring cells share an edge: 100 pixels over 3 columns gives w ≈
    // 33.33, cell 2 spans 33 to 67 and cell 3 starts at 67.
    const double w = area.width() / std::max(field.columns, 1);
    const double h = area.height() / std::max(field.rows, 1);
    const int left = static_cast<int>(area.left() + std::lround((x - 1) * w));
    const int top = static_cast<int>(area.top() + std::lround((y - 1) * h));
    const int right = static_cast<int>(area.left() + std::lround(x * w));
    const int bottom = static_cast<int>(area.top() + std::lround(y * h));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void paintShape(QPainter& painter, const QRect& box, const QColor& colour, PenShape shape) {
    // Save and restore keep the caller's pen, brush and antialiasing for whatever it paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    const QPoint centre = box.center();
    switch (shape) {
        case PenShape::Square:
            painter.drawRect(box);
            break;
        case PenShape::Circle:
            painter.drawEllipse(box);
            break;
        case PenShape::Cross:
            painter.drawLine(box.left() + 1, box.top() + 1, box.right() - 1, box.bottom() - 1);
            painter.drawLine(box.left() + 1, box.bottom() - 1, box.right() - 1, box.top() + 1);
            break;
        case PenShape::Plus:
            painter.drawLine(box.left(), centre.y(), box.right(), centre.y());
            painter.drawLine(centre.x(), box.top(), centre.x(), box.bottom());
            break;
        case PenShape::Diamond: {
            const QPoint points[] = {{centre.x(), box.top()},
                                     {box.right(), centre.y()},
                                     {centre.x(), box.bottom()},
                                     {box.left(), centre.y()}};
            painter.drawPolygon(points, 4);
            break;
        }
        case PenShape::Dot:
            painter.setBrush(colour);
            // A filled 2 × 2 square at the centre, the only shape drawn with a brush.
            painter.drawRect(centre.x() - 1, centre.y() - 1, 2, 2);
            break;
    }
    painter.restore();
}

}  // namespace lumor
