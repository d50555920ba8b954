// Printing the program text and the protocol; printing to a PDF file always works.
#pragma once

#include <QFont>
#include <QStringList>

class QPrinter;

namespace lumor {

class Session;

// "Courier New" in the given size, or the system's fixed-pitch font where that is missing.
QFont courierNew(qreal points);

// The program text in "Courier New" with what the five print settings ask for: program line
// numbers, command line numbers, the matrix table, the variable directory and the label
// directory. The tables and the command line numbers come from the session's last translation,
// so translate the editor's lines first. False when the printer could not be started.
bool printProgram(QPrinter& printer, Session& session, const QStringList& editorLines,
                  const QString& programName);

// The protocol in "Courier New" 9 point: a bold heading of the program's file name, the date and
// the time, then the lines, with new pages as the page height demands. False when the printer
// could not be started.
bool printProtocol(QPrinter& printer, const QStringList& lines, const QString& programName);

}  // namespace lumor
