/*
 * Shows the subroutines of the session's last translation in a read-only grid of four columns and
 * opens a clicked name's file in the subroutine editor. The grid is filled by refresh from the
 * translator's subroutine list, which runs on every show; column widths are refitted on each show
 * and resize. Captions come by number from the session's language lists, and the window's geometry
 * is restored under window number 23 on construction and stored again on close.
 */
#include "app/unterprogrammfenster.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "app/unterprogrammeditor.h"
#include "sitzung/sitzung.h"
#include "translate/unterprogrammliste.h"

namespace lumor {

namespace {

constexpr int kWindowNumber = 23;
constexpr int kTitleCaption = 315;
// The four column headers use consecutive caption numbers, 316 to 319.
constexpr int kFirstColumnCaption = 316;  // "Name", "Parameter", "Zeilen", "Aufrufe"
// Shares of the grid's width, in percent, of "Name", "Parameter", "Zeilen" and "Aufrufe".
constexpr int kColumnShares[] = {23, 30, 35, 12};

}  // namespace

SubroutineListWindow::SubroutineListWindow(Session& session, SubroutineEditor& editor,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), editor_(editor) {
    setMinimumSize(150, 100);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    table_ = new QTableWidget(1, 4, this);
    table_->setObjectName(QStringLiteral("unterprogramme"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(table_);
    // Only a click in the name column opens a file; clicks in the other columns do nothing.
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 0) openRow(row);
    });
    resize(560, 180);
    restoreWindowGeometry(*this, session_.settings, kWindowNumber);
    applyCaptions();
}

void SubroutineListWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    setWindowTitle(toQt(lists.caption(kTitleCaption)));
    QStringList titles;
    for (int c = 0; c < 4; ++c) titles.push_back(toQt(lists.caption(kFirstColumnCaption + c)));
    table_->setHorizontalHeaderLabels(titles);
}

void SubroutineListWindow::refresh() {
    const std::vector<SubroutineRow> rows = subroutineRows(session_.translator().subroutines());
    table_->clearContents();
    // At least one row is kept, so an empty translation still shows one blank row, which openRow
    // ignores because it has no item.
    table_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SubroutineRow& r = rows[i];
        int c = 0;
        for (const std::string* cell : {&r.name, &r.parameters, &r.lines, &r.calls})
            table_->setItem(static_cast<int>(i), c++, new QTableWidgetItem(toQt(*cell)));
    }
}

void SubroutineListWindow::openRow(int row) {
    const QTableWidgetItem* item = table_->item(row, 0);
    // A row without a name cell, or with an empty one, opens nothing.
    if (!item || item->text().isEmpty()) return;
    // When openFile cannot read the file, the editor is neither shown nor raised.
    if (!editor_.openFile(subroutineFileOf(item->text(), session_))) return;
    editor_.show();
    editor_.raise();
    editor_.activateWindow();
}

// Each column its share of the grid's width, minus 2 pixels.
void SubroutineListWindow::fitColumns() {
    const int width = table_->viewport()->width();
    for (int c = 0; c < 4; ++c)
        table_->setColumnWidth(c, std::max(width * kColumnShares[c] / 100 - 2, 1));
}

void SubroutineListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

void SubroutineListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshing here means the list matches the latest translation each time the window appears.
    refresh();
    fitColumns();
}

void SubroutineListWindow::closeEvent(QCloseEvent* event) {
    storeWindowGeometry(*this, session_.settings, kWindowNumber);
    QWidget::closeEvent(event);
}

}  // namespace lumor
