/*
 * Turns a field of numbered cells into a picture: a white background, each nonzero cell as a
 * character in its value's colour, then the marks as pen shapes at scaled positions. cellSize is
 * the one scale shared by drawing and hit testing. paintField and paintMark multiply by it and
 * cellAt divides by it, so a click maps back to the cell drawn under it.
 */
#include "app/feldbild.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "worlds/robot.h"

namespace lumor {

namespace {

constexpr QRgb kCellColours[10] = {
    qRgb(0, 0, 0),     qRgb(192, 220, 192), qRgb(128, 0, 128), qRgb(255, 0, 0), qRgb(255, 0, 255),
    qRgb(128, 128, 0), qRgb(0, 255, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0), qRgb(0, 0, 255),
};

int rounded(double v) {
    return static_cast<int>(std::lrint(v));
}

}  // namespace

QColor cellColour(int value) {
    // The double modulo keeps negative values in range: -3 gives 7, 23 gives 3.
    return QColor(kCellColours[((value % 10) + 10) % 10]);
}

QColor qtColour(RgbColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QPointF cellSize(const RobotField& field, QSize picture) {
    // Counts of at least one column and row, so an empty field divides by 1 instead of 0.
    return {static_cast<double>(picture.width()) / std::max(field.columns, 1),
            static_cast<double>(picture.height()) / std::max(field.rows, 1)};
}

void paintField(QPainter& painter, const RobotField& field, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QPointF cell = cellSize(field, size);
    // Characters are 2 pixels smaller than the smaller cell side, e.g. 20 by 14 pixel cells give
    // 12; cells under 3 pixels leave the field white.
    const int fontSize = std::min(static_cast<int>(cell.x()) - 2, static_cast<int>(cell.y()) - 2);
    if (fontSize < 1) return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontSize);
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    // Cells count from 1, so cell x starts at pixel (x - 1) · w.
    for (int x = 1; x <= field.columns; ++x)
        for (int y = 1; y <= field.rows; ++y) {
            const int v = field.at(x, y);
            if (v == 0) continue;
            painter.setPen(cellColour(v));
            // Values beyond the characters of the table show as the characters that follow.
            const QChar character(static_cast<char16_t>(std::clamp(48 + v, 33, 0xFFFD)));
            painter.drawText(
                QPoint(rounded((x - 1) * cell.x()), rounded((y - 1) * cell.y()) - 2 + ascent),
                QString(character));
        }
}

void paintMark(QPainter& painter, const RobotMark& mark, QPointF cell) {
    const QPoint centre(rounded(mark.x * cell.x()), rounded(mark.y * cell.y()));
    // Marks fill the cell less a pixel on each side: with w = 10 the half width is 4, so the box
    // is 8 wide; tiny cells still get 2.
    const int hw = std::max(static_cast<int>(cell.x() / 2) - 1, 1);
    const int hh = std::max(static_cast<int>(cell.y() / 2) - 1, 1);
    const QRect box(centre.x() - hw, centre.y() - hh, 2 * hw, 2 * hh);
    auto draw = [&](const QColor& colour) {
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        switch (mark.pen.shape) {
            case PenShape::Square:
                painter.drawRect(box);
                break;
            case PenShape::Circle:
                painter.drawEllipse(box);
                break;
            case PenShape::Cross:
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.bottomLeft(), box.topRight());
                break;
            case PenShape::Plus:
                painter.drawLine(centre.x(), box.top(), centre.x(), box.bottom());
                painter.drawLine(box.left(), centre.y(), box.right(), centre.y());
                break;
            case PenShape::Diamond: {
                painter.setPen(QPen(colour, 1));
                const QPoint points[] = {{centre.x(), box.top()},
                                         {box.right(), centre.y()},
                                         {centre.x(), box.bottom()},
                                         {box.left(), centre.y()}};
                painter.drawPolygon(points, 4);
                break;
            }
            case PenShape::Dot:
                painter.fillRect(QRect(centre.x() - 1, centre.y() - 1, 2, 2), colour);
                break;
        }
    };
    if (mark.blink) draw(Qt::white);
    draw(qtColour(mark.pen.colour));
}

QImage fieldPicture(const RobotField& field, std::span<const RobotMark> marks, QSize size) {
    // At least 1 by 1, so the painter has a valid image; cell sizes are taken from the image
    // actually made.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    paintField(painter, field, image.size());
    const QPointF cell = cellSize(field, image.size());
    for (const RobotMark& mark : marks) paintMark(painter, mark, cell);
    return image;
}

QPoint cellAt(const RobotField& field, QSize picture, QPointF pixel) {
    const QPointF cell = cellSize(field, picture);
    // E.g. w = 10, h = 14: pixel (25, 12) gives column 3 and row 2, because 12 + 2 = 14 reaches
    // the second row.
    return {static_cast<int>(std::trunc(pixel.x() / cell.x())) + 1,
            static_cast<int>(std::trunc((pixel.y() + 2) / cell.y())) + 1};
}

}  // namespace lumor
