#include "app/tabellenbereich.h"

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {

// One of the three tables. Row 0 of the translation's rows is the header; cells are made when the
// view asks for them, so a long program shows without building every text first.
class TranslationTableModel : public QAbstractTableModel {
  public:
    using Rows = std::function<int()>;
    using Row = std::function<std::vector<std::string>(int)>;

    TranslationTableModel(int columns, Rows rows, Row row, QObject* parent)
        : QAbstractTableModel(parent),
          columns_(columns),
          rows_(std::move(rows)),
          row_(std::move(row)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(rows_() - 1, 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return cell(index.row() + 1, index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Vertical) return section + 1;
        return cell(0, section);
    }
    void reset() {
        beginResetModel();
        cachedRow_ = -1;
        endResetModel();
    }

  private:
    // A view asks for the cells of one row one after the other: the row is made once.
    QString cell(int row, int column) const {
        if (row != cachedRow_) {
            cached_ = row_(row);
            cachedRow_ = row;
        }
        const auto c = static_cast<std::size_t>(column);
        return c < cached_.size() ? toQt(cached_[c]) : QString();
    }

    int columns_;
    Rows rows_;
    Row row_;
    mutable int cachedRow_ = -1;
    mutable std::vector<std::string> cached_;
};

namespace {

QTableView* newTable(TranslationTableModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    // Codes are never cut short: a table too narrow for them scrolls sideways.
    view->setTextElideMode(Qt::ElideNone);
    // Column widths follow the first rows only: every code of a table is equally long.
    view->horizontalHeader()->setResizeContentsPrecision(32);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

}  // namespace

TablesPane::TablesPane(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    machineModel_ = new TranslationTableModel(
        5, [this] { return data_ ? data_->machineRows() : 1; },
        [this](int r) { return data_ ? data_->machineRow(r) : std::vector<std::string>(); }, this);
    variableModel_ = new TranslationTableModel(
        2, [this] { return data_ ? data_->variableRows() : 1; },
        [this](int r) { return data_ ? data_->variableRow(r) : std::vector<std::string>(); }, this);
    labelModel_ = new TranslationTableModel(
        2, [this] { return data_ ? data_->labelRows() : 1; },
        [this](int r) { return data_ ? data_->labelRow(r) : std::vector<std::string>(); }, this);
    machine_ = newTable(machineModel_, this);
    variables_ = newTable(variableModel_, this);
    labels_ = newTable(labelModel_, this);
    // Label names and line numbers are short: the last column fills the table's width.
    labels_->horizontalHeader()->setStretchLastSection(true);
    machine_->setObjectName(QStringLiteral("matrizentabelle"));
    variables_->setObjectName(QStringLiteral("variablentabelle"));
    labels_->setObjectName(QStringLiteral("sprungmarkentabelle"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QTableView* view : {machine_, variables_, labels_}) layout->addWidget(view, 1);
    applySettings();
    refresh();
}

TablesPane::~TablesPane() = default;

void TablesPane::refresh() {
    data_.emplace(session_.translator(), session_.lists, session_.codeDisplay());
    for (TranslationTableModel* model : {machineModel_, variableModel_, labelModel_})
        model->reset();
    for (QTableView* view : {machine_, variables_, labels_}) view->resizeColumnsToContents();
}

void TablesPane::applySettings() {
    const Settings& s = session_.settings;
    machine_->setVisible(s.showMatrixTable);
    variables_->setVisible(s.showVariableTable);
    labels_->setVisible(s.showLabelTable);
}

bool TablesPane::selectMachineRow(const QString& text) {
    return session_.settings.showMatrixTable && selectRow(*machine_, 0, text);
}

bool TablesPane::selectVariableRow(const QString& text) {
    return session_.settings.showVariableTable && selectRow(*variables_, 1, text);
}

bool TablesPane::selectRow(QTableView& table, int column, const QString& text) {
    const QAbstractItemModel& model = *table.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString cell = model.data(model.index(row, column)).toString();
        const qsizetype at = cell.indexOf(text);
        if (at < 0) continue;
        // The first row that contains the text decides; it is chosen when the text begins it.
        if (at != 0 || text.isEmpty()) return false;
        table.selectRow(row);
        table.scrollTo(model.index(row, column));
        table.setFocus();
        return true;
    }
    return false;
}

}  // namespace lumor
