// The ROM window (" ROM "): the grid of the ROM image with the menus "ROM" and "Lernen", the
// ROM bit file's name and the changed flag (red while set). While the window is visible its grid
// is the ROM that "laderom" reads, unsaved edits included; every show reads the file again.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/menuebeschriftung.h"
#include "app/rueckfragen.h"
#include "rom/lerndatei.h"
#include "rom/paardatei.h"
#include "rom/romabbild.h"

class QBoxLayout;
class QLabel;
class QProgressBar;

namespace lumor {

class FileNamePanel;
class PairWindow;
class RomGrid;
class Session;

// The small panel of a changed flag: red while set, the window's colour otherwise.
void showChangedFlag(QLabel& panel, bool changed);
// The changed-flag panel of the ROM and pair windows, a small sunken square added to row.
QLabel* addChangedPanel(QBoxLayout& row, QWidget* parent);

class RomWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kWindowNumber = 3;

    // Makes "laderom" of the session read this window's ROM.
    explicit RomWindow(Session& session, QWidget* parent = nullptr);
    ~RomWindow() override;

    EditorDialogs dialogs;

    // Menu "ROM".
    bool save();     // "Speichern"
    void load();     // "Laden"
    void clear();    // "Löschen"
    void fillAll();  // "Füllen"
    // Menu "Lernen".
    void showPairs();  // "Frage-Antwort-Paare" (F10)
    void learnFile();  // "Lerndatei" (F11)
    // "ins ROM" of the pair window: the open rows set cells of the grid. The window is shown
    // first when it is hidden, so that the entries land in the ROM read from the file.
    void enterPairs(const PairTable& rows);

    // Message 2 in the save prompt when the grid is changed; "Ja" saves, "Nein" forgets.
    void askToSaveIfModified();
    void applyCaptions();
    // Keeps the places of this window and the pair window in the settings while they show.
    void storeWindowPlaces();

    // "laderom": the grid when the window is visible, else the ROM bit file.
    void pourInto(AssocMatrix& m);

    bool isChanged() const { return changed_; }
    const RomImage& image() const { return image_; }
    RomGrid& grid() const { return *grid_; }
    FileNamePanel& fileNamePanel() const { return *namePanel_; }
    QLabel& changedPanel() const { return *changedPanel_; }
    PairWindow& pairWindow() const { return *pairs_; }
    RomCoding coding() const;
    std::string romFile() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    // Reads the ROM bit file into the grid, creating an all-clear one when it is missing.
    void readRomFile();
    void setChanged(bool on);
    // Long reads and writes move the progress bar and keep the windows painted.
    void showProgress(double done);

    Session& session_;
    RomImage image_;
    bool changed_ = false;
    RomGrid* grid_ = nullptr;
    FileNamePanel* namePanel_ = nullptr;
    QLabel* changedPanel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::unique_ptr<PairWindow> pairs_;
    MenuCaptions captions_;
};

}  // namespace lumor
