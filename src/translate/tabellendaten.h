// What the main window's three tables show after a translation: the variables with their codes,
// the labels with their line numbers, and the machine lines with their five codes.
//
// Row 0 holds the column titles; a table has at least one data row, empty when there is nothing
// to show. Cells are produced on demand, so a view shows large programs without building every
// text first.
#pragma once

#include <string>
#include <vector>

#include "core/anzeige.h"
#include "core/sprachlisten.h"
#include "translate/uebersetzer.h"

namespace lumor {

struct CodeDisplay {
    int n = 16;
    std::string alphabet = "01";
    DisplayOptions options;
};

class TranslationTables {
  public:
    TranslationTables(const Translator& translator, const LanguageLists& lists, CodeDisplay display)
        : t_(translator), lists_(lists), display_(std::move(display)) {}

    // Variables: "Variable", "Adresse"; max(variables + 1, 2) rows.
    int variableRows() const;
    std::vector<std::string> variableRow(int row) const;
    // Labels: "Sprungmarke", "Befehlszeile"; max(labels + 1, 2) rows.
    int labelRows() const;
    std::vector<std::string> labelRow(int row) const;
    // Machine lines: "Zeile", "Folgezeile", "Befehl", "Parameter 1", "Parameter 2";
    // max(count + 2, 2) rows, row i showing machine line i for i = 1..count + 1.
    int machineRows() const;
    std::vector<std::string> machineRow(int row) const;

  private:
    std::string shown(const Vector& code) const;

    const Translator& t_;
    const LanguageLists& lists_;
    CodeDisplay display_;
};

}  // namespace lumor
