/*
 * Resolves the files a world program names inside the program folder's "programme" subfolder, and
 * reads and writes the directions and disturbance formats. The byte functions do the format work:
 * directionsFileBytes writes nine 0/1 code lines and three path numbers, readDirectionsBytes
 * checks and reads them back, and applyDisturbanceBytes runs three-line records through
 * disturbMatrix. The file functions only build the path through programmeFilePath and read or
 * write the bytes. An empty path or an unreadable file gives Missing, Unwritable or false before
 * any bytes are processed.
 */
#include "worlds/programmdateien.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/stoerung.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

std::optional<MatrixIndex> matrixOfWord(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, MatrixIndex>, 4> kWords{{
        {"abfolge", kSequenceMatrix},
        {"befehle", kCommandMatrix},
        {"kurzzeit", kShortTermMatrix},
        {"langzeit", kLongTermMatrix},
    }};
    for (const auto& [w, m] : kWords)
        if (w == word) return m;
    return std::nullopt;
}

std::optional<DisturbanceTool> toolOfWord(std::string_view word) {
    static constexpr std::array<std::string_view, 4> kWords{"giesskanne", "lochen", "kreis setzen",
                                                            "kreis xor"};
    // The index is cast to DisturbanceTool, so "giesskanne" is tool value 0, "lochen" 1, "kreis
    // setzen" 2 and "kreis xor" 3.
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (kWords[i] == word) return static_cast<DisturbanceTool>(i);
    return std::nullopt;
}

// Letters a-f and A-F count only when hex is set, that is after a "$".
bool isDigitOf(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// A text that is wholly one number as the files write them: an optional sign, then decimal
// digits or "$" and hexadecimal digits.
std::optional<long long> wholeFileNumber(std::string_view text) {
    // Example: "-$1F" passes (sign, "$", hex digits) and "12a" fails on the letter. The conversion
    // itself is left to leadingInteger.
    const std::string_view t = trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const bool hex = i < t.size() && t[i] == '$';
    if (hex) ++i;
    // A text of only a sign or "$", or an empty text, is not a number.
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i)
        if (!isDigitOf(t[i], hex)) return std::nullopt;
    return leadingInteger(t);
}

std::string directionsMessage(std::string_view name, std::string_view what) {
    return "+++ Richtungsdatei '" + std::string(name) + "' " + std::string(what);
}

}  // namespace

std::string programmeFilePath(std::string_view programFolder, std::string_view text,
                              std::string_view extension, std::string_view suffix) {
    const std::string file = withExtension(trim(text), extension);
    // A learner's program names a file of its own folder; it cannot reach elsewhere.
    if (trim(text).empty() || file.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    return std::string(programFolder) + "programme/" + file + std::string(suffix);
}

std::string directionsFileBytes(const DirectionCodes& codes, const RobotPath& learnPath, int n) {
    std::string bytes;
    for (int d = 1; d <= 9; ++d) {
        // Each code line writes positions 1..n as '1' or '0', ended by CR LF.
        for (int p = 1; p <= n; ++p) bytes += codes[d].test(p) ? '1' : '0';
        bytes += "\r\n";
    }
    // Only the step count and the start cell are written, not the steps themselves.
    for (const int v : {learnPath.count, learnPath.startColumn, learnPath.startRow})
        bytes += std::to_string(v) + "\r\n";
    return bytes;
}

WorldFileStatus readDirectionsBytes(std::string_view bytes, std::string_view name, int n,
                                    DirectionCodes& codes, RobotPath& learnPath) {
    const std::vector<std::string> lines = splitLines(bytes);
    // The file needs 9 code lines plus the count, start column and start row, 12 lines in all.
    if (lines.size() < 12)
        return {FileOutcome::Refused, directionsMessage(name, "ist unvollst\xE4ndig.")};
    // The tenth line is the step count. It is checked before anything is touched, so a refused
    // file leaves codes and learnPath unchanged.
    const long long count = leadingInteger(lines[9]);
    if (count < 0 || count > kMaxPathSteps)
        return {FileOutcome::Refused,
                directionsMessage(
                    name, "hat " + std::to_string(count) + " Schritte; erlaubt sind 0 bis 1000.")};
    DirectionCodes read;
    for (int d = 1; d <= 9; ++d) {
        const std::string& line = lines[static_cast<std::size_t>(d - 1)];
        // A short line leaves the remaining positions clear, and characters beyond n are ignored.
        for (int p = 1; p <= n && p <= static_cast<int>(line.size()); ++p)
            if (line[static_cast<std::size_t>(p - 1)] == '1') read[d].set(p);
    }
    codes = read;
    learnPath.count = static_cast<int>(count);
    // The start column and row are taken as read, without a range check.
    learnPath.startColumn = static_cast<int>(leadingInteger(lines[10]));
    learnPath.startRow = static_cast<int>(leadingInteger(lines[11]));
    return {};
}

WorldFileStatus writeDirectionsFile(std::string_view programFolder, std::string_view text, int n,
                                    const DirectionCodes& codes, const RobotPath& learnPath) {
    const std::string path =
        programmeFilePath(programFolder, text, kDirectionsExtension, std::to_string(n));
    if (path.empty() || !writeFileAtomically(path, directionsFileBytes(codes, learnPath, n)))
        return {FileOutcome::Unwritable, {}};
    return {};
}

WorldFileStatus readDirectionsFile(std::string_view programFolder, std::string_view text, int n,
                                   DirectionCodes& codes, RobotPath& learnPath) {
    const std::string path =
        programmeFilePath(programFolder, text, kDirectionsExtension, std::to_string(n));
    const auto bytes = path.empty() ? std::nullopt : readFileBytes(path);
    if (!bytes) return {FileOutcome::Missing, {}};
    return readDirectionsBytes(*bytes,
                               withExtension(trim(text), kDirectionsExtension) + std::to_string(n),
                               n, codes, learnPath);
}

void applyDisturbanceBytes(std::string_view bytes, MatrixSet& set, Random& random,
                           const DisturbanceApplied& applied) {
    const std::vector<std::string> lines = splitLines(bytes);
    // The r + 2 bound ignores a trailing record of fewer than three lines.
    for (std::size_t r = 0; r + 2 < lines.size(); r += 3) {
        const std::string matrixWord = lowerAscii(trim(lines[r]));
        const std::string toolWord = lowerAscii(trim(lines[r + 1]));
        const std::string_view countText = trim(lines[r + 2]);
        // An empty line ends reading altogether (return, not continue), so later records are never
        // applied.
        if (matrixWord.empty() || toolWord.empty() || countText.empty()) return;
        const auto count = wholeFileNumber(countText);
        // A count that is not a whole number also ends reading. A negative count applies nothing
        // but goes on to the next record.
        if (!count) return;
        const auto matrix = matrixOfWord(matrixWord);
        const auto tool = toolOfWord(toolWord);
        // An unknown matrix or tool word skips only this record.
        if (!matrix || !tool) continue;
        for (long long i = 0; i < *count; ++i) {
            disturbMatrix(set, *matrix, *tool, random);
            if (applied) applied(*matrix);
        }
    }
}

bool applyDisturbanceFile(std::string_view programFolder, std::string_view text, MatrixSet& set,
                          Random& random, const DisturbanceApplied& applied) {
    const std::string path = programmeFilePath(programFolder, text, kDisturbanceExtension);
    const auto bytes = path.empty() ? std::nullopt : readFileBytes(path);
    if (!bytes) return false;
    applyDisturbanceBytes(*bytes, set, random, applied);
    return true;
}

}  // namespace lumor
