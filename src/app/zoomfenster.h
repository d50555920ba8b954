// The zoom window (" Zoombox"): a piece of one viewed matrix around a centre line and column,
// each cell 5 × 5 pixels. Its view gives it its title, which names the matrix. A left click inverts
// the cell under the pointer; the pop-up menu applies a disturbance tool to the part shown.
#pragma once

#include <QWidget>
#include <functional>

#include "core/assoziativmatrizen.h"
#include "core/stoerung.h"

namespace lumor {

class Session;

class ZoomWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCell = kZoomCellPixels;

    ZoomWindow(Session& session, QWidget* parent = nullptr);

    // Shows the matrix of the view around the cell; changed runs after every change of a cell.
    void showCell(MatrixIndex matrix, int line, int column);
    void setChangedHandler(std::function<void()> changed) { changed_ = std::move(changed); }
    int centreLine() const { return line_; }
    int centreColumn() const { return column_; }
    int firstLine() const;
    int firstColumn() const;
    // Line and column drawn at a point of the window (may lie outside 1..N).
    QPoint cellAt(QPoint pos) const;
    // A tool of the pop-up menu applied once: the watering can over the part shown, a disc
    // tool centred on the cell under the pointer position.
    void applyTool(DisturbanceTool tool, QPoint pointer);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void changed();

    Session& session_;
    MatrixIndex matrix_ = kSequenceMatrix;
    int line_ = 1;
    int column_ = 1;
    std::function<void()> changed_;
};

}  // namespace lumor
