// The question-answer pairs of the pair window and their two files.
//
// Pair file (program folder + "rom/_rom.paare" + N): the number P of pairs; P lines, each the
// question, "\" and the answer, both trimmed; then the number (from 1) of every locked row on a
// line of its own, in increasing order.
// Exported pair file ("Sichern als..."): the same three sections, but each pair line is the
// question and the answer as they stand, each right-aligned in a field of N + 1 characters (longer
// texts unshortened), with one blank between them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumor {

struct PairRow {
    std::string question;
    std::string answer;
    bool locked = false;
    friend bool operator==(const PairRow&, const PairRow&) = default;
};
using PairTable = std::vector<PairRow>;

enum class PairFileStatus {
    Ok,
    Truncated,  // the file ends before the pair lines its count announces
};

struct PairFileResult {
    PairFileStatus status = PairFileStatus::Ok;
    PairTable rows;  // at least one row when the status is Ok
};

// An empty or unreadable count (or a count of 0) gives one empty row. A pair line without "\" is
// all question. Lock lines that name no row are ignored.
PairFileResult readPairFile(std::string_view bytes);
std::string pairFileBytes(const PairTable& rows);
std::string exportedPairFileBytes(const PairTable& rows, int n);

std::string pairFilePath(std::string_view programFolder, int n);
// The name of an exported file: ".paare" + N appended unless the name already holds it.
std::string exportedPairFileName(std::string name, int n);

}  // namespace lumor
