// The grid of the ROM window: row 0 and column 0 hold the numbers 1 to N, the other cells show
// "1" for a set cell and nothing for a clear one. It is painted straight from the packed image,
// only the cells in view, so that N = 8192 (67 million cells) scrolls as smoothly as N = 16.
// A click on a cell, or Enter or the space key on the current cell, toggles it.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

namespace lumor {

class RomImage;

class RomGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit RomGrid(QWidget* parent = nullptr);

    // The image shown; the grid toggles its cells. nullptr shows an empty grid.
    void setImage(RomImage* image);
    // Repaint after the image changed as a whole.
    void refresh();

    QPoint currentCell() const { return current_; }  // (row, column), from (1, 1)
    void setCurrentCell(int row, int column);
    // The cell's rectangle in the viewport's coordinates (scrolled into view first).
    QRect cellRect(int row, int column);
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

  signals:
    void cellToggled(int row, int column);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int size() const;
    void updateScrollBars();
    void ensureVisible(int row, int column);
    void toggle(int row, int column);

    RomImage* image_ = nullptr;
    QPoint current_{1, 1};
    int cellWidth_ = 16;
    int cellHeight_ = 16;
    int headerWidth_ = 32;   // column 0
    int headerHeight_ = 16;  // row 0
};

}  // namespace lumor
