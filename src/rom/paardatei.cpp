/*
 * Reads and writes the pair table as text: a count line, one line per pair, then lock lines giving
 * row numbers from 1. readPairFile inverts pairFileBytes.
 */
#include "rom/paardatei.h"

#include <charconv>

#include "core/texte.h"

namespace lumor {

namespace {

// A whole non-negative decimal number, blanks around it allowed.
bool readCount(std::string_view text, long long& value) {
    text = trim(text);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check rejects trailing text such as "3x"; the sign check rejects "-2".
    return ec == std::errc() && ptr == end && value >= 0;
}

std::string rightAligned(std::string_view text, int width) {
    std::string field;
    // "abc" in width 5 becomes "  abc"; a text of width characters or more is returned as it is.
    if (static_cast<int>(text.size()) < width)
        field.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    return field.append(text);
}

std::string lockLines(const PairTable& rows) {
    std::string bytes;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].locked) bytes += std::to_string(r + 1) + "\n";
    return bytes;
}

}  // namespace

PairFileResult readPairFile(std::string_view bytes) {
    const std::vector<std::string> lines = splitLines(bytes);
    long long count = 0;
    if (lines.empty() || !readCount(lines[0], count) || count == 0)
        return {PairFileStatus::Ok, {PairRow{}}};
    // lines.size() - 1 is the number of lines after the count; a count of 3 with only two such
    // lines gives Truncated and no rows.
    if (count > static_cast<long long>(lines.size()) - 1) return {PairFileStatus::Truncated, {}};

    PairFileResult result;
    result.rows.reserve(static_cast<std::size_t>(count));
    for (long long r = 1; r <= count; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        const std::size_t split = line.find('\\');
        PairRow row;
        // With no backslash, split is npos and substr takes the whole line as the question.
        row.question = trim(std::string_view(line).substr(0, split));
        if (split != std::string::npos) row.answer = trim(std::string_view(line).substr(split + 1));
        result.rows.push_back(std::move(row));
    }
    // Every line after the pair lines is read as a lock line; unreadable or out-of-range ones are
    // skipped and a repeated number just locks the row again.
    for (std::size_t l = static_cast<std::size_t>(count) + 1; l < lines.size(); ++l) {
        long long locked = 0;
        if (readCount(lines[l], locked) && locked >= 1 && locked <= count)
            result.rows[static_cast<std::size_t>(locked - 1)].locked = true;
    }
    return result;
}

std::string pairFileBytes(const PairTable& rows) {
    std::string bytes = std::to_string(rows.size()) + "\n";
    for (const PairRow& row : rows)
        bytes.append(trim(row.question)).append("\\").append(trim(row.answer)).append("\n");
    return bytes + lockLines(rows);
}

std::string exportedPairFileBytes(const PairTable& rows, int n) {
    std::string bytes = std::to_string(rows.size()) + "\n";
    // Unlike pairFileBytes, the parts are not trimmed here.
    for (const PairRow& row : rows)
        bytes.append(rightAligned(row.question, n + 1))
            .append(" ")
            .append(rightAligned(row.answer, n + 1))
            .append("\n");
    return bytes + lockLines(rows);
}

std::string pairFilePath(std::string_view programFolder, int n) {
    // The folder is joined without a separator, so it must end with one.
    return std::string(programFolder) + "rom/_rom.paare" + std::to_string(n);
}

std::string exportedPairFileName(std::string name, int n) {
    const std::string ending = ".paare" + std::to_string(n);
    // The ending may stand anywhere in the name: "pairs.paare16.txt" with n = 16 is kept
    // unchanged.
    if (name.find(ending) == std::string::npos) name += ending;
    return name;
}

}  // namespace lumor
