// The main window's program files: new, open, reopen, save, save as, the recent list and the
// model change.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <filesystem>

#include "app/dateinamenfeld.h"
#include "app/durovufenster.h"
#include "app/hauptfenster.h"
#include "app/hilfefenster.h"
#include "app/homunkulusfenster.h"
#include "app/nxtfenster.h"
#include "app/programmeditor.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/robotfenster.h"
#include "app/turtlefenster.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// The chosen path with ".txt" added when it holds none.
QString withTxt(QString path) {
    // The check looks anywhere in the path and ignores case. "prog" becomes "prog.txt", while
    // "a.TXT" and "a.txt.bak" stay as they are.
    if (!path.contains(QStringLiteral(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
    return path;
}

}  // namespace

// Keeps the recent list newest first. The name is stored with forward slashes and without
// everything up to "programme/", found case-insensitively. For example, "Programme/demo/a.txt" is
// stored as "demo/a.txt".
void rememberRecentProgram(std::vector<std::string>& recent, const std::string& programName) {
    std::string name = withSlashes(programName);
    const std::string marker = "programme/";
    if (const std::size_t at = lowerAscii(name).find(marker); at != std::string::npos)
        name.erase(0, at + marker.size());
    auto known = std::find_if(recent.begin(), recent.end(),
                              [&](const std::string& entry) { return withSlashes(entry) == name; });
    if (known != recent.end()) {
        // Moves the known entry to the front and shifts the ones before it down by one. For
        // example, {a, b, c} with b becomes {b, a, c}. The front is then set to the normalised
        // name.
        std::rotate(recent.begin(), known, known + 1);
        recent.front() = name;
        return;
    }
    recent.insert(recent.begin(), name);
    // A new name goes in front, and the oldest entries beyond kListCapacity are dropped.
    if (recent.size() > Settings::kListCapacity) recent.resize(Settings::kListCapacity);
}

QString MainWindow::programsFolder() const {
    return QDir(QString::fromStdString(session_.programFolder()))
        .filePath(QStringLiteral("programme"));
}

QString MainWindow::programFilter() const {
    return toQt(session_.lists.message(26)) + QStringLiteral(" (*.txt *.TXT)");
}

// The name of a chosen file relative to the program folder, as the settings store it.
std::string MainWindow::relativeName(const QString& chosenPath) const {
    const QDir folder(QString::fromStdString(session_.programFolder()));
    // Names are relative to the program folder, so files in its programme subfolder come out as
    // "programme/x.txt". That is the prefix openRecent adds back.
    return fromQt(QDir::fromNativeSeparators(folder.relativeFilePath(chosenPath)));
}

bool MainWindow::fileExists(const std::string& programName) const {
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing.
    return std::filesystem::exists(resolvePath(session_.programFolder() + programName), error);
}

void MainWindow::askToSaveIfModified() {
    // Only a modified text prompts. If the user declines, the caller goes on and the edits are
    // replaced.
    if (modified_ && dialogs.askSave(toQt(session_.lists.message(1)))) save();
}

void MainWindow::newProgram() {
    askToSaveIfModified();
    const QString chosen =
        dialogs.saveFile(toQt(session_.lists.caption(2)), programsFolder(), programFilter())
            .trimmed();
    if (chosen.isEmpty()) return;
    const QFileInfo file(chosen);
    const std::string name =
        relativeName(file.dir().filePath(withTxt(file.fileName().trimmed().toLower())));
    // A new program never overwrites an existing file.
    if (fileExists(name)) {
        dialogs.showError(toQt(name) + QLatin1Char(' ') + toQt(session_.lists.message(5)));
        return;
    }
    session_.setProgramFile(name);
    showText({});
    translateNow();
    afterProgramChanged(name);
    // False keeps the model windows open, and only the protocol and subroutine editor close.
    closeProgramWindows(false);
    writeSettings();
    setModified(false);
}

void MainWindow::openProgram() {
    askToSaveIfModified();
    const QString chosen =
        dialogs.openFile(toQt(session_.lists.caption(3)), programsFolder(), programFilter());
    if (chosen.trimmed().isEmpty()) return;
    loadProgram(relativeName(withTxt(chosen.trimmed())));
}

void MainWindow::openRecent(int place) {
    const std::vector<std::string>& recent = session_.settings.recentPrograms;
    // The place is 1-based, and a place outside the list is ignored.
    if (place < 1 || place > static_cast<int>(recent.size())) return;
    const std::string name =
        "programme/" + withSlashes(recent[static_cast<std::size_t>(place - 1)]);
    askToSaveIfModified();
    loadProgram(name);
}

bool MainWindow::loadProgram(const std::string& programName) {
    // No program loads while a run is going on.
    if (session_.control.running) return false;
    if (!session_.loadProgram(programName)) {
        dialogs.showError(toQt("+++ Datei l\xE4sst sich nicht lesen: " + programName));
        return false;
    }
    // The loaded text replaces the editor's, so any delayed translation of the old text is
    // cancelled.
    lateTranslation_.stop();
    textPending_ = false;
    showText(session_.programText());
    editor_->moveCursor(QTextCursor::Start);
    editor_->ensureCursorVisible();
    // The session already holds the loaded text, so only the counter, timer and display are
    // updated, as translationDone does, without sending the editor's lines back.
    ++translations_;
    lastTranslation_.restart();
    showTranslation();
    afterProgramChanged(session_.programFile());
    closeProgramWindows(true);
    writeSettings();
    setModified(false);
    return true;
}

bool MainWindow::save() {
    // When the write fails, the text stays marked modified.
    if (!writeProgramFile(session_.programFile())) return false;
    setModified(false);
    return true;
}

void MainWindow::saveAs() {
    const QString chosen =
        dialogs.saveFile(toQt(session_.lists.caption(5)), programsFolder(), programFilter())
            .trimmed();
    if (chosen.isEmpty()) return;
    // Writes the text under the new name only. The current program, recent list and modified flag
    // stay as they are, and unlike newProgram the name is not lower-cased.
    const std::string name = relativeName(withTxt(chosen));
    if (fileExists(name)) {
        dialogs.showError(toQt(name) + QLatin1Char(' ') + toQt(session_.lists.message(5)));
        return;
    }
    writeProgramFile(name);
}

// The editor's lines, each ended by a line feed; a program read from UTF-8 is written back so.
bool MainWindow::writeProgramFile(const std::string& programName) {
    std::string bytes;
    for (const std::string& line : editorLines()) bytes.append(line).append("\n");
    // A program read as UTF-8 is converted back so the file keeps its encoding.
    if (session_.programFromUtf8()) bytes = windows1252ToUtf8(bytes);
    if (writeFileAtomically(session_.programFolder() + programName, bytes)) return true;
    dialogs.showError(toQt(programName) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
    return false;
}

void MainWindow::afterProgramChanged(const std::string& programName) {
    session_.settings.currentProgram = programName;
    rememberRecentProgram(session_.settings.recentPrograms, programName);
    refreshRecentMenu();
    refreshFileName();
}

void MainWindow::refreshRecentMenu() {
    const std::vector<std::string>& recent = session_.settings.recentPrograms;
    // Actions beyond the list's length are hidden. The accelerator digit is (i + 1) % 10, so the
    // tenth entry gets "&0".
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        action->setVisible(i < recent.size());
        if (i < recent.size())
            action->setText(QStringLiteral("&%1 ").arg((i + 1) % 10) + toQt(recent[i]));
    }
    // The recent menu is disabled while the list is empty.
    recentMenu_->menuAction()->setEnabled(!recent.empty());
}

void MainWindow::refreshFileName() {
    fileName_->setName(QString::fromStdString(session_.programFolder()),
                       toQt(session_.programFile()));
    // An edited text is shown in the panel's link colour until it is saved.
    QPalette p = fileName_->palette();
    p.setColor(QPalette::WindowText,
               palette().color(modified_ ? QPalette::Link : QPalette::WindowText));
    fileName_->setPalette(p);
}

// A new program closes the windows that showed the old one's run; a program opened from a file
// closes the model windows too.
void MainWindow::closeProgramWindows(bool modelWindows) {
    // The turtle, NXT and subroutine windows are checked for null because they are created later
    // or on demand.
    protocol_->close();
    if (subroutineEditor_) subroutineEditor_->close();
    if (modelWindows) {
        durovu_->close();
        robot_->close();
        if (turtle_) turtle_->close();
        homunculus_->close();
        if (nxt_) nxt_->close();
        if (subroutineList_) subroutineList_->close();
    }
}

void MainWindow::changeModel() {
    // The model cannot change during a run.
    if (session_.control.running) return;
    const QString chosen = dialogs.openFile(
        toQt(session_.lists.message(24)),
        QDir(QString::fromStdString(session_.programFolder())).filePath(QStringLiteral("modelle")),
        toQt(session_.lists.message(25)) + QStringLiteral(" (*.txt *.TXT)"));
    if (chosen.trimmed().isEmpty()) return;
    // Pending edits are translated first, so the model switch starts from the current text.
    if (textPending_) translateNow();
    const std::string previous = session_.settings.currentModel;
    session_.settings.currentModel = relativeName(chosen.trimmed());
    // If the model cannot be switched, the previous setting is restored.
    if (!switchModelIfNeeded()) session_.settings.currentModel = previous;
}

}  // namespace lumor
