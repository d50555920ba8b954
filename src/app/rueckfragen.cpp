#include "app/rueckfragen.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "app/werkzeugfenster.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// The question above a row of buttons, centred.
QHBoxLayout* questionLayout(QDialog& dialog, QLabel* question) {
    auto* column = new QVBoxLayout(&dialog);
    question->setAlignment(Qt::AlignCenter);
    column->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    column->addLayout(buttons);
    return buttons;
}

QPushButton* addButton(QHBoxLayout& row, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

// Runs the dialog modally at the place the settings remember for its window number.
int execAtStoredPlace(QDialog& dialog, Settings& settings, int windowNumber) {
    dialog.adjustSize();
    restoreWindowGeometry(dialog, settings, windowNumber);
    const int result = dialog.exec();
    storeWindowGeometry(dialog, settings, windowNumber);
    return result;
}

// Moves the dialog off the window it asks about, beside it as the tool windows open beside the
// main window. A stored place that covers none of the window stays; a dialog without one would
// be centred over the window.
void keepClearOf(QDialog& dialog, const QWidget* window) {
    if (!window || !window->isVisible()) return;
    const QRect covered = window->frameGeometry();
    const QRect own = dialog.frameGeometry();
    if (dialog.testAttribute(Qt::WA_Moved) && !own.intersects(covered)) return;
    const QScreen* screen = window->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    dialog.move(placeBeside(covered, covered.top(), own.size(), own.size(), free).topLeft());
}

}  // namespace

SingleStepPrompt::SingleStepPrompt(const LanguageLists& lists, QWidget* parent) : QDialog(parent) {
    // Captions 330 to 334: the title, the question and the three buttons.
    setWindowTitle(toQt(lists.caption(330)));
    QHBoxLayout* row = questionLayout(*this, new QLabel(toQt(lists.caption(331))));
    yes_ = addButton(*row, toQt(lists.caption(332)));
    no_ = addButton(*row, toQt(lists.caption(333)));
    cancel_ = addButton(*row, toQt(lists.caption(334)));
    row->addStretch();
    yes_->setDefault(true);
    yes_->setFocus();
    connect(yes_, &QPushButton::clicked, this, [this] { answerWith(StepAnswer::Yes); });
    connect(no_, &QPushButton::clicked, this, [this] { answerWith(StepAnswer::No); });
    connect(cancel_, &QPushButton::clicked, this, [this] { answerWith(StepAnswer::Cancel); });
    // Escape and the window's close box reject the dialog: the same as "Abbruch".
    connect(this, &QDialog::rejected, this, [this] { answer_ = StepAnswer::Cancel; });
}

void SingleStepPrompt::answerWith(StepAnswer answer) {
    answer_ = answer;
    if (answer == StepAnswer::Cancel)
        reject();
    else
        accept();
}

ContinuePrompt::ContinuePrompt(const LanguageLists& lists, const QString& text, QWidget* parent)
    : QDialog(parent) {
    // A blank caption; an empty one would let the window system put the application's name.
    setWindowTitle(QStringLiteral(" "));
    text_ = new QLabel(text);
    QHBoxLayout* row = questionLayout(*this, text_);
    yes_ = addButton(*row, toQt(lists.caption(335)));
    row->addStretch();
    yes_->setDefault(true);
    yes_->setFocus();
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
}

QString ContinuePrompt::text() const {
    return text_->text();
}

StepAnswer askSingleStep(QWidget* parent, Settings& settings, const LanguageLists& lists) {
    SingleStepPrompt prompt(lists, parent);
    prompt.adjustSize();
    restoreWindowGeometry(prompt, settings, kSingleStepWindowNumber);
    // The prompt asks about the fields of the model window: it never covers them.
    keepClearOf(prompt, parent ? parent->window() : nullptr);
    prompt.exec();
    storeWindowGeometry(prompt, settings, kSingleStepWindowNumber);
    return prompt.answer();
}

void askToContinue(QWidget* parent, const QString& text, Settings& settings,
                   const LanguageLists& lists) {
    ContinuePrompt prompt(lists, text, parent);
    execAtStoredPlace(prompt, settings, kContinuePromptWindowNumber);
}

void showErrorWindow(QWidget* parent, const LanguageLists& lists, const QString& text) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(toQt(lists.caption(180)));
    box.setText(text);
    QPushButton* ok = box.addButton(toQt(lists.caption(181)), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool askToSave(QWidget* parent, const LanguageLists& lists, Settings& settings,
               const QString& question) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(toQt(lists.caption(170)));
    box.setText(toQt(lists.caption(171)));
    box.setInformativeText(question);
    QPushButton* yes = box.addButton(toQt(lists.caption(172)), QMessageBox::YesRole);
    box.addButton(toQt(lists.caption(173)), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.adjustSize();
    restoreWindowGeometry(box, settings, kSavePromptWindowNumber);
    box.exec();
    storeWindowGeometry(box, settings, kSavePromptWindowNumber);
    return box.clickedButton() == yes;
}

EditorDialogs defaultEditorDialogs(QWidget* parent, Session& session) {
    EditorDialogs d;
    d.openFile = [parent](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    d.saveFile = [parent](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    d.askSave = [parent, &session](const QString& question) {
        return askToSave(parent, session.lists, session.settings, question);
    };
    d.showError = [parent, &session](const QString& text) {
        showErrorWindow(parent, session.lists, text);
    };
    d.setUpPrinter = [parent](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return d;
}

}  // namespace lumor
