// The program table window (" Programmtabelle"): the last translation's machine lines decoded
// into line numbers, command words, names and codes, refilled every time it is shown, and
// printed in columns that fit the page.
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

// The printout's rows made to fit a page of the given width in characters: the row format puts
// 15 characters of number columns and gaps before the command word and the two parameters, so
// when those columns are wider than what is left, the two parameter columns share the rest
// (a column narrower than its share keeps its width) and a longer parameter is cut and ends in
// an ellipsis, the mark that something was left out. Cells come back trimmed; the comment column
// is left as it is.
std::vector<std::vector<std::string>> fitRowsToPage(std::vector<std::vector<std::string>> rows,
                                                    int columns);

class ProgramTableWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ProgramTableWindow(Session& session, QWidget* parent = nullptr);
    ~ProgramTableWindow() override;

    // Fills the grid from the session's last translation; showing the window does it too.
    void refill();
    // Prints the grid's rows with a title line of the date and time, every line within the
    // page's width. False when the printer could not be started.
    bool print(QPrinter& printer) const;
    void applyCaptions();

    // The print dialog on the window's printer; true when the printer is to be used. "Drucker
    // einrichten..." shows it, and so does "Drucken" unless the set-up was just made, so that a
    // printout never silently overwrites the file of an earlier one. Tests replace it to print
    // into a file without a dialog.
    std::function<bool(QPrinter& printer)> printDialog;

    QTableWidget& grid() const { return *grid_; }
    QMenu& tableMenu() const { return *menu_; }
    QAction& setUpAction() const { return *setUpAction_; }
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
    void setUpPrinter();
    void printFromMenu();

    Session& session_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* setUpAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool justSetUp_ = false;  // "Drucker einrichten..." chose the printer for the next printout
};

}  // namespace lumor
