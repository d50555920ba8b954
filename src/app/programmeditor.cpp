/*
 * Extends a plain text editor with a strip to its left: a mark column for the running line and
 * faulty lines, then optional program line numbers and machine line numbers. NumberArea is a child
 * widget that hands its painting and tool tips back to the editor, and updateMargins keeps its
 * width and the viewport's left margin in step. The error lines and the running line are kept as
 * state and shown twice: as marks in the strip and as extra selections in the text. The editor
 * also comments and uncomments lines with "!", colours its text through a highlighter and reports
 * the hovered line, counted from 1.
 */
#include "app/programmeditor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

#include "app/programmfaerbung.h"

namespace lumor {

namespace {

// The gap on each side of each number column; numberAreaWidth counts four of them.
constexpr int kColumnPadding = 4;
constexpr int kMarkStripWidth = 10;  // left of the numbers; always there, numbers shown or not
const QColor kErrorColour(200, 0, 0);
const QColor kRunningBand(255, 236, 150);  // a warm yellow, readable under every text colour
const QColor kRunningArrow(0, 110, 0);

// Counts decimal digits; anything below 10, including 0 and negatives, has 1, and 1234 has 4.
int digitsOf(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

class ProgramEditor::NumberArea : public QWidget {
  public:
    explicit NumberArea(ProgramEditor& editor) : QWidget(&editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_.numberAreaWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_.paintNumbers(event); }
    bool event(QEvent* event) override {
        // Only the height matters over the strip, so x is set to 0 and lineAt picks the line at
        // that height. Without messages the tip is hidden, and true is still returned so no
        // default tip appears.
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int line = editor_.lineAt(QPoint(0, help->pos().y()));
            if (!editor_.showLineToolTip(line, help->globalPos())) {
                QToolTip::hideText();
                event->ignore();
            }
            return true;
        }
        return QWidget::event(event);
    }

  private:
    ProgramEditor& editor_;
};

ProgramEditor::ProgramEditor(QWidget* parent)
    : QPlainTextEdit(parent), numberArea_(new NumberArea(*this)) {
    // Without wrapping, each block is one screen line of fontMetrics().height(), as the strip
    // painting and scrollLineIntoView assume.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tracking delivers mouse moves without a pressed button, which feeds hoveredLine.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargins(); });
    // updateRequest comes on every scroll and repaint of the text, so the strip follows it.
    connect(this, &QPlainTextEdit::updateRequest, this, &ProgramEditor::updateNumberArea);
    updateMargins();
}

void ProgramEditor::setNumbersShown(bool on) {
    numbersShown_ = on;
    updateMargins();
    numberArea_->update();
}

void ProgramEditor::setMachineLines(std::vector<int> firstMachineLines) {
    // Indexed by program line from 0; the value is the machine line, and values of 0 or below are
    // not drawn.
    machineLines_ = std::move(firstMachineLines);
    updateMargins();
    numberArea_->update();
}

QStringList ProgramEditor::lines() const {
    const QString text = toPlainText();
    // An empty text gives no lines rather than one empty line; "a\n" gives "a" and "".
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void ProgramEditor::setLines(const QStringList& lines) {
    setPlainText(lines.join(QLatin1Char('\n')));
}

// The widths of the mark strip and the two columns: the program line numbers, then the machine
// lines.
int ProgramEditor::numberAreaWidth() const {
    // With numbers hidden, only the mark strip remains.
    if (!numbersShown_) return kMarkStripWidth;
    const int highest =
        machineLines_.empty() ? 1 : *std::max_element(machineLines_.begin(), machineLines_.end());
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return kMarkStripWidth + digit * (digitsOf(blockCount()) + digitsOf(std::max(highest, 1))) +
           4 * kColumnPadding + 1;
}

void ProgramEditor::updateMargins() {
    // The viewport is moved right by the strip's width, and the strip is laid into that margin.
    setViewportMargins(numberAreaWidth(), 0, 0, 0);
    const QRect r = contentsRect();
    numberArea_->setGeometry(r.left(), r.top(), numberAreaWidth(), r.height());
}

void ProgramEditor::updateNumberArea(const QRect& rect, int dy) {
    // A scroll moves the strip's pixels by the same amount; any other update repaints just the
    // band that changed.
    if (dy)
        numberArea_->scroll(0, dy);
    else
        numberArea_->update(0, rect.y(), numberArea_->width(), rect.height());
    // A request covering the whole viewport recomputes the width, since the digit counts or the
    // font may have changed.
    if (rect.contains(viewport()->rect())) updateMargins();
}

void ProgramEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    updateMargins();
}

void ProgramEditor::paintNumbers(QPaintEvent* event) {
    QPainter painter(numberArea_);
    const QPalette& p = palette();
    painter.fillRect(event->rect(), p.color(QPalette::Window));
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // The x of the divider between the two columns: mark strip, program-number digits and two
    // gaps.
    const int firstRight = kMarkStripWidth + digit * digitsOf(blockCount()) + 2 * kColumnPadding;
    const int width = numberArea_->width();
    painter.setPen(p.color(QPalette::Mid));
    if (numbersShown_) {
        painter.drawLine(firstRight, event->rect().top(), firstRight, event->rect().bottom());
        painter.drawLine(width - 1, event->rect().top(), width - 1, event->rect().bottom());
    }

    QTextBlock block = firstVisibleBlock();
    // Starts at the first visible block in viewport coordinates and walks down block by block
    // until it passes the area to repaint.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    painter.setRenderHint(QPainter::Antialiasing);
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int n = block.blockNumber();
            paintMark(painter, n, top, lineHeight);
            if (numbersShown_) {
                // Program numbers of faulty lines are drawn in the error red, counted from 1.
                painter.setPen(errorLines_.count(n) ? kErrorColour : p.color(QPalette::WindowText));
                painter.drawText(kMarkStripWidth, top,
                                 firstRight - kMarkStripWidth - kColumnPadding, lineHeight,
                                 Qt::AlignRight, QString::number(n + 1));
                const std::size_t i = static_cast<std::size_t>(n);
                // A machine number is drawn only for lines inside machineLines_ whose value is
                // above 0.
                if (i < machineLines_.size() && machineLines_[i] > 0) {
                    painter.setPen(p.color(QPalette::Link));
                    painter.drawText(firstRight, top, width - firstRight - kColumnPadding - 1,
                                     lineHeight, Qt::AlignRight, QString::number(machineLines_[i]));
                }
            }
        }
        block = block.next();
        top = bottom;
    }
}

// The strip: an arrow at the running line, a red dot at a faulty one (both when both).
void ProgramEditor::paintMark(QPainter& painter, int line, int top, int lineHeight) {
    // The arrow is a right-pointing triangle 8 pixels tall, centred on the line; the dot comes
    // after it, so it lies on top when both are drawn.
    const int middle = top + lineHeight / 2;
    if (line == runningLine_) {
        QPainterPath arrow;
        arrow.moveTo(1, middle - 4);
        arrow.lineTo(kMarkStripWidth - 2, middle);
        arrow.lineTo(1, middle + 4);
        arrow.closeSubpath();
        painter.fillPath(arrow, kRunningArrow);
    }
    if (errorLines_.count(line)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kErrorColour);
        painter.drawEllipse(QPointF(kMarkStripWidth / 2.0, middle), 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
    }
}

std::pair<int, int> ProgramEditor::touchedBlocks() const {
    const QTextCursor c = textCursor();
    QTextCursor start(document());
    start.setPosition(c.selectionStart());
    QTextCursor end(document());
    end.setPosition(c.selectionEnd());
    int last = end.blockNumber();
    // A selection that ends at the very start of a line does not touch that line.
    if (c.hasSelection() && end.atBlockStart() && last > start.blockNumber()) --last;
    return {start.blockNumber(), last};
}

void ProgramEditor::commentSelectedLines() {
    const auto [first, last] = touchedBlocks();
    QTextCursor c(document());
    c.beginEditBlock();
    // Each line gets "!" at its very start, even when it already has one; the edit block makes the
    // loop a single undo step.
    for (int n = first; n <= last; ++n) {
        c.setPosition(document()->findBlockByNumber(n).position());
        c.insertText(QStringLiteral("!"));
    }
    c.endEditBlock();
}

void ProgramEditor::uncommentSelectedLines() {
    const auto [first, last] = touchedBlocks();
    QTextCursor c(document());
    c.beginEditBlock();
    // Each block's position is looked up again on every pass, so earlier insertions and deletions
    // do not shift the target.
    for (int n = first; n <= last; ++n) {
        const QTextBlock block = document()->findBlockByNumber(n);
        const QString text = block.text();
        // Only the first "!" after leading whitespace is removed; lines without one are skipped.
        int i = 0;
        while (i < text.size() && text.at(i).isSpace()) ++i;
        if (i >= text.size() || text.at(i) != QLatin1Char('!')) continue;
        c.setPosition(block.position() + i);
        c.deleteChar();
    }
    c.endEditBlock();
}

void ProgramEditor::selectLine(int line) {
    // Selects the line's text without its line break; a line number outside the document is
    // ignored.
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    setFocus();
}

int ProgramEditor::lineAt(const QPoint& viewportPoint) const {
    // cursorForPosition snaps to the nearest block, so a point below the last line would land on
    // it; the bottom check returns -1 there.
    const QTextCursor c = cursorForPosition(viewportPoint);
    const QRectF box = blockBoundingGeometry(c.block()).translated(contentOffset());
    if (viewportPoint.y() > box.bottom()) return -1;
    return c.blockNumber();
}

void ProgramEditor::colourWith(const CommandTable& commands) {
    // The old highlighter is deleted first, so only one colours the document.
    delete highlighter_;
    highlighter_ = new ProgramHighlighter(commands, document());
}

// Colouring changes formats only, never the text: the document's modified state and undo stay,
// but the editor's change signal fires, so callers recolour while they ignore changes.
void ProgramEditor::recolour() {
    if (highlighter_) highlighter_->rehighlight();
}

void ProgramEditor::setErrorLines(std::map<int, QStringList> messagesByLine) {
    // An unchanged map returns early and skips the repaint.
    if (messagesByLine == errorLines_) return;
    errorLines_ = std::move(messagesByLine);
    refreshSelections();
    numberArea_->update();
}

void ProgramEditor::showErrorLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    // Puts the caret at the line's start, scrolls it into view and shows the messages at the
    // caret's lower left, if there are any.
    setTextCursor(QTextCursor(block));
    ensureCursorVisible();
    setFocus();
    const QRect caret = cursorRect();
    showLineToolTip(line, viewport()->mapToGlobal(caret.bottomLeft()));
}

void ProgramEditor::setRunningLine(int line) {
    // A negative line clears the running line: findBlockByNumber gives an invalid block, so no
    // band is drawn and nothing scrolls.
    if (line == runningLine_) return;
    runningLine_ = line;
    refreshSelections();
    numberArea_->update();
    if (line >= 0) scrollLineIntoView(line);
}

// Scrolls so that the line is visible, a few lines from the edge, without moving the caret.
void ProgramEditor::scrollLineIntoView(int line) {
    const int first = firstVisibleBlock().blockNumber();
    const int height = viewport()->height() / std::max(fontMetrics().height(), 1);
    if (line >= first && line < first + height - 1) return;
    verticalScrollBar()->setValue(std::max(0, line - height / 3));
}

// The running line's band and the wavy lines under faulty lines, as extra selections: they
// colour the view only, never the text, so that undo and the modified state stay untouched.
void ProgramEditor::refreshSelections() {
    QList<QTextEdit::ExtraSelection> selections;
    if (const QTextBlock block = document()->findBlockByNumber(runningLine_); block.isValid()) {
        QTextEdit::ExtraSelection band;
        band.format.setBackground(kRunningBand);
        band.format.setProperty(QTextFormat::FullWidthSelection, true);
        band.cursor = QTextCursor(block);
        selections << band;
    }
    for (const auto& [line, messages] : errorLines_) {
        const QTextBlock block = document()->findBlockByNumber(line);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection wave;
        wave.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        wave.format.setUnderlineColor(kErrorColour);
        // The messages also go on the format as its tool tip text.
        wave.format.setToolTip(messages.join(QLatin1Char('\n')));
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        wave.cursor = c;
        selections << wave;
    }
    setExtraSelections(selections);
}

bool ProgramEditor::showLineToolTip(int line, const QPoint& globalPos) {
    const auto it = errorLines_.find(line);
    if (it == errorLines_.end()) return false;
    QToolTip::showText(globalPos, it->second.join(QLatin1Char('\n')), this);
    return true;
}

bool ProgramEditor::viewportEvent(QEvent* event) {
    // Over the text, the tip shows the same messages as over the strip; true is returned even
    // without messages, so no default tip appears.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!showLineToolTip(lineAt(help->pos()), help->globalPos())) QToolTip::hideText();
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void ProgramEditor::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    // One is added so that 0 means no line: lineAt's -1 below the text becomes 0.
    const int line = lineAt(event->position().toPoint()) + 1;
    if (line != hovered_) {
        hovered_ = line;
        emit hoveredLine(line);
    }
}

void ProgramEditor::leaveEvent(QEvent* event) {
    QPlainTextEdit::leaveEvent(event);
    // Leaving the editor emits 0 once, and only when a line was hovered.
    if (hovered_ != 0) {
        hovered_ = 0;
        emit hoveredLine(0);
    }
}

}  // namespace lumor
