// The main window's windows onto the machine: the matrix views, the disturbance menu, the
// program table and the subroutine windows.
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <vector>

#include "app/durovufenster.h"
#include "app/hauptfenster.h"
#include "app/homunkulusfenster.h"
#include "app/matrixansicht.h"
#include "app/nxtfenster.h"
#include "app/programmeditor.h"
#include "app/programmtabellenfenster.h"
#include "app/qttext.h"
#include "app/robotfenster.h"
#include "app/romfenster.h"
#include "app/sprachfenster.h"
#include "app/stoerungsdialog.h"
#include "app/turtlefenster.h"
#include "app/unterprogrammeditor.h"
#include "app/unterprogrammfenster.h"
#include "app/werkzeugfenster.h"
#include "sitzung/sitzung.h"
#include "sound/klangdienst.h"

namespace lumor {

// Builds every view window and wires them to the main window. The subroutine editor comes before
// the list, which holds it by reference, and the sound service before the speech and turtle
// windows, which take it. The protocol, editor, Durovu, robot and homunculus objects are
// dereferenced here, so they must exist before this runs.
void MainWindow::buildViewWindows() {
    matrixViews_ = std::make_unique<MatrixViews>(session_);
    programTable_ = std::make_unique<ProgramTableWindow>(session_);
    subroutineEditor_ = std::make_unique<SubroutineEditor>(session_);
    subroutineList_ = std::make_unique<SubroutineListWindow>(session_, *subroutineEditor_);
    std::vector<QWidget*> tools = {programTable_.get(), subroutineEditor_.get(),
                                   subroutineList_.get()};
    // Views 1 to 4 join the three tool windows, so seven windows open beside the main window and
    // close with the same keys. The ROM, speech and turtle windows are left out of this loop.
    for (int v = 1; v <= 4; ++v) tools.push_back(&matrixViews_->view(v));
    for (QWidget* w : tools) {
        openBeside(*w, *this);
        closeWithKeys(*w);
    }
    rom_ = std::make_unique<RomWindow>(session_);  // "laderom" reads its grid while it shows
    // The sound device reports a missing device in the error window, once.
    sound_ = std::make_unique<SoundService>(
        [this](const std::string& message) { dialogs.showError(toQt(message)); });
    // The speech and turtle windows share speechFile_ and the sound service, so a file chosen in
    // showSpeechFile is the one both of them read.
    speech_ = std::make_unique<SpeechWindow>(session_, speechFile_, *sound_);
    turtle_ = std::make_unique<TurtleWindow>(session_, *protocol_, speechFile_, *sound_);
    openBeside(*turtle_, *this);
    // The turtle ignores the end-of-run flag and refreshes all four views each time. The robot and
    // NXT windows go through repaintWorldViews instead.
    turtle_->repaintViews = [this](bool) { matrixViews_->refreshAll(); };
    turtle_->showMessage = [this](const std::string& message) { showMessage(toQt(message), true); };
    // A speech window that is already visible reads the current file again before it is raised,
    // the same steps as showSpeechFile.
    turtle_->showSpeechWindow = [this] {
        if (speech_->isVisible()) speech_->readCurrentFile();
        speech_->show();
        speech_->raise();
    };
    // All three run-state signals lead to syncChecks, so the menu checks follow the turtle's run,
    // single step and protocol state.
    connect(turtle_.get(), &TurtleWindow::runFinished, this, &MainWindow::syncChecks);
    connect(turtle_.get(), &TurtleWindow::singleStepChanged, this, [this] { syncChecks(); });
    connect(turtle_.get(), &TurtleWindow::protocolToggled, this, [this] { syncChecks(); });

    // Durovu and the homunculus also refresh every view whatever the flag says. Only Durovu
    // reports the command line that is running.
    durovu_->repaintViews = [this](bool) { matrixViews_->refreshAll(); };
    durovu_->showMessage = [this](const std::string& message) { showMessage(toQt(message), true); };
    durovu_->showRunningLine = [this](int commandLine) { showRunningLine(commandLine); };
    robot_->repaintViews = [this](bool endOfRun) { repaintWorldViews(endOfRun); };
    robot_->showMessage = [this](const std::string& message) { showMessage(toQt(message), true); };
    homunculus_->repaintViews = [this](bool) { matrixViews_->refreshAll(); };
    homunculus_->showMessage = [this](const std::string& message) {
        showMessage(toQt(message), true);
    };
    connect(programTable_.get(), &ProgramTableWindow::progress, this,
            [this](int value, int maximum) {
                // The range starts at 1, and max keeps it non-empty. For example, a maximum of 0
                // gives the range 1 to 1 rather than 1 to 0.
                progress_->setRange(1, std::max(maximum, 1));
                progress_->setValue(value);
            });
    // Saving a subroutine and an explicit request both translate the main program at once, so
    // calls into the subroutine are checked again.
    connect(subroutineEditor_.get(), &SubroutineEditor::saved, this, &MainWindow::translateNow);
    connect(subroutineEditor_.get(), &SubroutineEditor::translateRequested, this,
            &MainWindow::translateNow);
    // A double click selects the word under the pointer; the selection is read once Qt made it.
    editor_->viewport()->installEventFilter(this);
}

void MainWindow::refreshViewWindows() {
    // Translation can arrive here before buildViewWindows has run. A null editor means no view
    // window exists yet.
    if (!subroutineEditor_) return;
    subroutineEditor_->refresh();
    subroutineList_->refresh();
    // When there are subroutines, the list is shown, and the main window is raised and activated
    // again so it keeps the focus.
    if (!session_.translator().subroutines().entries.empty() && isVisible()) {
        subroutineList_->show();
        raise();
        activateWindow();
    }
    // A hidden program table is not refilled; it is refilled when it is next needed.
    if (programTable_->isVisible()) programTable_->refill();
}

void MainWindow::toggleMatrices() {
    matrixViews_->setShown(matricesAction_->isChecked());
    // Hidden views are not refreshed, but turning them on redraws all of them.
    if (matricesAction_->isChecked()) matrixViews_->refreshAll();
}

void MainWindow::arrangeMatrices() {
    // Falls back to the primary screen, and to a width of 1280 when there is no screen at all.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    matrixViews_->arrange(screen ? screen->availableGeometry().width() : 1280);
}

void MainWindow::disturbSequenceMatrix() {
    // A disturbance changes the matrix contents, so every view is redrawn afterwards.
    disturbFromMenu(session_, kSequenceMatrix, this);
    matrixViews_->refreshAll();
}

void MainWindow::disturbCommandMatrix() {
    disturbFromMenu(session_, kCommandMatrix, this);
    matrixViews_->refreshAll();
}

void MainWindow::showRom() {
    rom_->show();
    rom_->raise();
    rom_->activateWindow();
}

void MainWindow::showSpeechFile() {
    const QString chosen =
        dialogs.openFile(toQt(session_.lists.caption(391)), toQt(session_.programFolder() + "wavs"),
                         toQt(session_.lists.caption(392)) + QStringLiteral(" (*.wav *.WAV)"));
    // Cancelling leaves the speech file as it was.
    if (chosen.isEmpty()) return;
    speechFile_.fileName = fromQt(chosen.trimmed());
    // Showing reads the file; a window already shown reads it again.
    if (speech_->isVisible()) speech_->readCurrentFile();
    speech_->show();
    speech_->raise();
    speech_->activateWindow();
}

void MainWindow::showTurtle() {
    turtle_->show();
    turtle_->raise();
    turtle_->activateWindow();
}

// Creates the NXT window on first use and connects its signals once. Later calls return the same
// window.
NxtWindow& MainWindow::nxtWindow() {
    if (!nxt_) {
        nxt_ = std::make_unique<NxtWindow>(session_, *protocol_);
        openBeside(*nxt_, *this);
        connect(nxt_.get(), &NxtWindow::runFinished, this, &MainWindow::syncChecks);
        connect(nxt_.get(), &NxtWindow::singleStepChanged, this, [this] { syncChecks(); });
        connect(nxt_.get(), &NxtWindow::protocolToggled, this, [this] { syncChecks(); });
        nxt_->repaintViews = [this](bool endOfRun) { repaintWorldViews(endOfRun); };
        nxt_->showMessage = [this](const std::string& message) {
            showMessage(toQt(message), true);
        };
    }
    return *nxt_;
}

// Views that are not shown are drawn when they open; during a world's run or path only the shown
// ones follow.
void MainWindow::repaintWorldViews(bool endOfRun) {
    if (endOfRun) {
        matrixViews_->refreshAll();
        return;
    }
    // Each visible view is refreshed on its own, and hidden views are skipped.
    for (int v = 1; v <= 4; ++v)
        if (matrixViews_->view(v).isVisible()) matrixViews_->view(v).refresh();
}

void MainWindow::showNxt() {
    nxtWindow().showWindow();
}

void MainWindow::showProgramTable() {
    // Pending edits are translated first, so the table shows the text as it stands now.
    if (textPending_) translateNow();
    programTable_->show();
    programTable_->raise();
    programTable_->activateWindow();
}

void MainWindow::showSubroutines() {
    subroutineList_->refresh();
    subroutineList_->show();
    subroutineEditor_->show();
}

void MainWindow::openSubroutineOfSelection() {
    // Runs from the zero-delay timer set in eventFilter, after Qt has made the word selection.
    QTextCursor cursor = editor_->textCursor();
    QString selection = cursor.selectedText();
    // The word selection leaves the marker out: take it in when it stands right before.
    const int start = cursor.selectionStart();
    if (start > 0 && editor_->document()->characterAt(start - 1) == QChar(0xA7))
        selection.prepend(QChar(0xA7));
    // An empty name means the selection names no subroutine, and nothing opens.
    const QString file = subroutineFileOfSelection(selection, session_);
    if (file.isEmpty()) return;
    subroutineEditor_->openFile(file);
    subroutineEditor_->show();
    // Translating after opening brings the subroutine's errors and colours up to date.
    translateNow();
}

}  // namespace lumor

namespace lumor {

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == editor_->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &MainWindow::openSubroutineOfSelection);
    // A click on the message panel leads to the next faulty line.
    if (watched == messages_ && event->type() == QEvent::MouseButtonRelease) nextError();
    // The event is always passed on, so the editor and the message panel still handle their own
    // clicks.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace lumor
