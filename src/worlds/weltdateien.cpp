/*
 * Reads and writes the field, maze, path and coding-field files, each a header line followed by
 * one integer a line. The writers build the bytes in a fixed order with NumberWriter. The readers
 * check the header with NumberLines, read the numbers back in that same order, and check sizes and
 * counts. A reader assigns its target only when everything succeeded, so a failed read leaves the
 * caller's object as it was. The *File functions join the program folder and the name, and turn a
 * missing or unwritable file into a status with a message.
 */
#include "worlds/weltdateien.h"

#include <functional>
#include <vector>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

// The word names the kind in messages, and the header must be the file's first line. trimmedHeader
// allows blanks around that line; the path file alone needs an exact match.
struct FileKind {
    std::string_view word;  // the kind's name in messages
    std::string_view header;
    bool trimmedHeader;
};

constexpr FileKind kFieldFile{"Felddatei", "Robot 4.95 Felddatei", true};
constexpr FileKind kMazeFile{"Irrgartendatei", "Homunkulus Irrgartendatei", true};
constexpr FileKind kPathFile{"Wegdatei", "Robot 4.95 Wegdatei", false};
constexpr FileKind kCodingFile{"Kodierfelddatei", "Robot 4.95 Kodierfelddatei", true};

std::string quoted(const FileKind& kind, std::string_view name) {
    return "+++ " + std::string(kind.word) + " '" + std::string(name) + "'";
}

WorldFileStatus failure(FileOutcome outcome, std::string message) {
    return {outcome, std::move(message)};
}

// The kinds are compared by address, so only kCodingFile, passed as itself, gets the message
// without the file name.
WorldFileStatus badHeader(const FileKind& kind, std::string_view name) {
    if (&kind == &kCodingFile)
        return failure(FileOutcome::BadHeader, "+++ Dieses ist keine g\xFCltige Kodierfelddatei.");
    return failure(FileOutcome::BadHeader, "+++ '" + std::string(name) + "' ist keine g\xFCltige " +
                                               std::string(kind.word) + ".");
}

// An incomplete file gives Refused, not BadHeader.
WorldFileStatus cutShort(const FileKind& kind, std::string_view name) {
    return failure(FileOutcome::Refused, quoted(kind, name) + " ist unvollst\xE4ndig.");
}

// The lines of a file after its header, read as numbers one after another.
class NumberLines {
  public:
    // next_ starts at 1 so that the header line is never read as a number.
    explicit NumberLines(std::string_view bytes) : lines_(splitLines(bytes)) {}

    bool headerIs(const FileKind& kind) const {
        if (lines_.empty()) return false;
        return kind.trimmedHeader ? trim(lines_[0]) == kind.header : lines_[0] == kind.header;
    }
    // The next line's number; past the last line 0, and the file counts as cut short.
    long long next() {
        // Once the lines run out, every further call returns 0 and the flag stays set. Callers can
        // therefore read a whole block and check cutShort once. For example, a field file holding
        // only its header and "3" reads columns 3, rows 0 and counts as cut short.
        if (next_ >= lines_.size()) {
            short_ = true;
            return 0;
        }
        return leadingInteger(lines_[next_++]);
    }
    bool cutShort() const { return short_; }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 1;
    bool short_ = false;
};

class NumberWriter {
  public:
    // The header is always the first line, and every line ends with CR LF.
    explicit NumberWriter(std::string_view header) { line(header); }
    void line(std::string_view text) {
        bytes_ += text;
        bytes_ += "\r\n";
    }
    void number(long long value) { line(std::to_string(value)); }
    // Moves the bytes out, so the writer holds nothing afterwards.
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// The size comes first, then the cells column by column. A 2 × 3 field writes its columns, its
// rows, then (1,1), (1,2), (1,3), (2,1) and so on.
std::string gridBytes(const FileKind& kind, const RobotField& field) {
    NumberWriter out(kind.header);
    out.number(field.columns);
    out.number(field.rows);
    for (int x = 1; x <= field.columns; ++x)
        for (int y = 1; y <= field.rows; ++y) out.number(field.at(x, y));
    return out.take();
}

WorldFileStatus readGrid(const FileKind& kind, std::string_view bytes, std::string_view name,
                         RobotField& target) {
    NumberLines in(bytes);
    if (!in.headerIs(kind)) return badHeader(kind, name);
    const long long columns = in.next();
    const long long rows = in.next();
    // This is checked before the range, so missing size lines are reported as incomplete and not
    // as a wrong size.
    if (in.cutShort()) return cutShort(kind, name);
    // The limits in the message are written out as text, so they must change along with
    // kFieldColumns and kFieldRows.
    if (columns < 1 || columns > kFieldColumns || rows < 1 || rows > kFieldRows)
        return failure(FileOutcome::Refused,
                       quoted(kind, name) + " hat " + std::to_string(columns) + " Spalten und " +
                           std::to_string(rows) +
                           " Zeilen; erlaubt sind 1 bis 70 Spalten und 1 bis 50 Zeilen.");
    // The cells go into a fresh field. A file that ends too early therefore leaves target
    // untouched.
    RobotField field;
    field.columns = static_cast<int>(columns);
    field.rows = static_cast<int>(rows);
    for (int x = 1; x <= field.columns; ++x)
        for (int y = 1; y <= field.rows; ++y) field.set(x, y, static_cast<std::int32_t>(in.next()));
    if (in.cutShort()) return cutShort(kind, name);
    target = field;
    return {};
}

WorldFileStatus readNamedFile(const FileKind& kind, std::string_view programFolder,
                              std::string_view name,
                              const std::function<WorldFileStatus(std::string_view)>& read) {
    // The name is appended to programFolder with no separator added.
    const auto file = readTextFile(std::string(programFolder) + std::string(name));
    if (!file) return failure(FileOutcome::Missing, quoted(kind, name) + " nicht gefunden");
    return read(file->bytes);
}

WorldFileStatus writeNamedFile(const FileKind& kind, std::string_view programFolder,
                               std::string_view name, std::string_view bytes) {
    // An empty name is refused before anything is written.
    if (name.empty() || !writeFileAtomically(std::string(programFolder) + std::string(name), bytes))
        return failure(FileOutcome::Unwritable,
                       quoted(kind, name) + " l\xE4\xDFt sich nicht schreiben");
    return {};
}

}  // namespace

// The extension is looked for anywhere in the name. "weg" with ".txt" becomes "weg.txt", while
// "a.txt.alt" stays as it is.
std::string withExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    if (result.find(extension) == std::string::npos) result += extension;
    return result;
}

std::string fieldFileBytes(const RobotField& field) {
    return gridBytes(kFieldFile, field);
}

WorldFileStatus readFieldBytes(std::string_view bytes, std::string_view name, RobotField& field) {
    return readGrid(kFieldFile, bytes, name, field);
}

std::string mazeFileBytes(const RobotField& maze) {
    return gridBytes(kMazeFile, maze);
}

WorldFileStatus readMazeBytes(std::string_view bytes, std::string_view name, RobotField& maze) {
    return readGrid(kMazeFile, bytes, name, maze);
}

// The start column, the start row and the count come first, then steps 1..count, one a line.
std::string pathFileBytes(const RobotPath& path) {
    NumberWriter out(kPathFile.header);
    out.number(path.startColumn);
    out.number(path.startRow);
    out.number(path.count);
    for (int i = 1; i <= path.count; ++i) out.number(path.step(i));
    return out.take();
}

WorldFileStatus readPathBytes(std::string_view bytes, std::string_view name, RobotPath& target) {
    NumberLines in(bytes);
    if (!in.headerIs(kPathFile)) return badHeader(kPathFile, name);
    RobotPath path;
    // The start position is not range-checked.
    path.startColumn = static_cast<int>(in.next());
    path.startRow = static_cast<int>(in.next());
    const long long count = in.next();
    if (in.cutShort()) return cutShort(kPathFile, name);
    // The count is checked before any step is read, so a huge count never drives the loop.
    if (count < 0 || count > kMaxPathSteps)
        return failure(FileOutcome::Refused, quoted(kPathFile, name) + " hat " +
                                                 std::to_string(count) +
                                                 " Schritte; erlaubt sind 0 bis 1000.");
    // Only the low eight bits of each step are kept; for example, 257 becomes 1 and -1 becomes
    // 255.
    for (long long i = 0; i < count; ++i) path.append(static_cast<std::uint8_t>(in.next() & 0xFF));
    if (in.cutShort()) return cutShort(kPathFile, name);
    target = path;
    return {};
}

// The count comes first, then kCodingSide × kCodingSide cells, with a as the outer index.
std::string codingFieldFileBytes(const CodingField& coding) {
    NumberWriter out(kCodingFile.header);
    out.number(coding.count);
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b) out.number(coding.cell(a, b));
    return out.take();
}

WorldFileStatus readCodingFieldBytes(std::string_view bytes, std::string_view name,
                                     CodingField& target) {
    NumberLines in(bytes);
    if (!in.headerIs(kCodingFile)) return badHeader(kCodingFile, name);
    CodingField coding;
    // Unlike readGrid, every cell is read before the shortness check, and the count is checked
    // last. A cut-short file is therefore reported as incomplete even when its count is out of
    // range.
    const long long count = in.next();
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b)
            coding.setCell(a, b, static_cast<std::int32_t>(in.next()));
    if (in.cutShort()) return cutShort(kCodingFile, name);
    if (count < 0 || count > kMaxSensedValues)
        return failure(FileOutcome::Refused, quoted(kCodingFile, name) + " z\xE4hlt " +
                                                 std::to_string(count) +
                                                 " Werte; erlaubt sind 0 bis 30.");
    coding.count = static_cast<int>(count);
    target = coding;
    return {};
}

WorldFileStatus readFieldFile(std::string_view programFolder, std::string_view name,
                              RobotField& field) {
    // The lambda captures name and field by reference. This holds up because readNamedFile calls
    // it before returning.
    return readNamedFile(kFieldFile, programFolder, name, [&](std::string_view bytes) {
        return readFieldBytes(bytes, name, field);
    });
}

WorldFileStatus writeFieldFile(std::string_view programFolder, std::string_view name,
                               const RobotField& field) {
    return writeNamedFile(kFieldFile, programFolder, name, fieldFileBytes(field));
}

WorldFileStatus readMazeFile(std::string_view programFolder, std::string_view name,
                             RobotField& maze) {
    return readNamedFile(kMazeFile, programFolder, name,
                         [&](std::string_view bytes) { return readMazeBytes(bytes, name, maze); });
}

WorldFileStatus writeMazeFile(std::string_view programFolder, std::string_view name,
                              const RobotField& maze) {
    return writeNamedFile(kMazeFile, programFolder, name, mazeFileBytes(maze));
}

WorldFileStatus readPathFile(std::string_view programFolder, std::string_view name,
                             RobotPath& path) {
    return readNamedFile(kPathFile, programFolder, name,
                         [&](std::string_view bytes) { return readPathBytes(bytes, name, path); });
}

WorldFileStatus writePathFile(std::string_view programFolder, std::string_view name,
                              const RobotPath& path) {
    return writeNamedFile(kPathFile, programFolder, name, pathFileBytes(path));
}

WorldFileStatus readCodingFieldFile(std::string_view programFolder, std::string_view name,
                                    CodingField& coding) {
    return readNamedFile(kCodingFile, programFolder, name, [&](std::string_view bytes) {
        return readCodingFieldBytes(bytes, name, coding);
    });
}

WorldFileStatus writeCodingFieldFile(std::string_view programFolder, std::string_view name,
                                     const CodingField& coding) {
    return writeNamedFile(kCodingFile, programFolder, name, codingFieldFileBytes(coding));
}

}  // namespace lumor
