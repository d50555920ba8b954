// The main window's guide through a translation: the faulty lines marked in both editors, the
// way from error to error, the colours of the model's words and the line that runs.
#include <QLabel>

#include "app/hauptfenster.h"
#include "app/programmeditor.h"
#include "app/qttext.h"
#include "app/unterprogrammeditor.h"
#include "sitzung/sitzung.h"
#include "translate/zeilennummern.h"

namespace lumor {

// Every faulty line of the program gets a mark with its messages; an error of an included or a
// subroutine file marks the line that includes or calls it, with the file's name in front.
void MainWindow::markErrors() {
    errorPlaces_ = lumor::errorPlaces(session_.translator(), session_.programText());
    errorIndex_ = -1;
    std::map<int, QStringList> marks;
    for (const ErrorPlace& p : errorPlaces_) {
        if (p.editorLine < 0) continue;
        QString message = toQt(p.message).trimmed();
        if (!p.file.empty()) {
            const std::size_t slash = p.file.find_last_of('/');
            message = toQt(p.file.substr(slash == std::string::npos ? 0 : slash + 1)) +
                      QStringLiteral(": ") + message;
        }
        marks[p.editorLine] << message;
    }
    editor_->setErrorLines(std::move(marks));
    messages_->setCursor(errorPlaces_.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    messages_->setToolTip(errorPlaces_.empty() ? QString() : toQt(session_.lists.caption(308)));
}

QString runWithErrorsQuestion(const LanguageLists& lists, int errors) {
    return toQt(lists.caption(307)).replace(QStringLiteral("%1"), QString::number(errors));
}

void MainWindow::nextError() {
    if (errorPlaces_.empty()) return;
    goToError((errorIndex_ + 1) % static_cast<int>(errorPlaces_.size()));
}

void MainWindow::previousError() {
    if (errorPlaces_.empty()) return;
    const int count = static_cast<int>(errorPlaces_.size());
    goToError(errorIndex_ <= 0 ? count - 1 : errorIndex_ - 1);
}

void MainWindow::goToError(int index) {
    errorIndex_ = index;
    const ErrorPlace& p = errorPlaces_[static_cast<std::size_t>(index)];
    if (p.line < 0) return;
    if (p.file.empty()) {
        raise();
        activateWindow();
        editor_->showErrorLine(p.line);
        return;
    }
    const QString file = toQt(p.file);
    if (!sameStoredName(fromQt(subroutineEditor_->fileName()), p.file) &&
        !subroutineEditor_->openFile(file))
        return;
    subroutineEditor_->show();
    subroutineEditor_->raise();
    subroutineEditor_->activateWindow();
    subroutineEditor_->editor().showErrorLine(p.line);
}

void MainWindow::recolourIfModelChanged() {
    if (colouredModel_ == session_.modelLastRead) return;
    colouredModel_ = session_.modelLastRead;
    suppressChange_ = true;
    editor_->recolour();
    suppressChange_ = false;
    if (subroutineEditor_) subroutineEditor_->recolour();
}

// The run's command line leads to the program line that made it, as the number columns count.
void MainWindow::showRunningLine(int commandLine) {
    const int count = session_.translator().program().count();
    const bool known = commandLine >= 1 && commandLine <= count;
    editor_->setRunningLine(known ? editorLineOfMachineLine(editor_->machineLines(), commandLine)
                                  : -1);
}

}  // namespace lumor
