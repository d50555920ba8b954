/*
 * Collects the protocol lines of a run in lines_ and shows them in one of two lists. The first is
 * the full list. The second is shown while a filter text is set and holds only the matching lines,
 * with their count beside the filter field. Both lists get their display items from protocolItem,
 * while saving and printing read lines_ directly and so keep the exact text. A double click takes
 * a command line number out of the clicked line and emits it. Printer set-up and printing share
 * one printer made on first use, and the window's geometry goes to the session settings on each
 * move or resize while visible.
 */
#include "app/protokollfenster.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "core/textdatei.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

constexpr int kBottomRowHeight = 17;
constexpr int kFilterLabelWidth = 50;
constexpr int kCountWidth = 33;
constexpr int kFilterCaption = 320;
constexpr int kClearCaption = 321;

// A protocol line as the window shows it: a text output stands right-aligned in its vector, so a
// run of leading blanks becomes one blank; the full line is the item's tooltip. Saving and
// printing use the exact lines.
QListWidgetItem* protocolItem(const QString& line) {
    // For example, "     42" is shown as " 42", and the full line goes into the tooltip and
    // UserRole. A line with no leading blank or one leading blank is shown unchanged and gets no
    // tooltip.
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == QLatin1Char(' ')) ++blanks;
    if (blanks <= 1) return new QListWidgetItem(line);
    auto* item = new QListWidgetItem(QLatin1Char(' ') + line.mid(blanks));
    item->setToolTip(line);
    item->setData(Qt::UserRole, line);
    return item;
}

QListWidget* protocolList(const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideNone);
    // Long protocols are laid out a batch at a time, so that the window stays responsive.
    list->setLayoutMode(QListView::Batched);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    list->setFont(font);
    return list;
}

// The operating system's spelling of a path chosen in a file dialog.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

ProtocolWindow::ProtocolWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    list_ = protocolList("protokoll");
    filtered_ = protocolList("gefiltert");
    filtered_->hide();
    filterLabel_ = new QLabel;
    filterLabel_->setFixedHeight(kBottomRowHeight);
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setFixedHeight(kBottomRowHeight);
    filter_->setTextMargins(0, 0, 0, 0);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("anzahl"));
    count_->setFixedSize(kCountWidth, kBottomRowHeight);
    count_->setFrameShape(QFrame::Panel);
    count_->setFrameShadow(QFrame::Sunken);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = font();
    small.setPointSize(8);
    for (QWidget* w : {static_cast<QWidget*>(filterLabel_), static_cast<QWidget*>(filter_),
                       static_cast<QWidget*>(count_)})
        w->setFont(small);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both lists take the same stretch, but rebuildFiltered keeps exactly one of them visible, so
    // the visible list fills the space.
    column->addWidget(list_, 1);
    column->addWidget(filtered_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(filterLabel_);
    bottom->addWidget(filter_, 1);
    bottom->addWidget(count_);
    column->addLayout(bottom);
    buildMenu();
    column->setMenuBar(menuBar_);

    connect(filter_, &QLineEdit::textChanged, this, &ProtocolWindow::setFilter);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ProtocolWindow::lineDoubleClicked);
    connect(filtered_, &QListWidget::itemDoubleClicked, this, &ProtocolWindow::lineDoubleClicked);

    setMinimumSize(200, 200);
    resize(420, 320);
    restoreWindowGeometry(*this, session_.settings, kProtocolWindowNumber);
    applyCaptions();
}

ProtocolWindow::~ProtocolWindow() = default;

void ProtocolWindow::buildMenu() {
    menuBar_ = new QMenuBar(this);
    menu_ = menuBar_->addMenu(QString());
    saveAction_ = menu_->addAction(QString(), this, &ProtocolWindow::chooseFileAndSave);
    clearAction_ = menu_->addAction(QString(), this, [this] {
        // clear() empties the lines first. Clearing the field then emits textChanged, and
        // setFilter("") switches back to the full list.
        clear();
        filter_->clear();
    });
    setUpAction_ = menu_->addAction(QString(), this, &ProtocolWindow::setUpPrinter);
    printAction_ = menu_->addAction(QString(), this, &ProtocolWindow::choosePrinterAndPrint);
    menu_->addSeparator();
    closeAction_ = menu_->addAction(QString(), this, &QWidget::close);
}

void ProtocolWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    setWindowTitle(toQt(lists.caption(100)));
    menu_->setTitle(toQt(lists.caption(101)));
    saveAction_->setText(toQt(lists.caption(102)));
    printAction_->setText(toQt(lists.caption(103)));
    closeAction_->setText(toQt(lists.caption(104)));
    clearAction_->setText(toQt(lists.caption(kClearCaption)));
    // The printer set-up is the main window's entry of the same name.
    setUpAction_->setText(toQt(lists.caption(7)));
    filterLabel_->setText(toQt(lists.caption(kFilterCaption)));
    // The label is 50 pixels wide unless its caption needs more.
    filterLabel_->setFixedWidth(
        std::max(kFilterLabelWidth,
                 filterLabel_->fontMetrics().horizontalAdvance(filterLabel_->text()) + 4));
}

void ProtocolWindow::clear() {
    lines_.clear();
    list_->clear();
    rebuildFiltered();
}

void ProtocolWindow::appendLine(const std::string& windows1252Line) {
    const QString line = toQt(windows1252Line);
    // The line always goes to lines_ and the full list. It goes to the filtered list only while a
    // filter is set and the line matches, and then the count is refreshed as well.
    lines_.push_back(line);
    list_->addItem(protocolItem(line));
    if (!filterText_.isEmpty() && matchesFilter(line)) {
        filtered_->addItem(protocolItem(line));
        count_->setText(QString::number(filtered_->count()));
    }
    // Only the list being shown is scrolled, and only while the window is visible.
    if (isVisible()) (filterText_.isEmpty() ? list_ : filtered_)->scrollToBottom();
}

QStringList ProtocolWindow::lines() const {
    return lines_;
}

bool ProtocolWindow::matchesFilter(const QString& line) const {
    // The match is case-sensitive. Callers check for an empty filter first, because an empty text
    // is contained in every line.
    return line.contains(filterText_, Qt::CaseSensitive);
}

void ProtocolWindow::setFilter(const QString& text) {
    // Setting the field here emits textChanged, which calls this method again with the same text,
    // and that inner call does the filtering. When control comes back, the check below returns,
    // because filterText_ already matches.
    if (filter_->text() != text) filter_->setText(text);  // comes back here through textChanged
    const QString trimmed = text.trimmed();
    // Text made only of blanks counts as no filter. Changing only the surrounding blanks does not
    // rebuild the filtered list.
    if (trimmed == filterText_) return;
    filterText_ = trimmed;
    rebuildFiltered();
}

void ProtocolWindow::rebuildFiltered() {
    filtered_->clear();
    const bool filtering = !filterText_.isEmpty();
    if (filtering) {
        // Every stored line is rescanned, so the filtered list is always built from lines_ in
        // full.
        for (const QString& line : lines_)
            if (matchesFilter(line)) filtered_->addItem(protocolItem(line));
    }
    // The count field stays blank while no filter is set.
    count_->setText(filtering ? QString::number(filtered_->count()) : QString());
    filtered_->setVisible(filtering);
    list_->setVisible(!filtering);
}

int ProtocolWindow::filteredCount() const {
    return filterText_.isEmpty() ? -1 : filtered_->count();
}

int ProtocolWindow::commandLineNumberOf(const QString& line) const {
    const QString marker =
        QStringLiteral("[") + toQt(session_.lists.message(10)) + QStringLiteral(": ");
    // Only the first occurrence of the marker counts. For example, in "x [M: 12 ] y", where M is
    // message 10, the text between the marker and the next "]" is " 12 ", which trims to 12. A
    // missing "]" or text that is not a number gives -1.
    const qsizetype start = line.indexOf(marker);
    if (start < 0) return -1;
    const qsizetype from = start + marker.size();
    const qsizetype end = line.indexOf(QLatin1Char(']'), from);
    if (end < 0) return -1;
    bool ok = false;
    const int number = line.mid(from, end - from).trimmed().toInt(&ok);
    return ok ? number : -1;
}

void ProtocolWindow::lineDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    // The number is taken from the displayed text. Only leading blanks differ from the stored
    // line, so the marker is still found. Negative results are never emitted.
    const int number = commandLineNumberOf(item->text());
    if (number >= 0) emit commandLineRequested(number);
}

bool ProtocolWindow::saveAs(QString path) {
    // ".txt" is added only when it appears nowhere in the path, in any case. So "protokoll"
    // becomes "protokoll.txt", while "a.TXT" and "a.txt.bak" stay as they are.
    if (!path.contains(QStringLiteral(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
    // A name that differs only in case from an existing file names that file too.
    std::error_code ec;
    // The error_code form does not throw. When the check itself fails, exists returns false and
    // writing goes ahead.
    if (std::filesystem::exists(resolvePath(localPath(path)), ec)) {
        showErrorWindow(this, session_.lists,
                        toQt(session_.lists.message(5)) + QLatin1Char(' ') + path);
        return false;
    }
    std::string bytes;
    // Each line ends with '\n', including the last one, and is converted back with fromQt.
    for (const QString& line : lines_) bytes += fromQt(line) + '\n';
    return writeFileAtomically(localPath(path), bytes);
}

void ProtocolWindow::chooseFileAndSave() {
    QFileDialog dialog(this, toQt(session_.lists.message(30)),
                       QFile::decodeName(QByteArray::fromStdString(session_.programFolder())),
                       toQt(session_.lists.message(31)) + QStringLiteral(" (*.txt *.TXT)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Existing files are refused by saveAs, with the error window instead of a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    saveAs(dialog.selectedFiles().first());
}

QPrinter& ProtocolWindow::printer() {
    // One printer serves page set-up and printing, so choices made in the page set-up carry over
    // to the next printout.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void ProtocolWindow::setUpPrinter() {
    QPageSetupDialog dialog(&printer(), this);
    // The dialog's result is not checked. Whatever it leaves on the printer is kept for later
    // printouts.
    dialog.exec();
}

void ProtocolWindow::choosePrinterAndPrint() {
    QPrintDialog dialog(&printer(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The program name passed on is the session's program file.
    print(printer(), toQt(session_.programFile()));
}

void ProtocolWindow::print(QPrinter& printer, const QString& programName) const {
    printProtocol(printer, lines_, programName);
}

void ProtocolWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProtocolWindowNumber);
}

void ProtocolWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kProtocolWindowNumber);
}

}  // namespace lumor
