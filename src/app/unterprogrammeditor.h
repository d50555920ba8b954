// The subroutine editor (" Unterprogrammeditor"): a second program editor for the files of
// subroutines, with its own file menu, the machine-line numbers of the last translation and a
// message panel for the errors of subroutine lines. Saving emits saved(), so that the main
// window translates its program again.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/rueckfragen.h"

class QAction;
class QLabel;
class QPrinter;

namespace lumor {

class FileNamePanel;
class ProgramEditor;
class Session;

// The stored name of a subroutine's file: program folder + the folder of the current program +
// the name in lower case + ".txt".
QString subroutineFileOf(const QString& name, Session& session);
// The main editor's double click: a selection whose trimmed, lower-cased text begins with "§"
// names a subroutine (the word after it); its file as above, empty for any other selection.
QString subroutineFileOfSelection(const QString& selection, Session& session);

// The questions a person answers; replaceable so that tests answer them without a modal loop.
using SubroutineEditorDialogs = EditorDialogs;

class SubroutineEditor : public QMainWindow {
    Q_OBJECT
  public:
    explicit SubroutineEditor(Session& session, QWidget* parent = nullptr);
    ~SubroutineEditor() override;

    SubroutineEditorDialogs dialogs;

    // Loads a file by its stored name (after the save question when the text is modified) and
    // shows it with the numbers of the last translation. False when it cannot be read; the
    // editor stays as it was.
    bool openFile(const QString& storedName);

    // Menu "Datei".
    void newFile();  // "Neu"
    void open();     // "Öffnen"
    bool save();     // "Speichern"; emits saved()
    void saveAs();   // "Sichern als..."; never overwrites an existing file
    void setUpPrinter();
    void print();
    // Asks message 4 when the text is modified and saves on "Ja" (the main window's closing).
    void askToSaveIfModified();
    void applyCaptions();

    // After every translation: the message panel (the last subroutine error, creme), the file
    // an error belongs to when the text is not modified, and the machine-line numbers.
    void refresh();
    // Colours the text again with the model's command words (after a change of model).
    void recolour();

    bool isModified() const { return modified_; }
    // The stored name of the file shown; empty before one was opened.
    const QString& fileName() const { return fileName_; }
    ProgramEditor& editor() const { return *editor_; }
    QLabel& messagePanel() const { return *messages_; }
    FileNamePanel& fileNamePanel() const { return *namePanel_; }

  signals:
    // The file was written; the main program is to be translated again.
    void saved();
    // A double click in the editor: the main program is to be translated again.
    void translateRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    QString caption(int number) const;
    void installDefaultDialogs();
    void showFile(const QString& storedName, const QStringList& lines);
    bool writeTo(const QString& storedName);
    void setModified(bool on);
    void refreshNumbers();
    void markErrors();
    void refreshName();
    QString currentError() const;
    QString folder() const;
    QString filter() const;
    QString storedNameOf(const QString& chosenPath) const;

    Session& session_;
    ProgramEditor* editor_ = nullptr;
    QLabel* messages_ = nullptr;
    FileNamePanel* namePanel_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool printerChosen_ = false;  // "Drucker einrichten..." chose the printer for the next printout
    std::vector<std::pair<QAction*, int>> captioned_;  // menus and entries with caption numbers
    QString fileName_;
    // The last error whose file the editor took up; an error is followed once, so that a file
    // opened afterwards stays.
    QString followedError_;
    bool fromUtf8_ = false;  // written back as UTF-8, the way it came
    bool modified_ = false;
    bool suppressChange_ = false;
};

}  // namespace lumor
