/*
 * Draws a piece of one session matrix around a centre cell, inverts a cell on a left click and
 * applies one of four disturbance tools from a pop-up menu. Painting, cellAt, firstLine and
 * firstColumn all go through zoomArea and zoomCellAt with the window's current height and width,
 * so what is drawn and what a click hits agree. After any change, changed repaints and calls the
 * handler set by setChangedHandler.
 */
#include "app/zoomfenster.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/matrixbild.h"
#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Fill colour for every cell of a line the matrix reports as not present.
constexpr QRgb kAbsentLine = 0xFFE0E0E0;

}  // namespace

ZoomWindow::ZoomWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setAutoFillBackground(true);
    resize(300, 300);
}

void ZoomWindow::showCell(MatrixIndex matrix, int line, int column) {
    matrix_ = matrix;
    line_ = line;
    column_ = column;
    update();
}

int ZoomWindow::firstLine() const {
    return zoomArea(line_, column_, height(), width()).firstLine;
}

int ZoomWindow::firstColumn() const {
    return zoomArea(line_, column_, height(), width()).firstColumn;
}

QPoint ZoomWindow::cellAt(QPoint pos) const {
    const CellPosition cell = zoomCellAt(line_, column_, height(), width(), pos.x(), pos.y());
    return QPoint(cell.column, cell.line);
}

void ZoomWindow::paintEvent(QPaintEvent*) {
    const AssocMatrix& m = session_.matrices[matrix_];
    const int n = m.size();
    QPainter painter(this);
    // The centre cell's top-left corner sits at the window's middle. With a width of 300, kCell 5
    // and centre column 10, column 8 is drawn at x = 150 − 2·5 = 140.
    const int originY = height() / 2;
    const int originX = width() / 2;
    // Lines and columns are 1-based and run up to n inclusive; each loop stops once a cell would
    // start past the bottom or right edge.
    for (int line = firstLine(); line <= n; ++line) {
        const int y = originY - (line_ - line) * kCell;
        if (y >= height()) break;
        const bool present = m.linePresent(line);
        for (int column = firstColumn(); column <= n; ++column) {
            const int x = originX - (column_ - column) * kCell;
            if (x >= width()) break;
            const QRgb colour =
                !present ? kAbsentLine : (m.cell(line, column) ? kCellBlue : kPictureWhite);
            painter.fillRect(x, y, kCell, kCell, QColor::fromRgb(colour));
        }
    }
    painter.setPen(Qt::red);
    // A red frame one pixel outside the centre cell marks it.
    painter.drawRect(originX - 1, originY - 1, kCell + 1, kCell + 1);
}

void ZoomWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint cell = cellAt(event->position().toPoint());
    // The handler runs only when invertCell returns true.
    if (invertCell(session_.matrices[matrix_], cell.y(), cell.x())) changed();
}

void ZoomWindow::applyTool(DisturbanceTool tool, QPoint pointer) {
    const QPoint cell = cellAt(pointer);
    const MatrixSet& set = session_.matrices;
    // The tool gets the whole area shown together with the pointer's cell, the set's circle radius
    // and sprinkle count, and the session's random source.
    disturbArea(session_.matrices[matrix_], tool, zoomArea(line_, column_, height(), width()),
                CellPosition{cell.y(), cell.x()}, set.circleRadius, set.sprinkleCount,
                session_.random);
    changed();
}

void ZoomWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The position is taken when the menu opens, so the tool acts on the cell that was
    // right-clicked, not on the one under the pointer when an entry is chosen.
    const QPoint pointer = event->pos();
    QMenu menu(this);
    const DisturbanceTool tools[] = {DisturbanceTool::WateringCan, DisturbanceTool::Punch,
                                     DisturbanceTool::CircleSet, DisturbanceTool::CircleXor};
    // The four entries use captions 211 to 214, in the order of the tools array.
    int caption = 211;
    for (DisturbanceTool tool : tools)
        menu.addAction(toQt(session_.lists.caption(caption++)), this,
                       [this, tool, pointer] { applyTool(tool, pointer); });
    menu.exec(event->globalPos());
}

void ZoomWindow::changed() {
    update();
    if (changed_) changed_();
}

}  // namespace lumor
