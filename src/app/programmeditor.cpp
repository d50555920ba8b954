#include "app/programmeditor.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace lumor {

namespace {

constexpr int kColumnPadding = 4;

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

  private:
    ProgramEditor& editor_;
};

ProgramEditor::ProgramEditor(QWidget* parent)
    : QPlainTextEdit(parent), numberArea_(new NumberArea(*this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargins(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &ProgramEditor::updateNumberArea);
    updateMargins();
}

void ProgramEditor::setNumbersShown(bool on) {
    numbersShown_ = on;
    updateMargins();
    numberArea_->update();
}

void ProgramEditor::setMachineLines(std::vector<int> firstMachineLines) {
    machineLines_ = std::move(firstMachineLines);
    updateMargins();
    numberArea_->update();
}

QStringList ProgramEditor::lines() const {
    const QString text = toPlainText();
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void ProgramEditor::setLines(const QStringList& lines) {
    setPlainText(lines.join(QLatin1Char('\n')));
}

// The widths of the two columns: the program line numbers, then the machine lines.
int ProgramEditor::numberAreaWidth() const {
    if (!numbersShown_) return 0;
    const int highest =
        machineLines_.empty() ? 1 : *std::max_element(machineLines_.begin(), machineLines_.end());
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return digit * (digitsOf(blockCount()) + digitsOf(std::max(highest, 1))) + 4 * kColumnPadding +
           1;
}

void ProgramEditor::updateMargins() {
    setViewportMargins(numberAreaWidth(), 0, 0, 0);
    const QRect r = contentsRect();
    numberArea_->setGeometry(r.left(), r.top(), numberAreaWidth(), r.height());
    numberArea_->setVisible(numbersShown_);
}

void ProgramEditor::updateNumberArea(const QRect& rect, int dy) {
    if (dy)
        numberArea_->scroll(0, dy);
    else
        numberArea_->update(0, rect.y(), numberArea_->width(), rect.height());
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
    const int firstWidth = digit * digitsOf(blockCount()) + 2 * kColumnPadding;
    const int width = numberArea_->width();
    painter.setPen(p.color(QPalette::Mid));
    painter.drawLine(firstWidth, event->rect().top(), firstWidth, event->rect().bottom());
    painter.drawLine(width - 1, event->rect().top(), width - 1, event->rect().bottom());

    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int n = block.blockNumber();
            painter.setPen(p.color(QPalette::WindowText));
            painter.drawText(0, top, firstWidth - kColumnPadding, lineHeight, Qt::AlignRight,
                             QString::number(n + 1));
            const std::size_t i = static_cast<std::size_t>(n);
            if (i < machineLines_.size() && machineLines_[i] > 0) {
                painter.setPen(p.color(QPalette::Link));
                painter.drawText(firstWidth, top, width - firstWidth - kColumnPadding - 1,
                                 lineHeight, Qt::AlignRight, QString::number(machineLines_[i]));
            }
        }
        block = block.next();
        top = bottom;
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
    for (int n = first; n <= last; ++n) {
        const QTextBlock block = document()->findBlockByNumber(n);
        const QString text = block.text();
        int i = 0;
        while (i < text.size() && text.at(i).isSpace()) ++i;
        if (i >= text.size() || text.at(i) != QLatin1Char('!')) continue;
        c.setPosition(block.position() + i);
        c.deleteChar();
    }
    c.endEditBlock();
}

void ProgramEditor::selectLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    setFocus();
}

int ProgramEditor::lineAt(const QPoint& viewportPoint) const {
    const QTextCursor c = cursorForPosition(viewportPoint);
    const QRectF box = blockBoundingGeometry(c.block()).translated(contentOffset());
    if (viewportPoint.y() > box.bottom()) return -1;
    return c.blockNumber();
}

void ProgramEditor::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    const int line = lineAt(event->position().toPoint()) + 1;
    if (line != hovered_) {
        hovered_ = line;
        emit hoveredLine(line);
    }
}

void ProgramEditor::leaveEvent(QEvent* event) {
    QPlainTextEdit::leaveEvent(event);
    if (hovered_ != 0) {
        hovered_ = 0;
        emit hoveredLine(0);
    }
}

}  // namespace lumor
