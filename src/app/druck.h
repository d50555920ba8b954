// Printing the program text and the protocol; printing to a PDF file always works.
#pragma once

#include <QStringList>

class QPrinter;

namespace lumor {

class Session;

// The program text in "Courier New" with what the five print settings ask for: program line
// numbers, command line numbers, the matrix table, the variable directory and the label
// directory.
void printProgram(QPrinter& printer, Session& session, const QStringList& editorLines,
                  const QString& programName);

// The protocol in "Courier New" 9 point: a bold heading of the program's file name, the date and
// the time, then the lines, with new pages as the page height demands.
void printProtocol(QPrinter& printer, const QStringList& lines, const QString& programName);

}  // namespace lumor
