#include "app/druck.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/programmfaerbung.h"
#include "app/qttext.h"
#include "core/zahlen.h"
#include "sitzung/sitzung.h"
#include "translate/tabellendaten.h"
#include "translate/zeilennummern.h"

namespace lumor {

QFont courierNew(qreal points) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    if (QFontInfo(font).fixedPitch()) return font;
    // Without "Courier New": a fixed-pitch family the system has, the common ones first (some
    // platforms resolve the generic "monospace" to a proportional font).
    QStringList candidates = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Noto Sans Mono")};
    candidates += QFontDatabase::families();
    for (const QString& family : candidates) {
        if (!QFontDatabase::hasFamily(family) || !QFontDatabase::isFixedPitch(family)) continue;
        font.setFamily(family);
        if (QFontInfo(font).fixedPitch()) return font;
    }
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

namespace {

constexpr qreal kPrintPoints = 9;
constexpr int kLeftMargin = 100;  // printer pixels

struct PrintSpan {
    int start = 0;
    int length = 0;
    QColor colour;
    bool bold = false;
};

// Text lines on printer pages: the first line round(H / 20) from the top, one line every
// round(H / 80), a new page when a line would start below H - round(2 H / 29.7), H being the
// page height in printer pixels. A line too long for the page goes on in the lines below it.
class PageWriter {
  public:
    explicit PageWriter(QPrinter& printer) : printer_(printer) {
        if (!painter_.begin(&printer_)) return;
        const double h = printer_.height();
        top_ = static_cast<int>(roundHalfEven(h / 20));
        lineHeight_ = std::max(1, static_cast<int>(roundHalfEven(h / 80)));
        lastStart_ = printer_.height() - static_cast<int>(roundHalfEven(2 * h / 29.7));
        y_ = top_;
        setBold(false);
    }

    bool active() const { return painter_.isActive(); }

    // The bold heading, followed by the lines two line heights down.
    void heading(const QString& text) {
        setBold(true);
        line(text);
        setBold(false);
        y_ += lineHeight_;
    }

    // One line; what does not fit the page's width continues below, indented by indent. The
    // spans colour parts of the text (offsets into it), in the editor's colours.
    void line(const QString& text, int indent = 0, const std::vector<PrintSpan>& spans = {}) {
        const int width = columns();
        int from = 0;
        bool first = true;
        do {
            const int room = first ? width : std::max(1, width - indent);
            const int length = std::min(room, static_cast<int>(text.size()) - from);
            draw(text, from, length, first ? 0 : indent, spans);
            from += length;
            first = false;
        } while (from < text.size());
    }

    void setBold(bool bold) {
        QFont font = courierNew(kPrintPoints);
        font.setBold(bold);
        painter_.setFont(font);
    }

    // Characters that fit between the left margin and an equal right margin.
    int columns() const {
        const QFontMetrics metrics = painter_.fontMetrics();
        const int advance = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
        return std::max(1, (printer_.width() - 2 * kLeftMargin) / advance);
    }

  private:
    // Characters from..from + length of the text, after indent blanks, run by run in their
    // colours; the font is fixed-pitch, so every run starts at its column.
    void draw(const QString& text, int from, int length, int indent,
              const std::vector<PrintSpan>& spans) {
        if (y_ > lastStart_) {
            printer_.newPage();
            y_ = top_;
        }
        const QFont plain = painter_.font();
        const int advance = std::max(1, painter_.fontMetrics().horizontalAdvance(QLatin1Char('M')));
        const int baseline = y_ + painter_.fontMetrics().ascent();
        int at = from;
        while (at < from + length) {
            const PrintSpan* span = nullptr;
            int runEnd = from + length;
            for (const PrintSpan& s : spans) {
                if (at >= s.start && at < s.start + s.length) {
                    span = &s;
                    runEnd = std::min(runEnd, s.start + s.length);
                    break;
                }
                if (s.start > at) runEnd = std::min(runEnd, s.start);
            }
            QFont font = plain;
            if (span && span->bold) font.setBold(true);
            painter_.setFont(font);
            painter_.setPen(span ? span->colour : QColor(Qt::black));
            painter_.drawText(kLeftMargin + (indent + at - from) * advance, baseline,
                              text.mid(at, runEnd - at));
            at = runEnd;
        }
        painter_.setFont(plain);
        painter_.setPen(QColor(Qt::black));
        y_ += lineHeight_;
    }

    QPrinter& printer_;
    QPainter painter_;
    int top_ = 0;
    int lineHeight_ = 1;
    int lastStart_ = 0;
    int y_ = 0;
};

// The program's file name without its folder, the date and the time.
QString headingOf(const QString& programName) {
    QString name = programName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return name + QLatin1Char(' ') + toQt(lastRunText(std::time(nullptr)));
}

using Rows = std::vector<std::vector<QString>>;

bool isEmptyRow(const std::vector<QString>& row) {
    return std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.isEmpty(); });
}

// A table as columns when it fits the page's width, else each row as a block of "title value"
// lines. Row 0 holds the titles; numbered tables put the row's number in front of it.
void printTable(PageWriter& out, const Rows& rows, bool numbered) {
    if (rows.empty()) return;
    const std::size_t cols = rows.front().size();
    std::vector<int> widths(cols, 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < cols; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
    const int numberWidth = numbered ? static_cast<int>(QString::number(rows.size()).size()) : 0;
    const QString gap(2, QLatin1Char(' '));
    auto numberCell = [&](std::size_t r) {
        if (!numbered) return QString();
        return (r == 0 ? QString(numberWidth, QLatin1Char(' '))
                       : QString::number(r).rightJustified(numberWidth)) +
               gap;
    };
    int total = numbered ? numberWidth + 2 : 0;
    for (int w : widths) total += w + 2;
    out.line(QString());
    if (total - 2 <= out.columns()) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r > 0 && isEmptyRow(rows[r])) continue;
            QString text = numberCell(r);
            for (std::size_t c = 0; c < cols; ++c)
                text += rows[r][c].leftJustified(c + 1 < cols ? widths[c] : 0) +
                        (c + 1 < cols ? gap : QString());
            if (r == 0) out.setBold(true);
            out.line(text);
            if (r == 0) out.setBold(false);
        }
        return;
    }
    int titleWidth = 0;
    for (const QString& title : rows.front())
        titleWidth = std::max(titleWidth, static_cast<int>(title.size()));
    const int indent = numberWidth + (numbered ? 2 : 0) + titleWidth + 2;
    out.setBold(true);
    out.line(QStringList(rows.front().begin(), rows.front().end()).join(gap));
    out.setBold(false);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (isEmptyRow(rows[r])) continue;
        for (std::size_t c = 0; c < cols; ++c) {
            if (c > 0 && rows[r][c].isEmpty()) continue;
            const QString lead =
                c == 0 ? numberCell(r) : QString(numbered ? numberWidth + 2 : 0, QLatin1Char(' '));
            out.line(lead + rows.front()[c].leftJustified(titleWidth) + gap + rows[r][c], indent);
        }
    }
}

template <typename RowOf>
Rows rowsOf(int count, RowOf rowOf) {
    Rows rows;
    for (int r = 0; r < count; ++r) {
        std::vector<QString> row;
        for (const std::string& cell : rowOf(r)) row.push_back(toQt(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

bool printProgram(QPrinter& printer, Session& session, const QStringList& editorLines,
                  const QString& programName) {
    PageWriter out(printer);
    if (!out.active()) return false;
    const Settings& s = session.settings;
    const std::vector<std::string> lines = fromQt(editorLines);
    const std::vector<int> commandLines = s.printCommandLineNumbers
                                              ? firstMachineLines(session.translator(), lines)
                                              : std::vector<int>(lines.size(), 0);
    const int programWidth = static_cast<int>(QString::number(editorLines.size()).size());
    int commandWidth = 1;
    for (int n : commandLines)
        commandWidth = std::max(commandWidth, static_cast<int>(QString::number(n).size()));

    out.heading(headingOf(programName));
    for (qsizetype i = 0; i < editorLines.size(); ++i) {
        QString prefix;
        if (s.printProgramLineNumbers)
            prefix += QString::number(i + 1).rightJustified(programWidth) + QStringLiteral("  ");
        if (s.printCommandLineNumbers) {
            const int n = commandLines[static_cast<std::size_t>(i)];
            prefix += (n > 0 ? QString::number(n) : QString()).rightJustified(commandWidth) +
                      QStringLiteral("  ");
        }
        std::vector<PrintSpan> spans;
        for (const LineSpan& span :
             lineSpans(lines[static_cast<std::size_t>(i)], session.commands)) {
            const QTextCharFormat f = formatOf(span.kind);
            spans.push_back({static_cast<int>(prefix.size()) + span.start, span.length,
                             f.foreground().color(), f.fontWeight() >= QFont::Bold});
        }
        out.line(prefix + editorLines[i], static_cast<int>(prefix.size()), spans);
    }

    const TranslationTables tables(session.translator(), session.lists, session.codeDisplay());
    if (s.printMatrixContents)
        printTable(out, rowsOf(tables.machineRows(), [&](int r) { return tables.machineRow(r); }),
                   true);
    if (s.printVariables)
        printTable(out, rowsOf(tables.variableRows(), [&](int r) { return tables.variableRow(r); }),
                   false);
    if (s.printLabels)
        printTable(out, rowsOf(tables.labelRows(), [&](int r) { return tables.labelRow(r); }),
                   false);
    return true;
}

bool printProtocol(QPrinter& printer, const QStringList& lines, const QString& programName) {
    PageWriter out(printer);
    if (!out.active()) return false;
    out.heading(headingOf(programName));
    for (const QString& line : lines) out.line(line);
    return true;
}

}  // namespace lumor
