// The program table window (" Programmtabelle"): the last translation's machine lines decoded
// into line numbers, command words, names and codes, refilled every time it is shown, and
// printed in columns.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;
class QTableWidget;

namespace lumor {

class Session;

class ProgramTableWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ProgramTableWindow(Session& session, QWidget* parent = nullptr);
    ~ProgramTableWindow() override;

    // Fills the grid from the session's last translation; showing the window does it too.
    void refill();
    // Prints the grid's rows with a title line of the date and time. False when the printer
    // could not be started.
    bool print(QPrinter& printer) const;
    void applyCaptions();

    // "Drucken" asks this for the printer; the default shows the print dialog on the window's
    // own printer. Tests replace it to print into a file without a dialog.
    std::function<QPrinter*(QWidget& parent)> choosePrinter;

    QTableWidget& grid() const { return *grid_; }
    QMenu& tableMenu() const { return *menu_; }
    QAction& printAction() const { return *printAction_; }
    QAction& closeAction() const { return *closeAction_; }
    // The cells of grid row r (0 is the column titles), as Windows-1252 texts.
    std::vector<std::string> rowTexts(int r) const;

  signals:
    // While the grid fills: row value of maximum rows done (the main window's progress bar).
    void progress(int value, int maximum);

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void fitColumns();
    void printFromMenu();
    QPrinter* dialogPrinter(QWidget& parent);

    Session& session_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace lumor
