/*
 * Implements the value palette and the field editor. The palette spaces its values by the field's
 * column width, so a slot lines up with a cell. The editor turns the area's click and move signals
 * into a two-click rectangle: the first corner stays in corner_ until the second click writes
 * values into the field and clears it. edit must be called before clicks change anything, and
 * finish drops the field so editing() turns false.
 */
#include "app/feldeditor.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/feldbild.h"

namespace lumor {

namespace {

constexpr int kPaletteHeight = 24;

int rounded(double v) {
    return static_cast<int>(std::lrint(v));
}

}  // namespace

ValuePalette::ValuePalette(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFixedHeight(kPaletteHeight);
}

void ValuePalette::setRange(int features, int columns) {
    // Both are kept at least 1, and the chosen value is pulled into the new range, e.g. value 12
    // with 10 features becomes 9.
    features_ = std::max(features, 1);
    columns_ = std::max(columns, 1);
    value_ = std::clamp(value_, 0, features_ - 1);
    update();
}

void ValuePalette::setValue(int value) {
    value_ = std::clamp(value, 0, features_ - 1);
    update();
}

double ValuePalette::spacing() const {
    // One slot per field column width: a 700 pixel palette for 70 columns gives 10 pixels.
    return static_cast<double>(width()) / columns_;
}

std::optional<int> ValuePalette::valueAt(double x) const {
    // The 2 pixel offset matches the left margin in paintEvent: with 10 pixel slots, x = 25 gives
    // 2. Points left of the margin are refused, since truncation would turn them into 0.
    const int v = static_cast<int>(std::trunc((x - 2) / spacing()));
    if (x < 2 || v < 0 || v >= features_) return std::nullopt;
    return v;
}

void ValuePalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const double step = spacing();
    QFont font(QStringLiteral("Arial"));
    // The font is the slot width less 1, no taller than the palette less 6 and at least 6: slots
    // of 10 on height 24 give 9.
    font.setPixelSize(std::max(std::min(static_cast<int>(step) - 1, height() - 6), 6));
    painter.setFont(font);
    for (int v = 0; v < features_; ++v) {
        // Boxes are at least 4 pixels wide even when the slots are narrower.
        const QRect box(rounded(2 + v * step), 2, std::max(rounded(step), 4), height() - 4);
        painter.setPen(cellColour(v));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(48 + v))));
        if (v == value_) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

void ValuePalette::mousePressEvent(QMouseEvent* event) {
    if (const auto v = valueAt(event->position().x())) {
        setValue(*v);
        emit valueChosen(*v);
    }
}

void ValuePalette::mouseMoveEvent(QMouseEvent* event) {
    if (const auto v = valueAt(event->position().x()))
        QToolTip::showText(event->globalPosition().toPoint(), QString::number(*v), this);
    else
        QToolTip::hideText();
}

FieldEditor::FieldEditor(QWidget* parent) : QWidget(parent) {
    area_ = new FieldArea(this);
    area_->setObjectName(QStringLiteral("editierfeld"));
    palette_ = new ValuePalette(this);
    palette_->setObjectName(QStringLiteral("palette"));
    done_ = new QPushButton(this);
    done_->setObjectName(QStringLiteral("fertig"));
    fill_ = new QPushButton(this);
    fill_->setObjectName(QStringLiteral("fuellen"));
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("loeschen"));
    for (QPushButton* b : {done_, fill_, clear_}) b->setAutoDefault(false);
    // German captions stay until the owner calls setCaptions.
    setCaptions(QStringLiteral("Fertig"), QStringLiteral("F\u00FCllen"),
                QStringLiteral("L\u00F6schen"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The area takes all spare height; the palette and the buttons keep their own.
    column->addWidget(area_, 1);
    column->addWidget(palette_);
    auto* row = new QHBoxLayout;
    row->addWidget(done_);
    row->addWidget(fill_);
    row->addWidget(clear_);
    row->addStretch(1);
    column->addLayout(row);

    connect(area_, &FieldArea::clicked, this, &FieldEditor::click);
    connect(area_, &FieldArea::moved, this, &FieldEditor::pointerMoved);
    connect(palette_, &ValuePalette::valueChosen, this, &FieldEditor::paletteValueChanged);
    connect(done_, &QPushButton::clicked, this, &FieldEditor::finish);
    connect(fill_, &QPushButton::clicked, this, [this] { fillWith(palette_->value()); });
    connect(clear_, &QPushButton::clicked, this, [this] { fillWith(0); });
}

void FieldEditor::setCaptions(const QString& done, const QString& fill, const QString& clear) {
    done_->setText(done);
    fill_->setText(fill);
    clear_->setText(clear);
}

void FieldEditor::edit(RobotField* field, int features, Random* random, int paletteValue,
                       const std::vector<RobotMark>* marks) {
    field_ = field;
    random_ = random;
    features_ = std::max(features, 1);
    // A corner from an earlier editing must not pair with the first click on this field.
    corner_.reset();
    // The palette's spacing follows this field's column count; field must not be null.
    palette_->setRange(features_, field->columns);
    palette_->setValue(paletteValue);
    area_->setFeatures(features_);
    area_->setRubberBand({});
    area_->show(field_, marks);
}

QRect FieldEditor::coveredCells(const RobotField& field, QPointF cell, QPointF a, QPointF b) {
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    const int x1 = std::clamp(rounded(left / cell.x()) + 1, 1, field.columns);
    // Left edges round up a cell, right edges round down: with w = 10, x from 12 to 48 gives
    // columns 2 to 5. A span inside one cell can give x1 > x2, and click then sets no cell.
    const int x2 = std::clamp(rounded(right / cell.x()), 1, field.columns);
    const int y1 = std::clamp(rounded(top / cell.y()) + 1, 1, field.rows);
    const int y2 = std::clamp(rounded(bottom / cell.y()), 1, field.rows);
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void FieldEditor::click(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!field_) return;
    // The first click only remembers the corner; nothing changes yet.
    if (!corner_) {
        corner_ = position;
        return;
    }
    const QRect cells = coveredCells(*field_, area_->cell(), *corner_, position);
    // The rectangle ends with the second click, ready for a new first corner.
    corner_.reset();
    area_->setRubberBand({});
    for (int x = cells.left(); x <= cells.right(); ++x)
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            int v = 0;
            if (button == Qt::LeftButton)
                v = features_ > 1 ? random_->uniform(1, features_ - 1) : 1;
            else if (modifiers & Qt::ShiftModifier)
                v = palette_->value();
            field_->set(x, y, v);
        }
    area_->update();
}

void FieldEditor::pointerMoved(QPointF position) {
    // The band shows only between the two clicks and is normalised for any drag direction.
    if (corner_) area_->setRubberBand(QRectF(*corner_, position).normalized().toRect());
}

void FieldEditor::fillWith(int value) {
    if (!field_) return;
    for (int x = 1; x <= field_->columns; ++x)
        for (int y = 1; y <= field_->rows; ++y) field_->set(x, y, value);
    area_->update();
}

void FieldEditor::finish() {
    // With the field dropped, editing() is false and later clicks do nothing until edit is called
    // again.
    field_ = nullptr;
    corner_.reset();
    area_->setRubberBand({});
    emit finished();
}

}  // namespace lumor
