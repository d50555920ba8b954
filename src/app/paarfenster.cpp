/*
 * Builds the question-answer window and keeps the pairs in rows_, which it mirrors into the
 * two-column grid and the two edits above it. The constructor builds the widgets and menus and
 * connects the edits, the grid and the name panel. Each non-spontaneous show calls readPairs,
 * which loads the pair file for the session's matrix size and refills the grid. Edits and menu
 * actions change rows_ first, then redraw through showRow or fillTable and raise the changed flag.
 * save writes rows_ back, saveAs exports to a new file, and closing stores the geometry and offers
 * to save.
 */
#include "app/paarfenster.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dateinamenfeld.h"
#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "app/romfenster.h"
#include "core/textdatei.h"
#include "sitzung/sitzung.h"

namespace lumor {

PairWindow::PairWindow(Session& session, RomWindow& rom, QWidget* parent)
    : QMainWindow(parent), session_(session), rom_(rom) {
    setObjectName(QStringLiteral("paarfenster"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* edits = new QHBoxLayout;
    question_ = new QLineEdit(central);
    question_->setObjectName(QStringLiteral("frage"));
    answer_ = new QLineEdit(central);
    answer_->setObjectName(QStringLiteral("antwort"));
    edits->addWidget(question_);
    edits->addWidget(answer_);
    column->addLayout(edits);
    table_ = new QTableWidget(0, 2, central);
    table_->setObjectName(QStringLiteral("paare"));
    table_->setFont(courierNew(9));
    // Cells cannot be edited in place; text reaches rows_ only through the two edits, which write
    // into the current row and redraw it.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header's minimum is lowered to the locked height so that a locked row can be drawn 10
    // pixels high.
    table_->verticalHeader()->setMinimumSectionSize(kLockedRowHeight);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(table_, 1);
    auto* bottom = new QHBoxLayout;
    changedPanel_ = addChangedPanel(*bottom, central);
    namePanel_ = new FileNamePanel(central);
    namePanel_->setObjectName(QStringLiteral("dateiname"));
    namePanel_->setForm(session_.settings.pairsNameDisplay);
    bottom->addWidget(namePanel_, 1);
    column->addLayout(bottom);
    setCentralWidget(central);
    buildMenus();
    applyCaptions();
    showChangedFlag(*changedPanel_, false);
    dialogs = defaultEditorDialogs(this, session_);

    connect(question_, &QLineEdit::textEdited, this, [this](const QString& t) { edited(true, t); });
    connect(answer_, &QLineEdit::textEdited, this, [this](const QString& t) { edited(false, t); });
    // Pressing a cell makes its row current and focuses the matching edit: column 0 goes to the
    // question, column 1 to the answer.
    connect(table_, &QTableWidget::cellPressed, this, [this](int row, int column) {
        selectRow(row);
        (column == 0 ? question_ : answer_)->setFocus();
    });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // rowAt gives -1 below the last row, so no menu appears there; otherwise the row is made
        // current first, so that "sperren" and "freigeben" act on the row under the mouse.
        const int row = table_->rowAt(at.y());
        if (row < 0) return;
        selectRow(row);
        popup_->popup(table_->viewport()->mapToGlobal(at));
    });
    connect(namePanel_, &FileNamePanel::formChanged, this,
            [this](NameDisplay form) { session_.settings.pairsNameDisplay = form; });
    // Shows the single empty pair rows_ starts with until the first show reads the file.
    fillTable();
    resize(520, 400);
    // The default size is set first, so any stored geometry applied here takes precedence over it.
    restoreWindowGeometry(*this, session_.settings, kWindowNumber);
}

PairWindow::~PairWindow() = default;

void PairWindow::buildMenus() {
    // The numbers are caption indices into the session's lists; captions_ keeps them so that
    // applyCaptions can label the entries again after a language change.
    auto add = [this](QMenu* menu, const char* name, int caption, auto slot) {
        return captions_.entry(menu, name, caption, this, slot);
    };
    QMenu* data = captions_.menu(menuBar(), 151);
    add(data, "neu", 152, [this] { addRow(); });
    add(data, "loeschen", 153, [this] { deleteRow(); });
    add(data, "allesloeschen", 154, [this] { deleteAll(); });
    data->addSeparator();
    add(data, "speichern", 155, [this] { save(); });
    add(data, "sichernals", 156, [this] { saveAs(); });
    data->addSeparator();
    add(data, "schliessen", 157, [this] { close(); });
    QMenu* enter = captions_.menu(menuBar(), 158);
    add(enter, "insrom", 159, [this] { enterIntoRom(); });
    // The pop-up menu is not in the menu bar; the table's context-menu handler opens it.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("paarmenue"));
    add(popup_, "freigeben", 160, [this] { setLocked(false); });
    add(popup_, "sperren", 161, [this] { setLocked(true); });
}

void PairWindow::applyCaptions() {
    setWindowTitle(toQt(session_.lists.caption(150)));
    captions_.apply(session_.lists);
    // The header labels come from the lists too, so they are set again on each re-captioning.
    table_->setHorizontalHeaderLabels(
        {toQt(session_.lists.caption(162)), toQt(session_.lists.caption(163))});
}

std::string PairWindow::pairFile() const {
    // The path depends on the matrix size, so each size has its own pair file; for size 8 the name
    // panel shows "rom/_rom.paare8".
    return pairFilePath(session_.programFolder(), session_.params.matrixSize);
}

void PairWindow::setChanged(bool on) {
    changed_ = on;
    showChangedFlag(*changedPanel_, on);
}

void PairWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as restoring from the taskbar, keep the rows; any other show reloads
    // the file and drops unsaved changes.
    if (!event->spontaneous()) readPairs();
}

void PairWindow::readPairs() {
    const std::string file = pairFile();
    namePanel_->setName(toQt(session_.programFolder()),
                        toQt("rom/_rom.paare" + std::to_string(session_.params.matrixSize)));
    std::optional<TextFile> text = readTextFile(file);
    // When readTextFile gives nothing, an empty pair file is written; a failed write is reported,
    // and the window continues with an empty text either way.
    if (!text) {
        // A missing pair file is made, empty.
        if (!writeFileAtomically(file, pairFileBytes({})))
            dialogs.showError(toQt(file) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
        text = TextFile{};
    }
    PairFileResult read = readPairFile(text->bytes);
    // On any status other than Ok, rows_ keeps its previous contents, but the grid is still
    // refilled and the changed flag cleared.
    if (read.status == PairFileStatus::Ok)
        rows_ = std::move(read.rows);
    else
        dialogs.showError(toQt("+++ Datei unvollst\xE4ndig: " + file));
    current_ = 0;
    fillTable();
    setChanged(false);
}

void PairWindow::showRow(int row) {
    // row must index rows_; grid items are created on first use and reused afterwards.
    const PairRow& pair = rows_[static_cast<std::size_t>(row)];
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* item = table_->item(row, column);
        if (!item) table_->setItem(row, column, item = new QTableWidgetItem);
        item->setText(toQt(column == 0 ? pair.question : pair.answer));
    }
    // The row height carries the lock state: 10 pixels when locked, 18 when open.
    table_->setRowHeight(row, pair.locked ? kLockedRowHeight : kOpenRowHeight);
}

void PairWindow::fillTable() {
    // filling_ is raised while the grid is rebuilt, so that edited() ignores any text change
    // during it.
    filling_ = true;
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) showRow(r);
    filling_ = false;
    // Clamps the current row after the table shrank, e.g. current_ 5 with 3 rows selects row 2; an
    // empty table gives -1, which selectRow ignores.
    selectRow(std::min(current_, static_cast<int>(rows_.size()) - 1));
}

void PairWindow::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    current_ = row;
    // Keeps the current column, falling back to column 0 when none is set.
    table_->setCurrentCell(row, table_->currentColumn() < 0 ? 0 : table_->currentColumn());
    question_->setText(toQt(rows_[static_cast<std::size_t>(row)].question));
    answer_->setText(toQt(rows_[static_cast<std::size_t>(row)].answer));
}

void PairWindow::edited(bool question, const QString& text) {
    if (filling_) return;
    PairRow& row = rows_[static_cast<std::size_t>(current_)];
    (question ? row.question : row.answer) = fromQt(text);
    showRow(current_);
    setChanged(true);
}

void PairWindow::addRow() {
    rows_.push_back(PairRow{});
    current_ = static_cast<int>(rows_.size()) - 1;
    fillTable();
    setChanged(true);
}

void PairWindow::deleteRow() {
    // Removes the current row; deleting the last one leaves a single empty pair, so the table is
    // never empty. With 3 rows and current_ 2, two rows remain and row 1 becomes current.
    rows_.erase(rows_.begin() + current_);
    if (rows_.empty()) rows_.push_back(PairRow{});
    current_ = std::min(current_, static_cast<int>(rows_.size()) - 1);
    fillTable();
    setChanged(true);
}

void PairWindow::deleteAll() {
    // Leaves one empty pair, not zero rows.
    rows_.assign(1, PairRow{});
    current_ = 0;
    fillTable();
    setChanged(true);
}

void PairWindow::setLocked(bool on) {
    PairRow& row = rows_[static_cast<std::size_t>(current_)];
    // Setting the state a row already has changes nothing and does not raise the changed flag.
    if (row.locked == on) return;
    row.locked = on;
    showRow(current_);
    setChanged(true);
}

bool PairWindow::save() {
    const std::string file = pairFile();
    // On a failed write the changed flag stays set and false is returned.
    if (!writeFileAtomically(file, pairFileBytes(rows_))) {
        dialogs.showError(toQt(file) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
        return false;
    }
    setChanged(false);
    return true;
}

// Exporting leaves the changed flag alone, since the pair file itself is not written.
void PairWindow::saveAs() {
    const int n = session_.params.matrixSize;
    const QString folder = toQt(session_.programFolder() + "rom");
    const QString chosen = dialogs.saveFile(toQt(session_.lists.caption(156)), folder,
                                            QStringLiteral("(*.paare%1)").arg(n));
    // An empty name from the dialog ends here without writing.
    if (chosen.isEmpty()) return;
    // A bare name belongs in the folder "rom".
    QString path = chosen.contains(QLatin1Char('/')) ? chosen : folder + QLatin1Char('/') + chosen;
    // The existence check runs on the name exportedPairFileName derives from the path; an existing
    // file draws message 5 instead of being written.
    const std::string name = exportedPairFileName(fromQt(path), n);
    if (std::filesystem::exists(resolvePath(name))) {
        dialogs.showError(toQt(name) + QLatin1Char(' ') + toQt(session_.lists.message(5)));
        return;
    }
    if (!writeFileAtomically(name, exportedPairFileBytes(rows_, n)))
        dialogs.showError(toQt(name) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
}

void PairWindow::enterIntoRom() {
    // rows_ is handed over as it is, lock flags included.
    rom_.enterPairs(rows_);
}

void PairWindow::askToSaveIfModified() {
    if (!changed_) return;
    // "Nein" clears the flag so that no later prompt repeats; a failed save leaves it set.
    if (dialogs.askSave(toQt(session_.lists.message(3))))
        save();
    else
        setChanged(false);
}

void PairWindow::closeEvent(QCloseEvent* event) {
    storeWindowGeometry(*this, session_.settings, kWindowNumber);
    askToSaveIfModified();
    // The close always goes ahead, even after a failed save.
    event->accept();
}

}  // namespace lumor
