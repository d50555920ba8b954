// The dialog "Umgebungskodierung festlegen": the 5 × 5 coding field as a grid of numbers that the
// user fills in. Column a of the grid shows coding cells [a][1..5], row b shows [1..5][b]; a cell
// that holds 0 shows nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "worlds/kodierfeld.h"

namespace lumor {
class LanguageLists;
}

class QLineEdit;
class QPushButton;

namespace lumor {

class CodingFieldDialog : public QDialog {
    Q_OBJECT
  public:
    // The captions come from lists, in the current language.
    CodingFieldDialog(const CodingField& field, const LanguageLists& lists,
                      QWidget* parent = nullptr);

    // The grid cell of coding cell [a][b], a and b from 1 to 5.
    QLineEdit* cell(int a, int b) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* clearButton() const { return clear_; }

    // After "OK" the field the grid stands for; before, and after "Abbruch", the field it opened
    // with.
    const CodingField& field() const { return field_; }

  public slots:
    // "OK": the count becomes the number of filled cells, every cell the number its text reads as.
    void accept() override;
    // "löschen": empties every cell of the grid.
    void clearGrid();

  private:
    CodingField field_;
    QWidget* grid_ = nullptr;
    std::array<QLineEdit*, kCodingSide * kCodingSide> cells_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* clear_ = nullptr;
};

// Shows the dialog; by default modally. Tests put in a runner that answers it without a modal
// loop; an empty runner brings the modal showing back. Returns the runner that was in place.
using CodingFieldDialogRunner = std::function<void(CodingFieldDialog&)>;
CodingFieldDialogRunner setCodingFieldDialogRunner(CodingFieldDialogRunner runner);

// Opens the dialog on the field; true after "OK", and the field then holds what the grid says.
bool editCodingField(CodingField& field, const LanguageLists& lists, QWidget* parent);

}  // namespace lumor
