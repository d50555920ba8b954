// The parts of a program line an editor colours: command words, comments, constants in their
// notations, labels and jump targets, macros, calls, includes, protocol switches, the model line
// and declarations. The line is classified the way the translator reads it, against the model's
// command words, so that the colours never promise what translation refuses.
#pragma once

#include <string_view>
#include <vector>

#include "core/modell.h"

namespace lumor {

enum class SpanKind {
    CommandWord,  // a command word of the model
    UnknownWord,  // the first word of a command line that the model does not know
    Comment,      // a line beginning with "!"
    Keyword,      // "markiere", "springe"
    Declaration,  // "var", "par"
    Variable,     // a bare variable name, declared or used
    AtVariable,   // "@name"
    Label,        // the name a "markiere" line declares
    JumpTarget,   // the label a "springe" or a jump command names
    Text,         // a double-quoted text
    Hex,          // "$..."
    Bits,         // "*..."
    Pairs,        // "#...#"
    Triples,      // "§...§"
    Positions,    // "!...!"
    Random,       // "%...%"
    Segments,     // "&..."
    Macro,        // the word of a macro instruction
    Call,         // "§name" or "rufe name"
    Include,      // an include line
    Switches,     // an "&&" line
    ModelLine,    // a "::" line
};

struct LineSpan {
    int start = 0;  // character offset in the line as given
    int length = 0;
    SpanKind kind = SpanKind::Variable;

    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The coloured spans of one line, in order, not overlapping; characters outside them keep the
// editor's plain colour. The line is single-byte text (one character a byte).
std::vector<LineSpan> lineSpans(std::string_view line, const CommandTable& commands);

}  // namespace lumor
