#include "app/irrgartenbild.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace lumor {

QColor toQColor(RgbColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QColor cellColour(int value) {
    static const QColor kColours[10] = {
        QColor(0, 0, 0),       QColor(192, 220, 192), QColor(128, 0, 128), QColor(255, 0, 0),
        QColor(255, 0, 255),   QColor(128, 128, 0),   QColor(0, 255, 0),   QColor(128, 0, 0),
        QColor(0, 128, 0),     QColor(0, 0, 255),
    };
    return kColours[((value % 10) + 10) % 10];
}

void paintField(QPainter& painter, const QRectF& area, const RobotField& field) {
    painter.fillRect(area, Qt::white);
    if (field.columns < 1 || field.rows < 1) return;
    const double w = area.width() / field.columns;
    const double h = area.height() / field.rows;
    QFont font = painter.font();
    font.setPixelSize(std::max(1, std::min(static_cast<int>(w) - 2, static_cast<int>(h) - 2)));
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    for (int x = 1; x <= field.columns; ++x)
        for (int y = 1; y <= field.rows; ++y) {
            const int v = field.at(x, y);
            if (v == 0) continue;
            painter.setPen(cellColour(v));
            const QPointF at(area.left() + std::lround((x - 1) * w),
                             area.top() + std::lround((y - 1) * h) - 2 + ascent);
            // Values from 10 on show as the characters after "9", as they always have.
            painter.drawText(at, QString(QChar(static_cast<char16_t>(48 + std::clamp(v, 0, 0xD7FF - 48)))));
        }
}

QRect cellBox(const QRectF& area, const RobotField& field, int x, int y) {
    const double w = area.width() / std::max(field.columns, 1);
    const double h = area.height() / std::max(field.rows, 1);
    const int left = static_cast<int>(area.left() + std::lround((x - 1) * w));
    const int top = static_cast<int>(area.top() + std::lround((y - 1) * h));
    const int right = static_cast<int>(area.left() + std::lround(x * w));
    const int bottom = static_cast<int>(area.top() + std::lround(y * h));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void paintShape(QPainter& painter, const QRect& box, const QColor& colour, PenShape shape) {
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
            painter.drawRect(centre.x() - 1, centre.y() - 1, 2, 2);
            break;
    }
    painter.restore();
}

}  // namespace lumor
