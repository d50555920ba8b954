// The disturbance-kind window (" Zerstörungsart") and the main window's menu "Stören": the user
// picks a tool and a number of applications, and the tool damages a whole matrix that often.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/assoziativmatrizen.h"
#include "core/sprachlisten.h"
#include "core/stoerung.h"
#include "sitzung/einstellungen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumor {

class Session;

// Four exclusive choices, the field "Anzahl:" and the button "OK". It opens on the tool of the
// settings and their count (1 when that is not above 0); "OK" makes the chosen tool and the count
// the settings (a count that is not a whole number counts 1). Closing it otherwise changes none.
class DisturbanceDialog : public QDialog {
    Q_OBJECT
  public:
    DisturbanceDialog(const LanguageLists& lists, Settings& settings, QWidget* parent = nullptr);

    QRadioButton* choice(DisturbanceTool tool) const {
        return choices_[static_cast<std::size_t>(tool)];
    }
    DisturbanceTool chosenTool() const;
    QLineEdit* countField() const { return count_; }
    QPushButton* okButton() const { return ok_; }

  public slots:
    void accept() override;

  private:
    Settings& settings_;
    std::array<QRadioButton*, 4> choices_{};
    QLabel* countLabel_ = nullptr;
    QLineEdit* count_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The count the field stands for: its whole number, or 1 when it holds none.
int disturbanceCountFrom(const QString& text);

// The tool the settings hold.
DisturbanceTool disturbanceToolOf(const Settings& settings);

// Shows the dialog; by default modally. Tests put in a runner that answers it without a modal
// loop; an empty runner brings the modal showing back. Returns the runner that was in place.
using DisturbanceDialogRunner = std::function<void(DisturbanceDialog&)>;
DisturbanceDialogRunner setDisturbanceDialogRunner(DisturbanceDialogRunner runner);

// "Stören" > "Abfolgematrix" / "Befehlsmatrix": opens the dialog and, however it was closed,
// applies the settings' tool as many times as their count says to the matrix, whether or not a
// program is entered (a count below 1 applies nothing). The caller then redraws the matrix's view.
void disturbFromMenu(Session& session, MatrixIndex which, QWidget* parent);

}  // namespace lumor
