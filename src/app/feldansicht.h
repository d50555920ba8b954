// A paint area that shows a field of numbered cells with marks over it, as the worlds draw it,
// and reports clicks and the cell under the pointer. Lines (the path editor's) can be laid over
// the picture, and a rectangle (the field editor's).
#pragma once

#include <QLineF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "worlds/robot.h"

namespace lumor {

class FieldArea : public QWidget {
    Q_OBJECT
  public:
    explicit FieldArea(QWidget* parent = nullptr);

    // What to show: a field and the marks over it; both must outlive the area or be replaced.
    void show(const RobotField* field, const std::vector<RobotMark>* marks);
    // The number of feature values: the hint shows values 0..features-1 only.
    void setFeatures(int features) { features_ = features; }
    void setLines(std::vector<QLineF> lines);
    void setRubberBand(const QRect& band);
    const RobotField* field() const { return field_; }
    // Cell width and height in pixels.
    QPointF cell() const;
    // The picture as painted now.
    QImage picture() const;

  signals:
    void clicked(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moved(QPointF position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    const RobotField* field_ = nullptr;
    const std::vector<RobotMark>* marks_ = nullptr;
    std::vector<QLineF> lines_;
    QRect band_;
    int features_ = 30;
};

}  // namespace lumor
