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

#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"
#include "translate/programmtabellenansicht.h"

namespace lumor {

namespace {

constexpr int kProgramTableWindowNumber = 24;
constexpr int kColumns = 6;
constexpr qreal kPrintPoints = 9;

// Column widths as parts of the grid's width: two narrow number columns, the command word, and
// three wide ones for the parameters and the comment.
struct ColumnShare {
    double part;
    int less;
};
constexpr ColumnShare kShares[kColumns] = {{0.05, 3}, {0.05, 3}, {0.15, 5},
                                           {0.25, 5}, {0.25, 5}, {0.25, 5}};

}  // namespace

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
    grid_->installEventFilter(this);

    // The grid fills the window below the menu, one pixel in from the sides and two from the
    // bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 2);
    layout->setSpacing(0);
    layout->addWidget(grid_);
    buildMenu();
    layout->setMenuBar(menuBar_);

    choosePrinter = [this](QWidget& parent) { return dialogPrinter(parent); };
    resize(640, 400);
    restoreWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
    applyCaptions();
}

ProgramTableWindow::~ProgramTableWindow() = default;

void ProgramTableWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    menu_ = menuBar_->addMenu(QString());
    printAction_ = menu_->addAction(QString(), this, &ProgramTableWindow::printFromMenu);
    closeAction_ = menu_->addAction(QString(), this, &QWidget::close);
}

void ProgramTableWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    setWindowTitle(toQt(lists.caption(270)));
    menu_->setTitle(toQt(lists.caption(276)));
    printAction_->setText(toQt(lists.caption(277)));
    closeAction_->setText(toQt(lists.caption(278)));
}

void ProgramTableWindow::refill() {
    const ProgramTableView view(session_.translator(), session_.commands, session_.lists,
                                session_.codeDisplay());
    const int rows = view.rows() - 1;
    QStringList titles;
    for (const std::string& title : view.row(0)) titles.push_back(toQt(title));
    grid_->setUpdatesEnabled(false);
    grid_->clearContents();
    grid_->setRowCount(rows);
    grid_->setHorizontalHeaderLabels(titles);
    for (int j = 1; j <= rows; ++j) {
        const std::vector<std::string> cells = view.row(j);
        for (int c = 0; c < kColumns; ++c)
            grid_->setItem(j - 1, c,
                           new QTableWidgetItem(toQt(cells[static_cast<std::size_t>(c)])));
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
    for (int r = 0; r <= grid_->rowCount(); ++r) rows.push_back(rowTexts(r));
    const std::string title =
        std::string(trim(session_.lists.caption(270))) + "  " + lastRunText(std::time(nullptr));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(courierNew(kPrintPoints));
    const int lineHeight = std::max(1, painter.fontMetrics().lineSpacing());
    const int left = painter.fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4;
    const int top = lineHeight * 2;
    const int bottom = printer.height() - lineHeight * 2;
    int y = top;
    for (const std::string& line : programTablePrintout(rows, title)) {
        if (y + lineHeight > bottom && y > top) {
            printer.newPage();
            y = top;
        }
        painter.drawText(left, y + painter.fontMetrics().ascent(), toQt(line));
        y += lineHeight;
    }
    return true;
}

QPrinter* ProgramTableWindow::dialogPrinter(QWidget& parent) {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), &parent);
    return dialog.exec() == QDialog::Accepted ? printer_.get() : nullptr;
}

void ProgramTableWindow::printFromMenu() {
    if (QPrinter* printer = choosePrinter ? choosePrinter(*this) : nullptr) print(*printer);
}

void ProgramTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refill();
}

bool ProgramTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void ProgramTableWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
}

void ProgramTableWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProgramTableWindowNumber);
}

}  // namespace lumor
