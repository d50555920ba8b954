// The output protocol window (" Ausgabeprotokoll"): the protocol of the last run, a filter,
// saving, printing, and a double click that finds the command's line in the program.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>

class QListWidget;
class QLineEdit;
class QLabel;
class QPrinter;

namespace lumor {

class Session;

class ProtocolWindow : public QWidget {
    Q_OBJECT
public:
    ProtocolWindow(Session& session, QWidget* parent = nullptr);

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

signals:
    // A double click on a command line: the program line whose command line number this is.
    void commandLineRequested(int commandLineNumber);

private:
    Session& session_;
    QListWidget* list_ = nullptr;
    QListWidget* filtered_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QStringList lines_;
};

}  // namespace lumor
