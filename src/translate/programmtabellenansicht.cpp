#include "translate/programmtabellenansicht.h"

#include <algorithm>

#include "core/texte.h"

namespace lumor {

namespace {

const std::string kNoMatch = " ? ";
const std::string kEmptyParameter = "<leer>";

// Captions of the column titles: "Zeile", "Folge", "Befehl", "Parameter 1", "Parameter 2",
// "Kommentar".
constexpr int kTitleCaptions[] = {271, 272, 273, 274, 275, 279};

// Comment parts start under the command column, past "%4s %4s  ".
constexpr std::size_t kCommentIndent = 11;

// Text already as wide as width, or wider, is returned unchanged and never cut.
std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

ProgramTableView::ProgramTableView(const Translator& translator, const CommandTable& commands,
                                   const LanguageLists& lists, CodeDisplay display)
    : t_(translator),
      commands_(commands),
      lists_(lists),
      display_(std::move(display)),
      count_(translator.program().count()) {
    // Line count + 1 is not indexed, so an address equal to its address shows as " ? ".
    for (int j = 1; j <= count_; ++j) add(addresses_, t_.program().line(j).address, j);
    for (int i = 1; i <= commands_.count(); ++i) add(commandCodes_, commands_.at(i).code, i);
    const auto& variables = t_.variables().entries();
    // Variable positions are 0-based, unlike the 1-based command positions; find's -1 for no match
    // keeps position 0 a valid hit.
    for (std::size_t i = 0; i < variables.size(); ++i)
        add(variableCodes_, variables[i].code, static_cast<int>(i));
}

std::uint64_t ProgramTableView::hashOf(const Vector& v) const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Each word is masked to positions 1..N before mixing, so bits beyond N cannot change the
    // hash, matching the comparison over N in find.
    for (int i = 0; i < wordsFor(display_.n); ++i) {
        h ^= v.word(i) & maskOfWord(display_.n, i);
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    return h;
}

void ProgramTableView::add(CodeIndex& index, const Vector& code, int position) const {
    index[hashOf(code)].push_back(position);
}

template <class CodeOf>
int ProgramTableView::find(const CodeIndex& index, const Vector& v, CodeOf codeOf) const {
    const auto it = index.find(hashOf(v));
    if (it == index.end()) return -1;
    // Different codes can share a hash, so each candidate is compared in full.
    for (int position : it->second)
        if (codeOf(position).sameAs(v, display_.n)) return position;
    return -1;
}

bool ProgramTableView::isEmptyCode(const Vector& v) const {
    return v.none(display_.n);
}

std::string ProgramTableView::lineNumberOf(const Vector& v) const {
    const int j = find(addresses_, v, [this](int k) { return t_.program().line(k).address; });
    return j < 0 ? kNoMatch : std::to_string(j);
}

int ProgramTableView::commandIndexOf(const Vector& v) const {
    const int i = find(commandCodes_, v, [this](int k) { return commands_.at(k).code; });
    // 0 can stand for no match here only because command positions start at 1.
    return i < 0 ? 0 : i;
}

std::string ProgramTableView::commandNameOf(const Vector& v) const {
    const int i = commandIndexOf(v);
    return i == 0 ? kNoMatch : commands_.at(i).name;
}

std::string ProgramTableView::variableNameOrCode(const Vector& v) const {
    const auto& variables = t_.variables().entries();
    const int i = find(variableCodes_, v,
                       [&variables](int k) { return variables[static_cast<std::size_t>(k)].code; });
    return i < 0 ? shown(v) : variables[static_cast<std::size_t>(i)].name;
}

std::string ProgramTableView::shown(const Vector& v) const {
    return vectorToDisplay(v, display_.n, display_.alphabet, display_.options);
}

std::vector<std::string> ProgramTableView::row(int j) const {
    if (j == 0) {
        std::vector<std::string> titles;
        for (int caption : kTitleCaptions) titles.push_back(lists_.caption(caption));
        return titles;
    }
    const MachineLine& m = t_.program().line(j);
    const int command = commandIndexOf(m.command);
    // A command whose first parameter kinds include a label shows parameter 1 as the number of the
    // line with that address; any other command shows a variable name or the code.
    const bool takesLabel = command != 0 && (commands_.at(command).kinds1 & kKindLabel) != 0;
    std::string param1 = kEmptyParameter;
    if (!isEmptyCode(m.param1))
        param1 = takesLabel ? lineNumberOf(m.param1) : variableNameOrCode(m.param1);
    // An all-0 address or next leaves a blank cell instead of a number.
    return {isEmptyCode(m.address) ? " " : std::to_string(j),
            isEmptyCode(m.next) ? " " : lineNumberOf(m.next),
            command == 0 ? kNoMatch : commands_.at(command).name,
            param1,
            isEmptyCode(m.param2) ? kEmptyParameter : shown(m.param2),
            m.comment};
}

std::vector<std::string> programTablePrintout(const std::vector<std::vector<std::string>>& rows,
                                              const std::string& title) {
    std::size_t widths[5] = {};
    // Columns 0 and 1 have a fixed width of 4, so only columns 2 to 4 are measured, the title row
    // included; in a column whose longest trimmed cell has 6 characters, "add" is padded with
    // three blanks.
    for (const auto& row : rows)
        for (std::size_t c = 2; c < 5 && c < row.size(); ++c)
            widths[c] = std::max(widths[c], trim(row[c]).size());
    auto cell = [](const std::vector<std::string>& row, std::size_t c) {
        return c < row.size() ? row[c] : std::string();
    };

    std::vector<std::string> lines = {title, ""};
    for (const auto& row : rows) {
        lines.push_back(padLeft(cell(row, 0), 4) + " " + padLeft(cell(row, 1), 4) + "  " +
                        padRight(cell(row, 2), widths[2]) + "  " +
                        padRight(cell(row, 3), widths[3]) + "  " +
                        padRight(cell(row, 4), widths[4]) + "  ");
        const std::string comment = cell(row, 5);
        if (comment.empty()) continue;
        std::size_t from = 0;
        while (true) {
            const std::size_t bar = comment.find('|', from);
            // npos - from reaches past the end, so the last part takes the rest; "a||b" gives the
            // lines "a", "" and "b".
            lines.push_back(std::string(kCommentIndent, ' ') + comment.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    }
    return lines;
}

}  // namespace lumor
