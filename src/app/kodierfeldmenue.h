// The menu "Kodierfeld" that the world windows share: "Neu", "Laden...", "Bearbeiten" and
// "Sichern als..." on the world's coding field and the name of its coding-field file.
//
// "Neu" asks for a file name (".kod.txt" appended when missing), empties the coding field, opens
// the coding dialog and writes the file however the dialog was closed, so a cancelled "Neu" leaves
// an empty coding field on disk. "Bearbeiten" writes only after "OK". "Laden..." reads a file,
// "Sichern als..." writes one under a new name. Names are kept relative to the program folder;
// each operation that names a file makes it the world's coding-field file.
#pragma once

#include <QMenu>
#include <QString>
#include <functional>
#include <string>

#include "core/sprachlisten.h"
#include "worlds/kodierfeld.h"

namespace lumor {

// The questions the menu asks; replaceable so that tests answer them without a dialog.
struct CodingFieldDialogs {
    // File dialogs opening in a folder; the chosen path, empty when cancelled.
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        openFile;
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        saveFile;
    // The coding dialog on the field; true after "OK" with the field changed.
    std::function<bool(CodingField& field)> edit;
    // The error window (" +++ Fehler").
    std::function<void(const QString& text)> showError;
};

// The real dialogs, each opening over the given window.
CodingFieldDialogs defaultCodingFieldDialogs(QWidget* parent, const LanguageLists& lists);

// What a world hands the menu: its coding field, the name of its coding-field file (kept by the
// world, persisted in its settings) and the name that stands in while that one is empty.
struct CodingFieldSource {
    CodingField* field = nullptr;
    std::string* fileName = nullptr;
    std::string defaultName;
};

class CodingFieldMenu : public QMenu {
    Q_OBJECT
  public:
    CodingFieldMenu(std::string programFolder, const LanguageLists& lists, CodingFieldSource source,
                    QWidget* parent = nullptr);

    void setDialogs(CodingFieldDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The captions of the current language (360 to 364).
    void applyCaptions();

    QAction* newAction() const { return new_; }
    QAction* loadAction() const { return load_; }
    QAction* editAction() const { return edit_; }
    QAction* saveAsAction() const { return saveAs_; }

    void newFile();
    void load();
    void edit();
    void saveAs();

  signals:
    // The coding-field file name changed; the window shows it again.
    void fileNameChanged();
    // The coding field changed.
    void fieldChanged();

  private:
    QString folder() const;
    QString filter() const;
    // The chosen path as a name relative to the program folder, trimmed.
    std::string storedName(const QString& chosen) const;
    void useName(const std::string& name);
    void write(const std::string& name);

    std::string programFolder_;
    const LanguageLists& lists_;
    CodingFieldSource source_;
    CodingFieldDialogs dialogs_;
    QAction* new_ = nullptr;
    QAction* load_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* saveAs_ = nullptr;
};

}  // namespace lumor
