#include "translate/zeilenfaerbung.h"

#include "core/texte.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Collects spans over one line; offsets are positions in the whole line.
class Spans {
  public:
    explicit Spans(std::string_view line) : line_(line) {}

    void add(std::size_t start, std::size_t length, SpanKind kind) {
        if (length == 0) return;
        spans_.push_back({static_cast<int>(start), static_cast<int>(length), kind});
    }
    // The part [start, end) with blanks at both ends removed.
    void addTrimmed(std::size_t start, std::size_t end, SpanKind kind) {
        while (start < end && isBlank(line_[start])) ++start;
        while (end > start && isBlank(line_[end - 1])) --end;
        add(start, end - start, kind);
    }
    std::vector<LineSpan> take() { return std::move(spans_); }

  private:
    std::string_view line_;
    std::vector<LineSpan> spans_;
};

// The colour of an operand by its first character; a bare word is a variable, or a jump target
// where the command takes a label and no variable.
SpanKind operandKind(char first, bool bareIsLabel) {
    switch (first) {
        case '@':
            return SpanKind::AtVariable;
        case '$':
            return SpanKind::Hex;
        case '*':
            return SpanKind::Bits;
        case '"':
            return SpanKind::Text;
        case '#':
            return SpanKind::Pairs;
        case kSectionSign:
            return SpanKind::Triples;
        case '!':
            return SpanKind::Positions;
        case '%':
            return SpanKind::Random;
        case '&':
            return SpanKind::Segments;
        default:
            return bareIsLabel ? SpanKind::JumpTarget : SpanKind::Variable;
    }
}

void addOperand(Spans& spans, std::string_view line, std::size_t start, std::size_t end,
                bool bareIsLabel) {
    while (start < end && isBlank(line[start])) ++start;
    if (start >= end) return;
    spans.addTrimmed(start, end, operandKind(line[start], bareIsLabel));
}

// Names separated by ",", each coloured as a variable (declarations, "*" parameters included,
// and the argument variables of calls).
void addNameList(Spans& spans, std::string_view line, std::size_t start, std::size_t end) {
    std::size_t itemStart = start;
    for (std::size_t i = start; i <= end; ++i) {
        if (i == end || line[i] == ',') {
            spans.addTrimmed(itemStart, i, SpanKind::Variable);
            itemStart = i + 1;
        }
    }
}

// The position of the first blank at or after from, or end.
std::size_t blankAfter(std::string_view line, std::size_t from, std::size_t end) {
    std::size_t i = from;
    while (i < end && line[i] != ' ') ++i;
    return i;
}

// A keyword of length n at start, then the rest of the line in one colour.
void keywordThen(Spans& spans, std::size_t start, std::size_t n, std::size_t end, SpanKind keyword,
                 SpanKind rest) {
    spans.add(start, n, keyword);
    spans.addTrimmed(start + n, end, rest);
}

// A command line: the word, then one parameter text or two separated by an "=" outside quotes.
void commandLine(Spans& spans, std::string_view line, std::size_t start, std::size_t end,
                 const CommandTable& commands) {
    const std::size_t blank = blankAfter(line, start, end);
    const int index = commands.indexOf(lowerAscii(line.substr(start, blank - start)));
    spans.add(start, blank - start, index ? SpanKind::CommandWord : SpanKind::UnknownWord);
    if (blank >= end) return;
    const ParamKinds kinds1 = index ? commands.at(index).kinds1 : 0;
    const bool labelParam = (kinds1 & kKindLabel) && !(kinds1 & kKindVariable);
    bool quoted = false;
    std::size_t equals = end;
    for (std::size_t i = blank; i < end; ++i) {
        if (togglesQuote(line[i]))
            quoted = !quoted;
        else if (line[i] == '=' && !quoted) {
            equals = i;
            break;
        }
    }
    addOperand(spans, line, blank + 1, equals, labelParam);
    if (equals < end) addOperand(spans, line, equals + 1, end, false);
}

}  // namespace

std::vector<LineSpan> lineSpans(std::string_view line, const CommandTable& commands) {
    Spans spans(line);
    std::size_t start = 0;
    std::size_t end = line.size();
    while (start < end && isBlank(line[start])) ++start;
    while (end > start && isBlank(line[end - 1])) --end;
    if (start >= end) return {};
    const std::string lower = lowerAscii(line.substr(start, end - start));

    if (lower.front() == '!') {
        spans.add(start, end - start, SpanKind::Comment);
    } else if (startsWith(lower, "&\"")) {
        spans.add(start, end - start, SpanKind::Include);
    } else if (startsWith(lower, "::")) {
        spans.add(start, end - start, SpanKind::ModelLine);
    } else if (startsWith(lower, "&&")) {
        spans.add(start, end - start, SpanKind::Switches);
    } else if (const std::string_view macro = macroWordOf(lower); !macro.empty()) {
        spans.add(start, blankAfter(line, start, end) - start, SpanKind::Macro);
    } else if (isCallLine(lower)) {
        // "§name args" or "rufe name args": the call with its name, then the arguments.
        const std::size_t nameStart = lower.front() == kSectionSign ? start + 1 : start + 5;
        std::size_t name = nameStart;
        while (name < end && isBlank(line[name])) ++name;
        const std::size_t nameEnd = blankAfter(line, name, end);
        spans.add(start, nameEnd - start, SpanKind::Call);
        addNameList(spans, line, nameEnd, end);
    } else if (startsWith(lower, "markiere ")) {
        keywordThen(spans, start, 8, end, SpanKind::Keyword, SpanKind::Label);
    } else if (startsWith(lower, "var")) {
        spans.add(start, 3, SpanKind::Declaration);
        addNameList(spans, line, start + 3, end);
    } else if (startsWith(lower, "par ")) {
        spans.add(start, 3, SpanKind::Declaration);
        addNameList(spans, line, start + 3, end);
    } else if (startsWith(lower, "springe")) {
        keywordThen(spans, start, 7, end, SpanKind::Keyword, SpanKind::JumpTarget);
    } else {
        commandLine(spans, line, start, end, commands);
    }
    return spans.take();
}

}  // namespace lumor
