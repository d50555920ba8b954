#include "core/modellbeschreibung.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

// A bit density above this asks for more positions than any code can have, so the drawing is
// not even tried; this also keeps absurd densities out of the arithmetic of the drawing.
constexpr double kDensityBeyondAnyRoom = 200.0;

void applyDefaults(ModelParams& params, CommandTable& table, CodeAllocator& codes) {
    const int previousSize = params.matrixSize;
    params.name.clear();
    table.entries.clear();
    codes.reset(CodeClass::Commands);
    params.displayAlphabet = "01";
    params.features = 30;
    params.homunculi = 1;
    params.nxtVariant = 1;
    params.bitDensity = 1.0;
    params.randomBits = static_cast<int>(std::max(1LL, roundHalfEven(previousSize * 0.005)));
}

std::string allCharacters(int count) {
    std::string alphabet(static_cast<std::size_t>(count), '\0');
    for (int c = 0; c < count; ++c) alphabet[static_cast<std::size_t>(c)] = static_cast<char>(c);
    return alphabet;
}

// The code of a bit pattern: "0" gives 0, any other character 1. A pattern of another length
// than n is repeated until it is at least n long, and its last n characters are taken.
Vector patternCode(std::string_view pattern, int n) {
    const std::size_t length = pattern.size();
    const auto size = static_cast<std::size_t>(n);
    const std::size_t repeated = length >= size ? length : (size + length - 1) / length * length;
    Vector code;
    for (std::size_t p = 1; p <= size; ++p)
        if (pattern[(repeated - size + p - 1) % length] != '0') code.set(static_cast<int>(p));
    return code;
}

// The kinds named by the letters of the field; allowed lists the letters in the order of their
// bits ("vkzm": v 1, k 2, z 4, m 8).
ParamKinds kindsOf(std::string_view field, std::string_view allowed) {
    ParamKinds kinds = 0;
    for (std::size_t bit = 0; bit < allowed.size(); ++bit)
        if (field.find(allowed[bit]) != std::string_view::npos)
            kinds = static_cast<ParamKinds>(kinds | (1U << bit));
    return kinds;
}

class Reader {
  public:
    Reader(ModelParams& params, CommandTable& table, CodeAllocator& codes,
           const ModelReadReports& reports)
        : params_(params), table_(table), codes_(codes), reports_(reports) {}

    void readLine(std::string_view line) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const std::string key = lowerAscii(trim(line.substr(0, eq)));
        if (key.empty() || key.front() == '!') return;
        const std::string_view asWritten = trim(line.substr(eq + 1));
        const std::string value = lowerAscii(asWritten);
        setParameter(key, value, asWritten);
        if (key.front() == '$') addCommand(std::string_view(key).substr(1), value);
    }

  private:
    void setParameter(std::string_view key, std::string_view value, std::string_view asWritten) {
        if (key == "matsize") setMatrixSize(leadingInteger(value));
        if (key == "bitdichte") setBitDensity(value);
        if (key == "zufallsbits") params_.randomBits = static_cast<int>(leadingInteger(value));
        if (key == "merkmale")
            params_.features = std::max(1, int{std::uint8_t(leadingInteger(value))});
        if (key == "homunkuli")
            params_.homunculi = std::clamp(int{std::uint8_t(leadingInteger(value))}, 1, 10);
        if (key == "nxtvariante") params_.nxtVariant = std::uint16_t(leadingInteger(value));
        if (key == "name") params_.name = asWritten;
        if (key == "dispalphabet") {
            if (value.find("<ascii128>") != std::string_view::npos)
                params_.displayAlphabet = allCharacters(128);
            else if (value.find("<ascii256>") != std::string_view::npos)
                params_.displayAlphabet = allCharacters(256);
            else
                params_.displayAlphabet = asWritten;
        }
    }

    void setMatrixSize(long long size) {
        if (size >= 1 && size <= kMaxSize) {
            params_.matrixSize = static_cast<int>(size);
            return;
        }
        // clang-format off
        refuse("+++ Matrixgr\xF6\xDF" "e " + std::to_string(size) +
               " liegt au\xDF" "erhalb von 1 bis 8192; die bisherige Gr\xF6\xDF" "e " +
               std::to_string(params_.matrixSize) + " bleibt");
        // clang-format on
    }

    // A density of 0 or below, or no number at all, gives codes of one position each, which the
    // recognition of a run no longer tells apart: such a value is refused like a bad matrix size.
    // "nan" and "inf" are read by the number reading but are no densities either.
    void setBitDensity(std::string_view value) {
        const double density = leadingDecimal(value);
        if (std::isfinite(density) && density > 0.0) {
            params_.bitDensity = density;
            return;
        }
        std::ostringstream kept;
        kept << params_.bitDensity;
        refuse("+++ Bitdichte '" + std::string(value) +
               "' ist keine Zahl \xFC"
               "ber 0; die bisherige Bitdichte " +
               kept.str() + " bleibt");
    }

    // The value is the code field, then after the first comma the kinds of parameter 1, then
    // after the second comma the kinds of parameter 2.
    void addCommand(std::string_view name, std::string_view value) {
        if (table_.count() >= kMaxCommandWords) {
            if (!refusedCommands_)
                refuse("+++ Mehr als 8192 Befehlsw\xF6rter: \"" + std::string(name) +
                       "\" und alle weiteren werden nicht aufgenommen");
            refusedCommands_ = true;
            return;
        }
        const std::size_t first = value.find(',');
        const std::size_t second =
            first == std::string_view::npos ? first : value.find(',', first + 1);
        const std::string_view codeField = trim(value.substr(0, first));
        const std::string_view kinds1 =
            first == std::string_view::npos ? "" : value.substr(first + 1, second - first - 1);
        const std::string_view kinds2 =
            second == std::string_view::npos ? "" : value.substr(second + 1);

        CommandEntry& entry = table_.entries.emplace_back();
        entry.name = name;
        entry.kinds1 = kindsOf(trim(kinds1), "vkzm");
        entry.kinds2 = kindsOf(trim(kinds2), "vkz");
        entry.code = makeCode(codeField);
    }

    // "%" draws a fresh code disjoint from the table's codes; an empty field gives an all-0 code.
    Vector makeCode(std::string_view field) {
        if (field.empty()) return {};
        if (field != "%") {
            const Vector code = patternCode(field, params_.matrixSize);
            codes_.markUsed(CodeClass::Commands, code);
            return code;
        }
        std::optional<Vector> code;
        if (params_.bitDensity <= kDensityBeyondAnyRoom)
            code = codes_.allocate(CodeClass::Commands, params_.matrixSize,
                                   std::max(0.0, params_.bitDensity));
        if (code) return *code;
        if (reports_.noRoomForCode) reports_.noRoomForCode();
        return {};
    }

    void refuse(const std::string& message) {
        if (reports_.refused) reports_.refused(message);
    }

    ModelParams& params_;
    CommandTable& table_;
    CodeAllocator& codes_;
    const ModelReadReports& reports_;
    bool refusedCommands_ = false;
};

}  // namespace

void readModelDescription(std::string_view bytes, ModelParams& params, CommandTable& table,
                          CodeAllocator& codes, const ModelReadReports& reports) {
    applyDefaults(params, table, codes);
    Reader reader(params, table, codes, reports);
    for (const std::string& line : splitLines(bytes)) reader.readLine(line);
}

bool isModelDescription(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    static constexpr std::string_view kKeys[] = {"matsize",  "bitdichte",   "zufallsbits",
                                                 "merkmale", "homunkuli",   "nxtvariante",
                                                 "name",     "dispalphabet"};
    bool otherLines = false;
    for (const std::string& line : splitLines(bytes)) {
        const std::string_view t = trim(line);
        if (t.empty() || t.front() == '!') continue;
        const std::size_t eq = t.find('=');
        const std::string key =
            eq == std::string_view::npos ? std::string() : lowerAscii(trim(t.substr(0, eq)));
        if (startsWith(key, "$") ||
            std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys))
            return true;
        otherLines = true;
    }
    return !otherLines;
}

ModelFileStatus readModelFile(std::string_view programFolder, std::string_view modelFileSetting,
                              const LanguageLists& lists, ModelParams& params, CommandTable& table,
                              CodeAllocator& codes, const ModelReadReports& reports) {
    const std::string storedName = joinStoredName(programFolder, modelFileSetting);
    const std::optional<TextFile> file = readTextFile(storedName);
    if (!file)
        return {false,
                lists.message(32) + " " + storedName + " (" + unreadableReason(storedName) + ")"};
    if (!isModelDescription(file->bytes))
        return {false, lists.message(32) + " " + storedName + " (keine Modellbeschreibung)"};
    readModelDescription(file->bytes, params, table, codes, reports);
    return {true, {}};
}

}  // namespace lumor
