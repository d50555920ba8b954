// The right pane of the main window: what the last translation produced, in three tables (the
// machine lines with their five codes, the variables with their codes, the labels with their
// machine lines). Each table is shown by its setting; the visible ones share the pane's height.
#pragma once

#include <QWidget>
#include <optional>

#include "translate/tabellendaten.h"

class QTableView;

namespace lumor {

class Session;
class TranslationTableModel;

class TablesPane : public QWidget {
    Q_OBJECT
  public:
    explicit TablesPane(Session& session, QWidget* parent = nullptr);
    ~TablesPane() override;

    // Shows the session's last translation; call after every translation and after a change of
    // language or of the display settings.
    void refresh();
    // Shows or hides each table by its setting.
    void applySettings();

    // The first row whose first column (machine table) or second column (variable table) begins
    // with the text is selected and the table takes the focus. False when no row does.
    bool selectMachineRow(const QString& text);
    bool selectVariableRow(const QString& text);

    QTableView* machineTable() const { return machine_; }
    QTableView* variableTable() const { return variables_; }
    QTableView* labelTable() const { return labels_; }

  private:
    bool selectRow(QTableView& table, int column, const QString& text);

    Session& session_;
    std::optional<TranslationTables> data_;
    TranslationTableModel* machineModel_ = nullptr;
    TranslationTableModel* variableModel_ = nullptr;
    TranslationTableModel* labelModel_ = nullptr;
    QTableView* machine_ = nullptr;
    QTableView* variables_ = nullptr;
    QTableView* labels_ = nullptr;
};

}  // namespace lumor
