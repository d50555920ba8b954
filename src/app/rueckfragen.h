// The small modal windows of a run: the single-step prompt (" Einzelschritt"), the continue
// prompt of the models' "warte" command, and the error window (" +++ Fehler").
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "machine/lauf.h"
#include "sitzung/einstellungen.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace lumor {

// "Weiter?" with "Ja" (the default button), "Nein" and "Abbruch" (the cancel button: Escape and
// closing the window answer it too).
class SingleStepPrompt : public QDialog {
    Q_OBJECT
  public:
    explicit SingleStepPrompt(const LanguageLists& lists, QWidget* parent = nullptr);
    StepAnswer answer() const { return answer_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    void answerWith(StepAnswer answer);

    StepAnswer answer_ = StepAnswer::Cancel;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// A window with a blank caption, the text and the one button "Ja" (caption 335).
class ContinuePrompt : public QDialog {
    Q_OBJECT
  public:
    ContinuePrompt(const LanguageLists& lists, const QString& text, QWidget* parent = nullptr);
    QString text() const;
    QPushButton* yesButton() const { return yes_; }

  private:
    QLabel* text_ = nullptr;
    QPushButton* yes_ = nullptr;
};

// Shows the prompt modally where it stood last time, and keeps its place in the settings.
StepAnswer askSingleStep(QWidget* parent, Settings& settings, const LanguageLists& lists);
void askToContinue(QWidget* parent, const QString& text, Settings& settings,
                   const LanguageLists& lists);

// The error window: caption 180 (" +++ Fehler"), the text and the button caption 181 ("OK").
void showErrorWindow(QWidget* parent, const LanguageLists& lists, const QString& text);
// The save prompt " Abspeichern?" with the question and "Ja"/"Nein"; true for "Ja". It keeps
// its place in the settings as window 14.
bool askToSave(QWidget* parent, const LanguageLists& lists, Settings& settings,
               const QString& question);

class Session;

// The questions a program editor asks; replaceable so that tests answer them without a dialog.
struct EditorDialogs {
    // A file dialog opening in a folder; the chosen path, empty when cancelled.
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        openFile;
    // The editor refuses existing files itself, with its own message.
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>
        saveFile;
    // The save prompt (" Abspeichern?") with the question; true for "Ja".
    std::function<bool(const QString& question)> askSave;
    // The error window (" +++ Fehler").
    std::function<void(const QString& text)> showError;
    // The printer set-up; true when the printer is to be used.
    std::function<bool(QPrinter& printer)> setUpPrinter;
};

// The real dialogs, each opening over the given window.
EditorDialogs defaultEditorDialogs(QWidget* parent, Session& session);

}  // namespace lumor
