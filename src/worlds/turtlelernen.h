// The Turtle's learn files (".lrn" in the folder "programme"): one question and answer a line,
// learnt into the long-term memory by "lernedatei" and listed back by "zeigeeintrag".
//
// Each line is split at its first ",": question text Q before, answer text A after, both
// upper-cased and trimmed; a line without "," gives Q = A = the whole line. Lines with an empty Q
// are passed over. A line whose Q begins with "!" sets the kinds of coding for the lines after it:
// the question kind from the rest of Q ("DZ" pairs, "TZ" triples, anything else the display
// text), the answer kind from A (also "ADR": the entry's number). The file starts with pairs for
// the question and the display text for the answer. Every other line is an entry, numbered from
// 1 in file order; a text holding "\-" is two texts, coded side by side.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/vektor.h"

namespace lumor {

enum class LearnKind { DisplayText = 0, Pairs = 1, Triples = 2, EntryNumber = 3 };

struct LearnEntry {
    int number = 0;  // 1, 2, ... in file order, kind lines not counted
    std::string question;
    std::string answer;
    LearnKind questionKind = LearnKind::Pairs;
    LearnKind answerKind = LearnKind::DisplayText;
};

inline constexpr std::string_view kLearnFileExtension = ".lrn";

std::vector<LearnEntry> readLearnEntries(std::string_view bytes);

// What an entry's question and answer become for a matrix of size n and the model's display
// alphabet. The display-text answer is padded with blanks to n / 8 characters first, so that it
// stands in the output as a text stands.
Vector learnQuestionVector(const LearnEntry& entry, int n, std::string_view alphabet);
Vector learnAnswerVector(const LearnEntry& entry, int n, std::string_view alphabet);

}  // namespace lumor
