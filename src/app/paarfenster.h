// The question-answer window (" Frage-Antwort-Paare eingeben"): two edits above a two-column
// grid of pairs in a fixed-pitch font, the menus "Daten" and "Eintragen", a pop-up menu that
// locks and unlocks rows, the pair file's name and the changed flag. A locked row is drawn low
// (10 pixels instead of 18) and is left out of "ins ROM". Every show reads the pair file again.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "app/menuebeschriftung.h"
#include "app/rueckfragen.h"
#include "rom/paardatei.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace lumor {

class FileNamePanel;
class RomWindow;
class Session;

class PairWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kWindowNumber = 18;
    static constexpr int kOpenRowHeight = 18;
    static constexpr int kLockedRowHeight = 10;

    PairWindow(Session& session, RomWindow& rom, QWidget* parent = nullptr);
    ~PairWindow() override;

    EditorDialogs dialogs;

    // Menu "Daten".
    void addRow();     // "Neu"
    void deleteRow();  // "Löschen"
    void deleteAll();  // "Alles löschen"
    bool save();       // "Speichern"
    void saveAs();     // "Sichern als..."; never overwrites an existing file
    // Menu "Eintragen".
    void enterIntoRom();  // "ins ROM"
    // The pop-up menu.
    void setLocked(bool on);  // "sperren" / "freigeben"

    // Makes a row current and copies its texts into the edits.
    void selectRow(int row);
    // Message 3 in the save prompt when the pairs are changed; "Ja" saves, "Nein" forgets.
    void askToSaveIfModified();
    void applyCaptions();

    bool isChanged() const { return changed_; }
    const PairTable& rows() const { return rows_; }
    int currentRow() const { return current_; }
    QTableWidget& table() const { return *table_; }
    QLineEdit& questionEdit() const { return *question_; }
    QLineEdit& answerEdit() const { return *answer_; }
    QMenu& popupMenu() const { return *popup_; }
    FileNamePanel& fileNamePanel() const { return *namePanel_; }
    QLabel& changedPanel() const { return *changedPanel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void readPairs();
    void fillTable();
    void showRow(int row);
    void setChanged(bool on);
    void edited(bool question, const QString& text);
    std::string pairFile() const;

    Session& session_;
    RomWindow& rom_;
    PairTable rows_{PairRow{}};
    int current_ = 0;  // 0-based
    bool changed_ = false;
    bool filling_ = false;
    QLineEdit* question_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QTableWidget* table_ = nullptr;
    QMenu* popup_ = nullptr;
    FileNamePanel* namePanel_ = nullptr;
    QLabel* changedPanel_ = nullptr;
    MenuCaptions captions_;
};

}  // namespace lumor
