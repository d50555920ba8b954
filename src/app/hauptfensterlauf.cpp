// The main window's editing and translation, entering and starting a program.
#include <QLabel>
#include <QProgressBar>

#include "app/durovufenster.h"
#include "app/hauptfenster.h"
#include "app/hilfefenster.h"
#include "app/homunkulusfenster.h"
#include "app/nxtfenster.h"
#include "app/programmeditor.h"
#include "app/qttext.h"
#include "app/robotfenster.h"
#include "app/tabellenbereich.h"
#include "app/turtlefenster.h"
#include "sitzung/sitzung.h"
#include "translate/zeilennummern.h"

namespace lumor {

namespace {

const QColor kErrorPanelColour(255, 251, 240);  // creme
constexpr int kShownEnterMessages = 20;

}  // namespace

std::vector<std::string> MainWindow::editorLines() const {
    return fromQt(editor_->lines());
}

// The program itself replaces the text: no edit.
void MainWindow::showText(const std::vector<std::string>& lines) {
    suppressChange_ = true;
    editor_->setLines(toQt(lines));
    suppressChange_ = false;
}

void MainWindow::setModified(bool on) {
    modified_ = on;
    refreshFileName();
}

// Every edit marks the text modified and not entered; it is translated again at once when the
// last translation is older than the waiting time, else as soon as that time is over.
void MainWindow::textEdited() {
    if (suppressChange_) return;
    if (!modified_) setModified(true);
    session_.matrices.programEntered = false;
    progress_->setValue(0);
    textPending_ = true;
    const qint64 delay = std::max(session_.settings.translationDelay, 0);
    const qint64 passed = lastTranslation_.elapsed();
    if (passed > delay)
        translateNow();
    else if (!lateTranslation_.isActive())
        lateTranslation_.start(static_cast<int>(delay - passed + 1));
}

void MainWindow::translateNow() {
    lateTranslation_.stop();
    textPending_ = false;
    session_.setProgramText(editorLines());
    translationDone();
}

void MainWindow::translationDone() {
    ++translations_;
    lastTranslation_.restart();
    showTranslation();
}

void MainWindow::showTranslation() {
    Translator& t = session_.translator();
    recolourIfModelChanged();
    editor_->setMachineLines(firstMachineLines(t, session_.programText()));
    markErrors();
    tables_->refresh();
    if (t.abortMessage())
        showMessage(toQt(*t.abortMessage()), true);
    else
        showMessage(toQt(t.mainPanel()), !t.errors().empty());
    refreshViewWindows();
}

void MainWindow::showMessage(const QString& text, bool error) {
    messages_->setText(text);
    QPalette p = palette();
    if (error) p.setColor(QPalette::Window, kErrorPanelColour);
    messages_->setPalette(p);
}

void MainWindow::commentLines() {
    changeLines(&ProgramEditor::commentSelectedLines);
}

void MainWindow::uncommentLines() {
    changeLines(&ProgramEditor::uncommentSelectedLines);
}

// Commenting changes the text as the program's own edit; the text then differs from the file
// and from what was entered, and is translated at once.
void MainWindow::changeLines(void (ProgramEditor::*change)()) {
    suppressChange_ = true;
    (editor_->*change)();
    suppressChange_ = false;
    setModified(true);
    session_.matrices.programEntered = false;
    progress_->setValue(0);
    translateNow();
}

void MainWindow::deleteAll() {
    if (!dialogs.confirmDeleteAll()) return;
    editor_->clear();
    setModified(true);
}

void MainWindow::checkSyntax() {
    translateNow();
    if (const auto& abort = session_.translator().abortMessage()) dialogs.showError(toQt(*abort));
}

void MainWindow::enterProgram() {
    if (session_.control.running) return;
    if (textPending_) session_.setProgramText(editorLines());
    textPending_ = false;
    lateTranslation_.stop();
    session_.enter();
    translationDone();
    if (matrixViews_) matrixViews_->refreshAll();
    progress_->setValue(100);
    showEnterMessages();
}

// The address check's messages, at most a screenful of them in one window.
void MainWindow::showEnterMessages() {
    const std::vector<std::string>& messages = session_.enterMessages();
    if (messages.empty()) return;
    QStringList shown;
    for (std::size_t i = 0; i < messages.size() && i < kShownEnterMessages; ++i)
        shown << toQt(messages[i]);
    if (messages.size() > kShownEnterMessages) shown << QStringLiteral("...");
    dialogs.showError(shown.join(QLatin1Char('\n')));
}

bool MainWindow::switchModelIfNeeded() {
    Settings& s = session_.settings;
    if (sameStoredName(s.currentModel, session_.modelLastRead)) return true;
    help_->close();
    if (const auto error = session_.loadModel(s.currentModel)) {
        dialogs.showError(toQt(*error));
        return false;
    }
    translationDone();
    refreshCaption();
    if (!session_.modelMessages().empty()) showMessage(toQt(session_.modelMessages().back()), true);
    return true;
}

// "Start": the model the program names, the program entered, the model's window shown; the
// window starts the run when it becomes active.
void MainWindow::start() {
    if (session_.control.running) {
        const ModelKind kind = modelKindOf(session_.params.name);
        QWidget* running = kind == ModelKind::Robot        ? static_cast<QWidget*>(robot_)
                           : kind == ModelKind::Homunkulus ? static_cast<QWidget*>(homunculus_)
                                                           : static_cast<QWidget*>(durovu_);
        if (kind == ModelKind::Nxt && nxt_) running = nxt_.get();
        running->show();
        running->raise();
        return;
    }
    if (textPending_) translateNow();
    const std::string previous = session_.settings.currentModel;
    const std::string& named = session_.translator().namedModel();
    if (!named.empty() && !sameStoredName(named, previous)) session_.settings.currentModel = named;
    if (!switchModelIfNeeded()) {
        session_.settings.currentModel = previous;
        return;
    }
    // The desktop asks before it runs a faulty program; the command line runs it as it is.
    if (const auto errors = static_cast<int>(session_.translator().errors().size());
        errors > 0 && !dialogs.confirmRunWithErrors(errors))
        return;
    if (!session_.matrices.programEntered) enterProgram();
    switch (modelKindOf(session_.params.name)) {
        case ModelKind::Durovu9:
            durovu_->requestRun();
            return;
        case ModelKind::Robot:
            robot_->requestRun();
            return;
        case ModelKind::Homunkulus:
            homunculus_->requestRun();
            return;
        case ModelKind::Nxt:
            nxtWindow().requestRun();
            return;
        default:
            break;
    }
    if (modelKindOf(session_.params.name) == ModelKind::Turtle) {
        turtle_->requestRun();
        return;
    }
    dialogs.showError(QStringLiteral("+++ Das Modell '") + toQt(session_.params.name) +
                      QStringLiteral("' hat in dieser Fassung noch kein Fenster; "
                                     "Programme laufen hier im Modell 'Durovu 9'."));
}

void MainWindow::showRobot() {
    robot_->prepareAndShow();
}

void MainWindow::showHomunculus() {
    homunculus_->show();
    homunculus_->raise();
    homunculus_->activateWindow();
}

// A double click in the protocol: the program line that made this machine line.
void MainWindow::showCommandLine(int machineLine) {
    const int line = editorLineOfMachineLine(editor_->machineLines(), machineLine);
    if (line < 0) return;
    raise();
    activateWindow();
    editor_->selectLine(line);
}

}  // namespace lumor
