// The threshold-vector window: the column sums of one matrix's last recall as bars around the
// column clicked in a view's chart.
#pragma once

#include <QWidget>

#include "core/assoziativmatrizen.h"

class QLabel;

namespace lumor {

class Session;

class ThresholdWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPitch = 5;
    static constexpr int kBarWidth = 6;

    ThresholdWindow(Session& session, QWidget* parent = nullptr);

    // view: 1 to 4 (for the caption); column: the middle column.
    void showColumn(int view, MatrixIndex matrix, int column);
    // The title naming the view's matrix and the read-out's label, in the current language.
    void applyCaption();
    int middleColumn() const { return column_; }
    // The column whose bar lies under an x position.
    int columnAt(int x) const;
    QString valueText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Session& session_;
    int view_ = 1;
    MatrixIndex matrix_ = kSequenceMatrix;
    int column_ = 1;
    QLabel* valueCaption_ = nullptr;
    QLabel* value_;
};

}  // namespace lumor
