// The output protocol window (" Ausgabeprotokoll"): the protocol of the last run, a filter,
// saving, printing, and a double click that finds the command's line in the program.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

class QListWidget;
class QLineEdit;
class QLabel;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QAction;
class QPrinter;

namespace lumor {

class Session;

class ProtocolWindow : public QWidget {
    Q_OBJECT
  public:
    ProtocolWindow(Session& session, QWidget* parent = nullptr);
    ~ProtocolWindow() override;

    void clear();
    void appendLine(const std::string& windows1252Line);
    QStringList lines() const;
    // The filter text (trimmed); empty shows the whole protocol.
    void setFilter(const QString& text);
    int filteredCount() const;  // lines the filter shows, -1 when no filter is set
    // "Sichern als..." to a chosen path: ".txt" added when missing; an existing file is never
    // overwritten (message 5 in the error window). True when written.
    bool saveAs(QString path);
    void print(QPrinter& printer, const QString& programName) const;
    void applyCaptions();
    // The number between "[" + message 10 + ": " and the following "]", -1 when there is none.
    int commandLineNumberOf(const QString& line) const;

  signals:
    // A double click on a command line: the program line whose command line number this is.
    void commandLineRequested(int commandLineNumber);

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenu();
    void chooseFileAndSave();      // "Sichern als..."
    void setUpPrinter();           // "Drucker einrichten..."
    void choosePrinterAndPrint();  // "Drucken..."
    void rebuildFiltered();
    bool matchesFilter(const QString& line) const;
    void lineDoubleClicked(QListWidgetItem* item);
    QPrinter& printer();

    Session& session_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QAction* setUpAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QLabel* filterLabel_ = nullptr;
    QString filterText_;
    std::unique_ptr<QPrinter> printer_;
    QListWidget* list_ = nullptr;
    QListWidget* filtered_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QStringList lines_;
};

}  // namespace lumor
