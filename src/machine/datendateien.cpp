#include "machine/datendateien.h"

#include "core/anzeige.h"
#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {

namespace {

// Cell k (from 0) of a file in the machine's cell order: lines and columns from N down to 1.
void setCellOfIndex(AssocMatrix& m, long long k) {
    const int n = m.size();
    setCell(m, n - static_cast<int>(k / n), n - static_cast<int>(k % n));
}

// The file a message names: its path, or for a name that names no file of the program's
// folder, that name as the parameter shows it.
std::string failedName(const MachineContext& c, const Vector& name, const std::string& path) {
    if (!path.empty()) return path;
    // When no path could be built, the message still shows the name the register spelled.
    return "programme/" + std::string(trim(bitsToDisplay(vectorToBits(name, c.params->matrixSize),
                                                         c.params->displayAlphabet)));
}

}  // namespace

std::string matrixFileBytes(const AssocMatrix& m) {
    const int n = m.size();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int i = n; i >= 1; --i)
        for (int j = n; j >= 1; --j) bytes += m.cell(i, j) ? '1' : '0';
    return bytes;
}

void addMatrixFileBytes(std::string_view bytes, AssocMatrix& m) {
    const long long cells = static_cast<long long>(m.size()) * m.size();
    // A short file fills only its first cells and extra bytes are ignored. Any byte other than '1'
    // leaves its cell as it was.
    const long long usable = std::min<long long>(cells, static_cast<long long>(bytes.size()));
    for (long long k = 0; k < usable; ++k)
        if (bytes[static_cast<std::size_t>(k)] == '1') setCellOfIndex(m, k);
}

std::string variableFileBytes(const VariableTable& variables, int n) {
    std::string bytes = std::to_string(variables.count()) + "\n";
    for (const VariableEntry& v : variables.entries()) {
        bytes += v.name;
        bytes += '\n';
        // The code's bits follow the name line, and nothing is added after them here.
        bytes += vectorToBits(v.code, n);
    }
    return bytes;
}

std::string dataFilePath(const MachineContext& c, const Vector& name, std::string_view extension) {
    const int n = c.params->matrixSize;
    std::string file(trim(bitsToDisplay(vectorToBits(name, n), c.params->displayAlphabet)));
    // A learner's program names a file of its own folder; it cannot reach elsewhere.
    if (file.empty() || file == "." || file == ".." ||
        file.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    // The extension is added only when it appears nowhere in the name, and N always ends the name:
    // "a" at N = 64 becomes "a.lgz64".
    if (file.find(extension) == std::string::npos) file += extension;
    return c.programFolder + "programme/" + file + std::to_string(n);
}

std::optional<std::string> saveData(const MachineContext& c, const Vector& name) {
    const int n = c.params->matrixSize;
    const MatrixSet& m = *c.matrices;
    const struct {
        const char* extension;
        std::string bytes;
    } files[] = {{".lgz", matrixFileBytes(m[kLongTermMatrix])},
                 {".krz", matrixFileBytes(m[kShortTermMatrix])},
                 {".var", c.variables ? variableFileBytes(*c.variables, n) : std::string("0\n")}};
    std::optional<std::string> failure;
    for (const auto& f : files) {
        const std::string path = dataFilePath(c, name, f.extension);
        // All three files are tried even after one fails; only the first failure becomes the
        // message.
        if (!path.empty() && writeFileAtomically(path, f.bytes)) continue;
        if (failure) continue;
        failure = "+++ Datei l\xE4sst sich nicht schreiben: " + failedName(c, name, path);
        if (!path.empty() && fileProblemOf(path) == FileProblem::NameTooLong)
            *failure += " (Name zu lang)";
    }
    return failure;
}

std::optional<std::string> loadData(const MachineContext& c, const Vector& name) {
    MatrixSet& m = *c.matrices;
    const std::pair<const char*, MatrixIndex> files[] = {{".lgz", kLongTermMatrix},
                                                         {".krz", kShortTermMatrix}};
    for (const auto& [extension, which] : files) {
        const std::string path = dataFilePath(c, name, extension);
        // A missing file is skipped without a message. Any other problem, or a name that gives no
        // path, ends the load with a message, after any earlier file has already been merged.
        if (const auto bytes = path.empty() ? std::nullopt : readFileBytes(path)) {
            addMatrixFileBytes(*bytes, m[which]);
            continue;
        }
        const FileProblem problem = path.empty() ? FileProblem::Unreadable : fileProblemOf(path);
        if (problem != FileProblem::Missing)
            return "+++ Datei l\xE4sst sich nicht lesen: " + failedName(c, name, path) + " (" +
                   std::string(reasonText(problem)) + ")";
    }
    return std::nullopt;
}

std::string romFilePath(std::string_view programFolder, int n) {
    return std::string(programFolder) + "rom/_rom.bits" + std::to_string(n);
}

void addRomBits(std::string_view bytes, AssocMatrix& m) {
    const long long cells = static_cast<long long>(m.size()) * m.size();
    long long k = 0;
    // Line by line as splitLines cuts them, without holding them all: at N = 8192 there are 67
    // million.
    std::size_t start = 0;
    // i runs one past the end so that a last line without a line end still counts. k < cells stops
    // reading once every cell has been passed.
    for (std::size_t i = 0; i <= bytes.size() && k < cells; ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes[i] != '\n' && bytes[i] != '\r') continue;
        // An empty remainder at the end means the data ended in a line end, and it adds no cell.
        if (end && start == i) break;
        // Every line other than exactly "00" sets its cell, an empty line between two line ends
        // included.
        if (bytes.substr(start, i - start) != "00") setCellOfIndex(m, k);
        ++k;
        if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

void loadRomIntoMatrix(std::string_view programFolder, int n, AssocMatrix& m) {
    // When readFileBytes gives nothing, the matrix stays as it was and nothing is reported.
    if (const auto bytes = readFileBytes(romFilePath(programFolder, n))) addRomBits(*bytes, m);
}

}  // namespace lumor
