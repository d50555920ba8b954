/*
 * Shows the session's last translation as a read-only six-column grid, rebuilt from a
 * ProgramTableView each time the window is shown, and prints the same rows as fixed-pitch text.
 * The grid's cells are the only source for printing: rowTexts reads them back, fitRowsToPage
 * narrows the two parameter columns, programTablePrintout lays out the lines, and pageLines wraps
 * any line that is still too wide. Column widths follow the grid's width through an event filter,
 * and the window's position and size go to the session settings whenever it moves or resizes while
 * visible. The set-up entry and the print entry share one printer that is made on first use.
 */
#include "app/programmtabellenfenster.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <utility>

#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"
#include "translate/programmtabellenansicht.h"

namespace lumor {

namespace {

// The key under which restoreWindowGeometry and storeWindowGeometry keep this window's position
// and size in the settings.
constexpr int kProgramTableWindowNumber = 24;
constexpr int kColumns = 6;
constexpr qreal kPrintPoints = 9;

// Column widths as parts of the grid's width: two narrow number columns, the command word, and
// three wide ones for the parameters and the comment.
struct ColumnShare {
    double part;
    int less;
};
// The parts add up to 1.0, and less is taken off each column. At a grid width of 640 this gives
// 29, 29, 91 and three times 155 pixels.
constexpr ColumnShare kShares[kColumns] = {{0.05, 3}, {0.05, 3}, {0.15, 5},
                                           {0.25, 5}, {0.25, 5}, {0.25, 5}};

// The printout's row: "%4s %4s  " before the command word, two blanks after each column.
constexpr int kNumberColumnsWidth = 11;
constexpr int kGap = 2;
constexpr int kLeastParameterWidth = 4;
constexpr char kEllipsis = '\x85';
// Lines too long for the page go on below, indented past the number columns.
constexpr int kContinuationIndent = kNumberColumnsWidth;

// A text longer than width keeps width - 1 characters and gets the ellipsis, so the result is
// exactly width long. For example, "ABCDEFG" at width 4 becomes "ABC" plus the ellipsis. At width
// 0 or less, only the ellipsis is left.
std::string shortened(const std::string& text, int width) {
    if (static_cast<int>(text.size()) <= width) return text;
    return text.substr(0, static_cast<std::size_t>(std::max(width - 1, 0))) + kEllipsis;
}

// The pieces of a printed line that fit the page, the later ones indented.
std::vector<std::string> pageLines(std::string line, int columns) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing blanks are gone, so a line of only blanks gives one empty piece. A continuation
    // piece holds columns - 11 characters after its 11-blank indent, so every piece is at most
    // columns wide. At 40 columns, a 98-character line gives 40 + 29 + 29 characters.
    std::vector<std::string> pieces;
    const std::size_t first = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t rest = static_cast<std::size_t>(std::max(columns - kContinuationIndent, 1));
    pieces.push_back(line.substr(0, first));
    for (std::size_t from = first; from < line.size(); from += rest)
        pieces.push_back(std::string(kContinuationIndent, ' ') + line.substr(from, rest));
    return pieces;
}

}  // namespace

std::vector<std::vector<std::string>> fitRowsToPage(std::vector<std::vector<std::string>> rows,
                                                    int columns) {
    // Columns 0 to 4 are trimmed and measured, and column 5 is only padded in by resize. Only the
    // widths of the command word and the two parameters count below.
    int widths[5] = {};
    for (auto& row : rows) {
        row.resize(kColumns);
        for (std::size_t c = 0; c < 5; ++c) {
            row[c] = std::string(trim(row[c]));
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
        }
    }
    // For example, at 80 columns with a widest command word of 8, room is 80 - 11 - 8 - 4 = 57.
    // Rows whose parameters fit within 57 together come back only trimmed.
    const int room = columns - kNumberColumnsWidth - widths[2] - 2 * kGap;
    if (widths[3] + widths[4] <= room) return rows;
    // A narrow column keeps its width and leaves the rest to the other.
    const int half = room / 2;
    // With room 57 and half 28: if the widest first parameter is 10, it keeps 10 and the second
    // gets 47. If both are at least 28, they get 28 and 29. A room too small for either still
    // leaves each at least 4 characters.
    int width3 = half;
    if (widths[3] < half)
        width3 = widths[3];
    else if (widths[4] < half)
        width3 = room - widths[4];
    width3 = std::max(width3, kLeastParameterWidth);
    const int width4 = std::max(room - width3, kLeastParameterWidth);
    for (auto& row : rows) {
        row[3] = shortened(row[3], width3);
        row[4] = shortened(row[4], width4);
    }
    return rows;
}

ProgramTableWindow::ProgramTableWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    grid_ = new QTableWidget(0, kColumns);
    grid_->setObjectName(QStringLiteral("programmtabelle"));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    // Codes are long and mostly blank: they are cut at the cell's edge, not shortened with "...".
    grid_->setTextElideMode(Qt::ElideNone);
    // One line of text a row, so that a screen shows many machine lines.
    const int rowHeight = grid_->fontMetrics().height() + 4;
    grid_->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The filter lets fitColumns run whenever the grid itself changes size, and the window's own
    // resize also covers its menu bar.
    grid_->installEventFilter(this);

    // The grid fills the window below the menu, one pixel in from the sides and two from the
    // bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 2);
    layout->setSpacing(0);
    layout->addWidget(grid_);
    buildMenu();
    layout->setMenuBar(menuBar_);

    printDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // The default size applies only when restoreWindowGeometry finds no stored geometry. Because
    // the window is not yet visible, neither call is written back by moveEvent or resizeEvent.
    resize(640, 400);
    restoreWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
    // This runs after buildMenu, because it sets the texts of the menu and actions that buildMenu
    // made.
    applyCaptions();
}

ProgramTableWindow::~ProgramTableWindow() = default;

void ProgramTableWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    menu_ = menuBar_->addMenu(QString());
    setUpAction_ = menu_->addAction(QString(), this, &ProgramTableWindow::setUpPrinter);
    printAction_ = menu_->addAction(QString(), this, &ProgramTableWindow::printFromMenu);
    closeAction_ = menu_->addAction(QString(), this, &QWidget::close);
}

void ProgramTableWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    setWindowTitle(toQt(lists.caption(270)));
    menu_->setTitle(toQt(lists.caption(276)));
    setUpAction_->setText(toQt(lists.caption(355)));
    printAction_->setText(toQt(lists.caption(277)));
    closeAction_->setText(toQt(lists.caption(278)));
}

void ProgramTableWindow::refill() {
    const ProgramTableView view(session_.translator(), session_.commands, session_.lists,
                                session_.codeDisplay());
    // Row 0 of the view is the column titles, so view row j goes to grid row j - 1.
    const int rows = view.rows() - 1;
    QStringList titles;
    for (const std::string& title : view.row(0)) titles.push_back(toQt(title));
    // Updates stay off while the items are set, so that the grid repaints once at the end rather
    // than for each cell.
    grid_->setUpdatesEnabled(false);
    grid_->clearContents();
    grid_->setRowCount(rows);
    grid_->setHorizontalHeaderLabels(titles);
    for (int j = 1; j <= rows; ++j) {
        const std::vector<std::string> cells = view.row(j);
        for (int c = 0; c < kColumns; ++c)
            grid_->setItem(j - 1, c,
                           new QTableWidgetItem(toQt(cells[static_cast<std::size_t>(c)])));
        // This is emitted once for each row, with j from 1 up to rows.
        emit progress(j, rows);
    }
    grid_->setUpdatesEnabled(true);
    fitColumns();
}

std::vector<std::string> ProgramTableWindow::rowTexts(int r) const {
    std::vector<std::string> cells;
    for (int c = 0; c < kColumns; ++c) {
        const QTableWidgetItem* item =
            r == 0 ? grid_->horizontalHeaderItem(c) : grid_->item(r - 1, c);
        // A cell with no item reads as an empty string, so each row has exactly six entries.
        cells.push_back(item ? fromQt(item->text()) : std::string());
    }
    return cells;
}

void ProgramTableWindow::fitColumns() {
    const int width = grid_->width();
    for (int c = 0; c < kColumns; ++c)
        grid_->setColumnWidth(
            c, std::max(1, static_cast<int>(width * kShares[c].part) - kShares[c].less));
}

bool ProgramTableWindow::print(QPrinter& printer) const {
    std::vector<std::vector<std::string>> rows;
    // The loop runs up to rowCount inclusive, because row 0 is the header. That makes rowCount + 1
    // rows in all.
    for (int r = 0; r <= grid_->rowCount(); ++r) rows.push_back(rowTexts(r));
    const std::string title =
        std::string(trim(session_.lists.caption(270))) + "  " + lastRunText(std::time(nullptr));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(courierNew(kPrintPoints));
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int advance = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    // The margins are counted in character advances of 'M'. For example, with an advance of 60
    // device pixels on a page 4800 wide, left is 240 and a line holds (4800 - 480) / 60 = 72
    // characters.
    const int left = advance * 4;
    const int columns = std::max(1, (printer.width() - 2 * left) / advance);
    const int top = lineHeight * 2;
    const int bottom = printer.height() - lineHeight * 2;
    int y = top;
    for (const std::string& line : programTablePrintout(fitRowsToPage(rows, columns), title)) {
        for (const std::string& piece : pageLines(line, columns)) {
            // A new page starts only if this page already has a line. That way a page too short
            // for even one line still prints one line and the loop always moves on.
            if (y + lineHeight > bottom && y > top) {
                printer.newPage();
                y = top;
            }
            painter.drawText(left, y + metrics.ascent(), toQt(piece));
            y += lineHeight;
        }
    }
    return true;
}

void ProgramTableWindow::setUpPrinter() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // justSetUp_ is true only when the dialog was accepted, so cancelling the set-up lets the next
    // print ask again.
    justSetUp_ = printDialog && printDialog(*printer_);
}

// Straight to the printer only right after its set-up; otherwise the print dialog asks.
void ProgramTableWindow::printFromMenu() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The flag is read and reset at once, so only the very next printout skips the dialog.
    const bool justSetUp = std::exchange(justSetUp_, false);
    if (justSetUp || (printDialog && printDialog(*printer_))) print(*printer_);
}

void ProgramTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The grid is rebuilt on every show, so it always reflects the latest translation.
    refill();
}

bool ProgramTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void ProgramTableWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // This is stored only while the window is visible, so the resize and restore in the
    // constructor are never written back.
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
}

void ProgramTableWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
}

}  // namespace lumor
