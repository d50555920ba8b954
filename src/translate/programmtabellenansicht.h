// The program table in readable form: every machine line with its number, the number of the line
// that follows, the command word, both parameters as line numbers, variable names or codes, and
// the comment; and the same rows as a printout in columns.
//
// Codes are decoded by comparing them with the symbol tables over the matrix size N; the first
// match in table order wins. Indexes over the addresses, command codes and variable codes are
// built once, so decoding a large program costs no search through every line per cell.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/modell.h"
#include "core/sprachlisten.h"
#include "translate/tabellendaten.h"
#include "translate/uebersetzer.h"

namespace lumor {

class ProgramTableView {
  public:
    // The translator, commands and lists must outlive the view; a new translation needs a new
    // view. display is how the main window's machine-line table shows codes (its n is N).
    ProgramTableView(const Translator& translator, const CommandTable& commands,
                     const LanguageLists& lists, CodeDisplay display);

    // All positions 1..N are 0.
    bool isEmptyCode(const Vector& v) const;
    // The smallest line number 1..count whose address equals v, in decimal; " ? " when none.
    std::string lineNumberOf(const Vector& v) const;
    // The name of the first command word whose code equals v; " ? " when none.
    std::string commandNameOf(const Vector& v) const;
    // The name of the first variable whose code equals v, else v's display form.
    std::string variableNameOrCode(const Vector& v) const;

    // Rows 0..count + 1: row 0 the six column titles, row j machine line j (row count + 1 the
    // line after the last, which has only an address).
    int rows() const { return count_ + 2; }
    std::vector<std::string> row(int j) const;

  private:
    // Candidate indexes (ascending) by a hash of positions 1..N; a candidate is checked for
    // exact equality before it counts.
    using CodeIndex = std::unordered_map<std::uint64_t, std::vector<int>>;
    std::uint64_t hashOf(const Vector& v) const;
    void add(CodeIndex& index, const Vector& code, int position) const;
    template <class CodeOf>
    int find(const CodeIndex& index, const Vector& v, CodeOf codeOf) const;
    int commandIndexOf(const Vector& v) const;  // 1-based, 0 when none
    std::string shown(const Vector& v) const;

    const Translator& t_;
    const CommandTable& commands_;
    const LanguageLists& lists_;
    CodeDisplay display_;
    int count_ = 0;
    CodeIndex addresses_;
    CodeIndex commandCodes_;
    CodeIndex variableCodes_;
};

// The printout of the rows (as ProgramTableView::row gives them): the title line, an empty line,
// then every row as "%4s %4s  %-w2s  %-w3s  %-w4s  " of its columns 0 to 4, w being the largest
// trimmed length in that column over all rows; the parts of a row's comment, split at every "|",
// follow it on lines of their own.
std::vector<std::string> programTablePrintout(const std::vector<std::vector<std::string>>& rows,
                                              const std::string& title);

}  // namespace lumor
