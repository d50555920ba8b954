// The program text editor of the main window and of the subroutine editor: plain text with a
// narrow mark strip and two number columns at its left (the program line numbers and the first
// machine line each line produces) that scroll with the text, commenting lines in and out, the
// line under the mouse pointer, the marks of faulty lines with their messages, and the line that
// runs.
#pragma once

#include <QPainter>
#include <QPlainTextEdit>
#include <QStringList>
#include <map>
#include <vector>

namespace lumor {

struct CommandTable;
class ProgramHighlighter;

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

    // Colours every line by its kind with the model's command words (the table is the
    // session's and outlives the editor); recolour() after the words changed.
    void colourWith(const CommandTable& commands);
    void recolour();

    // The lines (0-based) with translation errors and their messages: each gets a mark in the
    // strip and a wavy underline, and the pointer over it shows the messages.
    void setErrorLines(std::map<int, QStringList> messagesByLine);
    const std::map<int, QStringList>& errorLines() const { return errorLines_; }
    // Moves the caret to the start of the line and shows it; the messages appear beside it.
    void showErrorLine(int line);

    // The line (0-based) of the command that runs, -1 for none: a coloured band and an arrow
    // in the strip; the line is scrolled into view, the caret stays where it is.
    void setRunningLine(int line);
    int runningLine() const { return runningLine_; }

  signals:
    // The mouse moved over line (1-based); 0 when it is over no line.
    void hoveredLine(int line);

  protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    class NumberArea;
    friend class NumberArea;

    void paintNumbers(QPaintEvent* event);
    void paintMark(QPainter& painter, int line, int top, int lineHeight);
    // The tooltip of a line: its error messages.
    bool showLineToolTip(int line, const QPoint& globalPos);
    void refreshSelections();
    void scrollLineIntoView(int line);
    void updateMargins();
    void updateNumberArea(const QRect& rect, int dy);
    // First and last block the selection touches.
    std::pair<int, int> touchedBlocks() const;

    NumberArea* numberArea_ = nullptr;
    bool numbersShown_ = false;
    std::vector<int> machineLines_;
    std::map<int, QStringList> errorLines_;
    int runningLine_ = -1;
    ProgramHighlighter* highlighter_ = nullptr;
    int hovered_ = 0;
};

}  // namespace lumor
