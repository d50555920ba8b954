// The subroutine list (" Unterprogramme"): one row per subroutine of the last translation with
// its name, parameters, machine lines and calls. Clicking a name opens its file in the
// subroutine editor.
#pragma once

#include <QWidget>

class QTableWidget;

namespace lumor {

class Session;
class SubroutineEditor;

class SubroutineListWindow : public QWidget {
    Q_OBJECT
  public:
    SubroutineListWindow(Session& session, SubroutineEditor& editor, QWidget* parent = nullptr);

    // Fills the grid from the session's last translation.
    void refresh();
    void applyCaptions();
    // Opens the file of the subroutine in the given row (0-based) in the editor and shows it.
    void openRow(int row);

    QTableWidget& table() const { return *table_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void fitColumns();

    Session& session_;
    SubroutineEditor& editor_;
    QTableWidget* table_ = nullptr;
};

}  // namespace lumor
