// The field editor the worlds share (the Robot's field, the Homunkulus's maze): an editing area
// over a field, the value palette and the buttons "Fertig", "Füllen" and "Löschen".
//
// Cells are edited by rectangles: the first click fixes one corner, moving the pointer shows the
// rectangle, the second click fixes the other corner. With the left button every covered cell
// gets a random value 1..features-1; with the right button the palette's value when Shift is
// held, else 0. "Füllen" sets every cell to the palette's value, "Löschen" clears every cell.
// "Fertig" ends the editing; the owner then takes the field.
#pragma once

#include <QWidget>
#include <optional>

#include "app/feldansicht.h"
#include "core/zufall.h"

class QPushButton;

namespace lumor {

// The values 0..features-1 as characters in their colours; a click selects one.
class ValuePalette : public QWidget {
    Q_OBJECT
  public:
    explicit ValuePalette(QWidget* parent = nullptr);
    void setRange(int features, int columns);
    int value() const { return value_; }
    void setValue(int value);

  signals:
    void valueChosen(int value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    double spacing() const;
    std::optional<int> valueAt(double x) const;

    int features_ = 30;
    int columns_ = 70;
    int value_ = 0;
};

class FieldEditor : public QWidget {
    Q_OBJECT
  public:
    explicit FieldEditor(QWidget* parent = nullptr);
    void setCaptions(const QString& done, const QString& fill, const QString& clear);

    // Edits the field until "Fertig"; the field, and the marks shown over it when given, must
    // outlive the editing.
    void edit(RobotField* field, int features, Random* random, int paletteValue,
              const std::vector<RobotMark>* marks = nullptr);
    bool editing() const { return field_ != nullptr; }
    FieldArea& area() { return *area_; }
    ValuePalette& palette() { return *palette_; }
    QPushButton& doneButton() { return *done_; }
    QPushButton& fillButton() { return *fill_; }
    QPushButton& clearButton() { return *clear_; }

    // The cells a rectangle between two pixels covers: columns round(left / w) + 1 ..
    // round(right / w), rows likewise, each clamped to the field.
    static QRect coveredCells(const RobotField& field, QPointF cell, QPointF a, QPointF b);

  signals:
    void finished();
    void paletteValueChanged(int value);

  private:
    void click(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pointerMoved(QPointF position);
    void fillWith(int value);
    void finish();

    FieldArea* area_ = nullptr;
    ValuePalette* palette_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* fill_ = nullptr;
    QPushButton* clear_ = nullptr;
    RobotField* field_ = nullptr;
    Random* random_ = nullptr;
    int features_ = 30;
    std::optional<QPointF> corner_;
};

}  // namespace lumor
