// The program text editor of the main window: plain text with two narrow number columns at its
// left (the program line numbers and the first machine line each line produces) that scroll with
// the text, commenting lines in and out, and the line under the mouse pointer.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <vector>

namespace lumor {

class ProgramEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ProgramEditor(QWidget* parent = nullptr);

    // The two number columns; hidden by default.
    void setNumbersShown(bool on);
    bool numbersShown() const { return numbersShown_; }
    // One entry per line: the first machine line it produces, 0 for none (shown blank).
    void setMachineLines(std::vector<int> firstMachineLines);
    const std::vector<int>& machineLines() const { return machineLines_; }

    // The text as lines; an empty editor has none.
    QStringList lines() const;
    void setLines(const QStringList& lines);

    // "Auskommentieren": "!" before every line the selection touches (the caret's line when
    // nothing is selected). "Entkommentieren": removes the "!" that begins such a line (after
    // blanks). Each is one step of undo.
    void commentSelectedLines();
    void uncommentSelectedLines();

    // Selects the whole line (0-based), scrolls it into view and takes the focus.
    void selectLine(int line);
    // The line (0-based) at a point of the viewport, -1 below the last line.
    int lineAt(const QPoint& viewportPoint) const;

    int numberAreaWidth() const;

  signals:
    // The mouse moved over line (1-based); 0 when it is over no line.
    void hoveredLine(int line);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    class NumberArea;
    friend class NumberArea;

    void paintNumbers(QPaintEvent* event);
    void updateMargins();
    void updateNumberArea(const QRect& rect, int dy);
    // First and last block the selection touches.
    std::pair<int, int> touchedBlocks() const;

    NumberArea* numberArea_ = nullptr;
    bool numbersShown_ = false;
    std::vector<int> machineLines_;
    int hovered_ = 0;
};

}  // namespace lumor
