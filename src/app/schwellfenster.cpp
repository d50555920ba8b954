/*
 * Shows, in its own top-level window, the column sums of one matrix as bars centred on a chosen
 * column, with a red line on that column and a read-out of the column under the pointer.
 * showColumn stores the view, matrix and middle column, then retitles and repaints. paintEvent
 * scales each sum against the matrix's lastMax and places the bars kPitch pixels apart outward
 * from the window's middle. columnAt reverses that placement, so mouseMoveEvent can name the
 * column under the pointer.
 */
#include "app/schwellfenster.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/matrixbild.h"
#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

constexpr int kTop = 24;  // room for the read-out
constexpr int kBottom = 8;
constexpr int kAxisX = 2;
constexpr int kValueCaption = 328;  // "Wert:"

}  // namespace

ThresholdWindow::ThresholdWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), value_(new QLabel(this)) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Mouse tracking delivers moves with no button pressed, so the read-out follows the pointer at
    // all times.
    setMouseTracking(true);
    valueCaption_ = new QLabel(this);
    auto* row = new QHBoxLayout;
    row->addWidget(valueCaption_);
    row->addWidget(value_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 2, 2, 2);
    layout->addLayout(row);
    layout->addStretch();
    resize(400, 250);
    // Called here while view_ is still 1, so the window has a title and caption even before the
    // first showColumn.
    applyCaption();
}

void ThresholdWindow::showColumn(int view, MatrixIndex matrix, int column) {
    // Clamped because applyCaption reads message 14 + view_, and only views 1 to 4 have a message.
    view_ = std::clamp(view, 1, 4);
    matrix_ = matrix;
    column_ = column;
    applyCaption();
    update();
}

// Messages 15 to 18 name the matrices of views 1 to 4.
void ThresholdWindow::applyCaption() {
    setWindowTitle(toQt(session_.lists.message(14 + view_)));
    valueCaption_->setText(toQt(session_.lists.caption(kValueCaption)));
}

int ThresholdWindow::columnAt(int x) const {
    // Rounds the pixel offset from the middle to the nearest column. With width 400 and kPitch 5,
    // x = 212 gives 12/5 + 0.5 = 2.9, which floors to 2, so the result is column_ + 2. x = 197
    // gives -0.6 + 0.5 = -0.1, which floors to -1.
    return column_ +
           static_cast<int>(std::floor(static_cast<double>(x - width() / 2) / kPitch + 0.5));
}

QString ThresholdWindow::valueText() const {
    return value_->text();
}

void ThresholdWindow::paintEvent(QPaintEvent*) {
    const AssocMatrix& m = session_.matrices[matrix_];
    // Without a maximum above zero there is nothing to scale against, so only the white background
    // shows.
    if (m.lastMax() <= 0) return;
    QPainter painter(this);
    const QRect area(kAxisX, kTop, width() - kAxisX, height() - kTop - kBottom);
    const double scale = sumScale(area.height(), m.lastMax(), false);
    drawSumAxis(painter, area, m.lastMax(), scale);
    const int middle = width() / 2;
    // k columns fit on each side of the middle. Width 400 gives k = 40, so columns column_ - 40 to
    // column_ + 39 are drawn, limited to 1 through the matrix size.
    const int k = (width() / 2) / kPitch;
    const int first = std::max(1, column_ - k);
    const int last = std::min(m.size(), column_ + k - 1);
    for (int column = first; column <= last; ++column) {
        const int h =
            std::min(area.height(), static_cast<int>(std::lround(m.columnSum(column) * scale)));
        if (h <= 0) continue;
        // Bars are 6 wide on a 5-pixel pitch, so neighbours overlap by one pixel. Bars are painted
        // left to right, and each one's dark-blue left edge is drawn over the previous bar, which
        // keeps them visibly apart.
        const int x = middle + (column - column_) * kPitch - kBarWidth / 2;
        painter.fillRect(x, area.bottom() - h + 1, kBarWidth, h, QColor::fromRgb(kCellBlue));
        painter.fillRect(x, area.bottom() - h + 1, 1, h, Qt::darkBlue);
    }
    painter.setPen(Qt::red);
    painter.drawLine(middle, area.top(), middle, area.bottom());
}

void ThresholdWindow::mouseMoveEvent(QMouseEvent* event) {
    const int column = columnAt(event->position().toPoint().x());
    const int n = session_.matrices[matrix_].size();
    // Outside 1 through the matrix size the read-out is emptied, because those columns have no
    // bar.
    value_->setText(column >= 1 && column <= n ? QString::number(column) : QString());
}

}  // namespace lumor
