/*
 * Turns learn-file bytes into numbered entries and codes an entry's question and answer as
 * vectors. readLearnEntries walks the lines once and keeps the current question and answer kinds,
 * which each "!" line replaces for the lines after it. learnQuestionVector and learnAnswerVector
 * hand the stored texts to the coders in core/kodierung.h: pairs, triples or the display text. A
 * text is first split at "\-", and the two halves are coded together.
 */
#include "worlds/turtlelernen.h"

#include "core/kodierung.h"
#include "core/texte.h"

namespace lumor {

namespace {

// Only the exact words "DZ" and "TZ" pick pairs or triples. Any other word, the empty one
// included, gives the display text. The caller upper-cases lines first, so "dz" in a file works
// too.
LearnKind questionKindOf(std::string_view word) {
    if (word == "DZ") return LearnKind::Pairs;
    if (word == "TZ") return LearnKind::Triples;
    return LearnKind::DisplayText;
}

// "ADR" is recognised only as an answer word. As a question word it falls through to the display
// text.
LearnKind answerKindOf(std::string_view word) {
    if (word == "ADR") return LearnKind::EntryNumber;
    return questionKindOf(word);
}

struct TwoTexts {
    std::string first;
    std::string second;
    bool split = false;
};

// Splits at the first "\-" only. For example, "AB \- CD" gives "AB" and "CD" with split true.
TwoTexts splitTexts(std::string_view text) {
    const std::size_t at = text.find("\\-");
    if (at == std::string_view::npos) return {std::string(text), {}, false};
    return {std::string(trim(text.substr(0, at))), std::string(trim(text.substr(at + 2))), true};
}

// An EntryNumber kind that reaches here is coded as a display text. A display text uses only the
// part before "\-", so the second text is dropped.
Vector codeText(std::string_view text, LearnKind kind, int n, std::string_view alphabet) {
    const TwoTexts t = splitTexts(text);
    switch (kind) {
        case LearnKind::Pairs:
            return t.split ? encodePairsOfTwo(n, t.first, t.second) : encodePairs(n, t.first);
        case LearnKind::Triples:
            return t.split ? encodeTriplesOfTwo(n, t.first, t.second) : encodeTriples(n, t.first);
        case LearnKind::DisplayText:
        case LearnKind::EntryNumber:
            break;
    }
    return encodeDisplayText(n, alphabet, t.first);
}

}  // namespace

std::vector<LearnEntry> readLearnEntries(std::string_view bytes) {
    std::vector<LearnEntry> entries;
    LearnKind questionKind = LearnKind::Pairs;
    LearnKind answerKind = LearnKind::DisplayText;
    // A kind line affects only the lines after it. Entry numbers count entries only, so "!TZ,ADR"
    // followed by "A,B" makes "A,B" entry 1.
    for (const std::string& line : splitLines(bytes)) {
        const std::size_t comma = line.find(',');
        const std::string_view whole(line);
        const std::string question =
            upperAscii(trim(comma == std::string::npos ? whole : whole.substr(0, comma)));
        const std::string answer =
            comma == std::string::npos ? question : upperAscii(trim(whole.substr(comma + 1)));
        // Blank lines and lines that begin with "," are skipped and get no number.
        if (question.empty()) continue;
        if (question.front() == '!') {
            questionKind = questionKindOf(trim(std::string_view(question).substr(1)));
            // A kind line without a comma takes its whole text as the answer. So "!TZ" gives the
            // answer word "!TZ", which is the display text.
            answerKind = answerKindOf(answer);
            continue;
        }
        entries.push_back(
            {static_cast<int>(entries.size()) + 1, question, answer, questionKind, answerKind});
    }
    return entries;
}

Vector learnQuestionVector(const LearnEntry& entry, int n, std::string_view alphabet) {
    return codeText(entry.question, entry.questionKind, n, alphabet);
}

Vector learnAnswerVector(const LearnEntry& entry, int n, std::string_view alphabet) {
    switch (entry.answerKind) {
        case LearnKind::EntryNumber: {
            Vector v;
            // A number outside 1..n is returned as a default-constructed vector, with nothing set.
            if (entry.number >= 1 && entry.number <= n) v.set(entry.number);
            return v;
        }
        case LearnKind::DisplayText: {
            std::string text = splitTexts(entry.answer).first;
            const std::size_t width = static_cast<std::size_t>(n / 8);
            // For n = 256 the width is 32, so "JA" gets 30 blanks. A longer text is not cut here.
            if (text.size() < width) text.append(width - text.size(), ' ');
            return encodeDisplayText(n, alphabet, text);
        }
        default:
            return codeText(entry.answer, entry.answerKind, n, alphabet);
    }
}

}  // namespace lumor
