#include "app/programmfaerbung.h"

#include "app/qttext.h"
#include "core/modell.h"

namespace lumor {

namespace {

QTextCharFormat coloured(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

}  // namespace

// Dark, saturated colours: each stays readable on white and in a grey print preview, and the
// kinds a learner must tell apart (words, names, constants, comments) differ in hue and weight.
QTextCharFormat formatOf(SpanKind kind) {
    switch (kind) {
        case SpanKind::CommandWord:
            return coloured(QColor(0, 0, 160), true);
        case SpanKind::UnknownWord:
            return coloured(QColor(150, 0, 0));
        case SpanKind::Comment:
            return coloured(QColor(0, 120, 0), false, true);
        case SpanKind::Keyword:
        case SpanKind::Declaration:
            return coloured(QColor(120, 0, 120), true);
        case SpanKind::Variable:
            return coloured(QColor(0, 0, 0));
        case SpanKind::AtVariable:
            return coloured(QColor(0, 90, 140));
        case SpanKind::Label:
            return coloured(QColor(170, 85, 0), true);
        case SpanKind::JumpTarget:
            return coloured(QColor(170, 85, 0));
        case SpanKind::Text:
            return coloured(QColor(160, 30, 30));
        case SpanKind::Hex:
        case SpanKind::Bits:
            return coloured(QColor(120, 60, 0));
        case SpanKind::Pairs:
        case SpanKind::Triples:
            return coloured(QColor(0, 110, 110));
        case SpanKind::Positions:
        case SpanKind::Random:
        case SpanKind::Segments:
            return coloured(QColor(110, 70, 150));
        case SpanKind::Macro:
            return coloured(QColor(150, 0, 90), true);
        case SpanKind::Call:
            return coloured(QColor(0, 110, 110), true);
        case SpanKind::Include:
            return coloured(QColor(90, 60, 30), true);
        case SpanKind::Switches:
            return coloured(QColor(90, 90, 90), true);
        case SpanKind::ModelLine:
            return coloured(QColor(60, 60, 60), true, true);
    }
    return {};
}

ProgramHighlighter::ProgramHighlighter(const CommandTable& commands, QTextDocument* document)
    : QSyntaxHighlighter(document), commands_(commands) {}

void ProgramHighlighter::highlightBlock(const QString& text) {
    // Windows-1252 has one byte per character, so offsets carry over to the Qt text unchanged;
    // characters outside it become "?" and keep their place.
    const std::string line = fromQt(text);
    if (static_cast<qsizetype>(line.size()) != text.size()) return;
    for (const LineSpan& span : lineSpans(line, commands_))
        setFormat(span.start, span.length, formatOf(span.kind));
}

}  // namespace lumor
