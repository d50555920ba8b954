// The colours of the program editors: every line coloured by its kind as translation reads it,
// with the current model's command words.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "translate/zeilenfaerbung.h"

namespace lumor {

struct CommandTable;

// The format of a kind of span; readable on a light editor background and on paper.
QTextCharFormat formatOf(SpanKind kind);

class ProgramHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    // The table is the session's, refilled when the model changes; call rehighlight() then.
    ProgramHighlighter(const CommandTable& commands, QTextDocument* document);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    const CommandTable& commands_;
};

}  // namespace lumor
