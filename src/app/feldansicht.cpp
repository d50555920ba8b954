/*
 * A widget that paints a field picture with optional overlay lines and a dashed rectangle, and
 * reports presses and pointer moves as signals. It holds only pointers to the field and the marks,
 * so show must be called again when they are replaced.
 */
#include "app/feldansicht.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/feldbild.h"

namespace lumor {

FieldArea::FieldArea(QWidget* parent) : QWidget(parent) {
    // Tracking sends moves with no button held, which the field editor needs to draw its rectangle
    // between clicks.
    setMouseTracking(true);
    // picture covers the whole widget, so the background need not be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(140, 100);
}

void FieldArea::show(const RobotField* field, const std::vector<RobotMark>* marks) {
    field_ = field;
    marks_ = marks;
    update();
}

void FieldArea::setLines(std::vector<QLineF> lines) {
    lines_ = std::move(lines);
    update();
}

void FieldArea::setRubberBand(const QRect& band) {
    band_ = band;
    update();
}

QPointF FieldArea::cell() const {
    // Without a field, cells count as 1 by 1 pixel.
    return field_ ? cellSize(*field_, size()) : QPointF(1, 1);
}

// The field is painted off-screen and then copied, so a half-drawn field never shows.
QImage FieldArea::picture() const {
    if (!field_) {
        QImage blank(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    QImage image =
        marks_ ? fieldPicture(*field_, *marks_, size()) : fieldPicture(*field_, {}, size());
    if (!lines_.empty() || band_.isValid()) {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (const QLineF& line : lines_) painter.drawLine(line);
        if (band_.isValid()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(band_);
        }
    }
    return image;
}

void FieldArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

void FieldArea::mousePressEvent(QMouseEvent* event) {
    emit clicked(event->position(), event->button(), event->modifiers());
}

// The value of the cell under the pointer as a hint, when it is a feature value.
void FieldArea::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position());
    if (!field_) return;
    const QPoint c = cellAt(*field_, size(), event->position());
    const int v = field_->at(c.x(), c.y());
    // Only values from 0 to features-1 get a hint; with the default 30, a value of 30 hides it.
    if (field_->inside(c.x(), c.y()) && v >= 0 && v < features_)
        QToolTip::showText(event->globalPosition().toPoint(), QString::number(v), this);
    else
        QToolTip::hideText();
}

}  // namespace lumor
