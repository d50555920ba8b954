/*
 * Paints a RomImage that it does not own as a scrollable N×N grid of 1-based cells with fixed
 * number headers, and toggles cells on clicks and keys. Scroll-bar values are pixel offsets into
 * the cell area, which excludes the headers. Painting, hit-testing and ensureVisible all derive
 * cell positions from these values, the cell size and the header size. current_ holds the row in x
 * and the column in y. setImage clamps it, setCurrentCell moves it, and toggle flips the image's
 * bit at a cell and emits cellToggled to the owner.
 */
#include "app/romraster.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "rom/romabbild.h"

namespace lumor {

RomGrid::RomGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    QFont small = font();
    // The font is one point smaller than the widget's, but never under 6 points.
    small.setPointSize(std::max(6, small.pointSize() - 1));
    setFont(small);
    const QFontMetrics metrics(small);
    // Wide enough for the largest number in the header row.
    cellWidth_ = std::max(16, metrics.horizontalAdvance(QStringLiteral("8888")) + 4);
    cellHeight_ = metrics.height() + 2;
    // The headers take the cell size, replacing the larger member defaults.
    headerWidth_ = cellWidth_;
    headerHeight_ = cellHeight_;
}

int RomGrid::size() const {
    return image_ ? image_->size() : 0;
}

void RomGrid::setImage(RomImage* image) {
    image_ = image;
    if (size() > 0)
        current_ = QPoint(std::clamp(current_.x(), 1, size()), std::clamp(current_.y(), 1, size()));
    updateScrollBars();
    viewport()->update();
}

void RomGrid::refresh() {
    viewport()->update();
}

void RomGrid::updateScrollBars() {
    const QSize view = viewport()->size();
    const int n = size();
    // The range is the content size minus the view. For example, N = 16 with 30-pixel cells and
    // header in a 300-pixel view gives 16·30 + 30 − 300 = 210, and a view at least as large as the
    // content gives 0.
    horizontalScrollBar()->setRange(0, std::max(0, n * cellWidth_ + headerWidth_ - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, n * cellHeight_ + headerHeight_ - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(cellWidth_);
    verticalScrollBar()->setSingleStep(cellHeight_);
}

void RomGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void RomGrid::scrollContentsBy(int, int) {
    // Nothing is scrolled pixel by pixel. paintEvent recomputes every position from the scroll
    // values, so a repaint is enough.
    viewport()->update();
}

QRect RomGrid::cellRect(int row, int column) {
    // The scroll happens first, so the rectangle is computed with the scroll values it has left
    // behind.
    ensureVisible(row, column);
    return QRect(headerWidth_ + (column - 1) * cellWidth_ - horizontalScrollBar()->value(),
                 headerHeight_ + (row - 1) * cellHeight_ - verticalScrollBar()->value(), cellWidth_,
                 cellHeight_);
}

void RomGrid::ensureVisible(int row, int column) {
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int left = (column - 1) * cellWidth_;
    const int top = (row - 1) * cellHeight_;
    // The visible cell area excludes the header and is never taken as narrower than one cell.
    // Example: 30-pixel cells, 30-pixel header and a 300-pixel view give 270. Column 12 starts at
    // 330, so from a scroll value of 0 the bar moves to 330 + 30 − 270 = 90.
    const int width = std::max(cellWidth_, view.width() - headerWidth_);
    const int height = std::max(cellHeight_, view.height() - headerHeight_);
    if (left < h->value()) h->setValue(left);
    if (left + cellWidth_ > h->value() + width) h->setValue(left + cellWidth_ - width);
    if (top < v->value()) v->setValue(top);
    if (top + cellHeight_ > v->value() + height) v->setValue(top + cellHeight_ - height);
}

void RomGrid::setCurrentCell(int row, int column) {
    if (size() == 0) return;
    // Clamping keeps arrow and page keys at the edges on the first or last row or column.
    current_ = QPoint(std::clamp(row, 1, size()), std::clamp(column, 1, size()));
    ensureVisible(current_.x(), current_.y());
    viewport()->update();
}

void RomGrid::toggle(int row, int column) {
    if (!image_) return;
    image_->toggle(row, column);
    viewport()->update();
    // The signal follows the repaint and carries the 1-based cell.
    emit cellToggled(row, column);
}

void RomGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.base());
    const int n = size();
    if (n == 0) return;
    const int x0 = horizontalScrollBar()->value();
    const int y0 = verticalScrollBar()->value();
    const QSize view = viewport()->size();
    // The cells in view, and where the first of them begins on screen.
    const int firstColumn = x0 / cellWidth_ + 1;
    const int firstRow = y0 / cellHeight_ + 1;
    const int lastColumn = std::min(n, (x0 + view.width() - headerWidth_) / cellWidth_ + 1);
    const int lastRow = std::min(n, (y0 + view.height() - headerHeight_) / cellHeight_ + 1);
    auto xOf = [&](int column) { return headerWidth_ + (column - 1) * cellWidth_ - x0; };
    auto yOf = [&](int row) { return headerHeight_ + (row - 1) * cellHeight_ - y0; };

    p.setPen(pal.color(QPalette::Text));
    // current_ holds (row, column), so its y gives the x position. The highlight is filled before
    // the cell texts are drawn over it.
    const QRect current(xOf(current_.y()), yOf(current_.x()), cellWidth_, cellHeight_);
    p.fillRect(current, pal.highlight());
    for (int i = firstRow; i <= lastRow; ++i) {
        const Word* row = image_->row(i);
        for (int j = firstColumn; j <= lastColumn; ++j) {
            // Column j is bit (j − 1) mod kWordBits of word (j − 1) / kWordBits in the row,
            // counted from the low bit. A clear bit draws nothing.
            if (!((row[(j - 1) / kWordBits] >> ((j - 1) % kWordBits)) & 1U)) continue;
            const QRect cell(xOf(j), yOf(i), cellWidth_, cellHeight_);
            p.setPen(i == current_.x() && j == current_.y() ? pal.color(QPalette::HighlightedText)
                                                            : pal.color(QPalette::Text));
            p.drawText(cell, Qt::AlignCenter, QStringLiteral("1"));
        }
    }
    // Grid lines.
    p.setPen(pal.color(QPalette::Mid));
    // The lines stop at the last visible cell's far edge, or at the view's edge if that comes
    // first.
    const int right = std::min(view.width(), xOf(lastColumn + 1));
    const int bottom = std::min(view.height(), yOf(lastRow + 1));
    for (int j = firstColumn; j <= lastColumn + 1; ++j) p.drawLine(xOf(j), 0, xOf(j), bottom);
    for (int i = firstRow; i <= lastRow + 1; ++i) p.drawLine(0, yOf(i), right, yOf(i));

    // Row 0 and column 0 stay in place; the numbers scroll with the cells.
    const QColor header = pal.color(QPalette::Button);
    // The headers are filled after the cells, so they cover any cells scrolled beneath them. The
    // corner square stays blank.
    p.fillRect(QRect(0, 0, view.width(), headerHeight_), header);
    p.fillRect(QRect(0, 0, headerWidth_, view.height()), header);
    p.setPen(pal.color(QPalette::ButtonText));
    // Clipping keeps the column numbers out of the corner and the row header while they scroll.
    p.setClipRect(QRect(headerWidth_, 0, view.width(), headerHeight_));
    for (int j = firstColumn; j <= lastColumn; ++j) {
        p.drawText(QRect(xOf(j), 0, cellWidth_, headerHeight_), Qt::AlignCenter,
                   QString::number(j));
    }
    p.setClipRect(QRect(0, headerHeight_, headerWidth_, view.height()));
    for (int i = firstRow; i <= lastRow; ++i)
        p.drawText(QRect(0, yOf(i), headerWidth_, cellHeight_), Qt::AlignCenter,
                   QString::number(i));
    p.setClipping(false);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(headerWidth_, 0, headerWidth_, view.height());
    p.drawLine(0, headerHeight_, view.width(), headerHeight_);
}

void RomGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Clicks on the headers, and any click on an empty grid, are ignored.
    if (size() == 0 || at.x() < headerWidth_ || at.y() < headerHeight_) return;
    const int column = (at.x() - headerWidth_ + horizontalScrollBar()->value()) / cellWidth_ + 1;
    const int row = (at.y() - headerHeight_ + verticalScrollBar()->value()) / cellHeight_ + 1;
    if (row < 1 || row > size() || column < 1 || column > size()) return;
    // Any mouse button moves the current cell, but only the left button toggles it.
    setCurrentCell(row, column);
    if (event->button() == Qt::LeftButton) toggle(row, column);
}

void RomGrid::keyPressEvent(QKeyEvent* event) {
    if (size() == 0) return QAbstractScrollArea::keyPressEvent(event);
    // A page is the number of whole rows in view, less one, and at least 1. A 300-pixel viewport
    // with a 20-pixel header and 20-pixel rows pages 14 − 1 = 13 rows.
    const int pageRows = std::max(1, (viewport()->height() - headerHeight_) / cellHeight_ - 1);
    const int row = current_.x();
    const int column = current_.y();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            toggle(row, column);
            return;
        case Qt::Key_Up:
            return setCurrentCell(row - 1, column);
        case Qt::Key_Down:
            return setCurrentCell(row + 1, column);
        case Qt::Key_Left:
            return setCurrentCell(row, column - 1);
        case Qt::Key_Right:
            return setCurrentCell(row, column + 1);
        case Qt::Key_PageUp:
            return setCurrentCell(row - pageRows, column);
        case Qt::Key_PageDown:
            return setCurrentCell(row + pageRows, column);
        case Qt::Key_Home:
            // Home and End move along the current row to column 1 or column N.
            return setCurrentCell(row, 1);
        case Qt::Key_End:
            return setCurrentCell(row, size());
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace lumor
