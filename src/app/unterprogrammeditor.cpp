// The subroutine editor: its files, menus, message panel and numbers.
#include "app/unterprogrammeditor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "app/dateinamenfeld.h"
#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/programmeditor.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"
#include "translate/fehlerorte.h"
#include "translate/unterprogrammliste.h"

namespace lumor {

namespace {

// Slot of this window's geometry in the settings, for restoring and storing it.
constexpr int kWindowNumber = 21;
const QColor kErrorPanelColour(255, 251, 240);  // creme
// A subroutine call in the program text begins with this sign.
const QChar kSectionSign(0xA7);

constexpr int kTitleCaption = 310;
constexpr int kCloseCaption = 311;
// The file and edit menus are those of the main window and take the same caption numbers.
constexpr int kFileCaption = 1;
constexpr int kNewCaption = 2;
constexpr int kOpenCaption = 3;
constexpr int kSaveCaption = 4;
constexpr int kSaveAsCaption = 5;
constexpr int kPrinterSetUpCaption = 7;
constexpr int kPrintCaption = 8;
constexpr int kEditCaption = 10;
constexpr int kUndoCaption = 11;
constexpr int kSelectAllCaption = 12;
constexpr int kCommentCaption = 14;
constexpr int kUncommentCaption = 15;

QString withTxt(QString path) {
    // The check looks anywhere in the path, ignoring case: "prog" becomes "prog.txt", while
    // "a.txt.bak" stays as it is.
    if (!path.contains(QStringLiteral(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
    return path;
}

// The subroutine a file holds: its base name in lower case without ".txt".
std::string subroutineNameOf(const QString& storedName) {
    QString name =
        QDir::fromNativeSeparators(storedName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toLower();
    if (name.endsWith(QStringLiteral(".txt"))) name.chop(4);
    return fromQt(name);
}

}  // namespace

QString subroutineFileOf(const QString& name, Session& session) {
    // Example: name " Kreis " gives the program folder, the program file's folder part and
    // "kreis.txt".
    return toQt(session.programFolder() + folderPartOf(session.programFile())) +
           name.trimmed().toLower() + QStringLiteral(".txt");
}

QString subroutineFileOfSelection(const QString& selection, Session& session) {
    const QString text = selection.trimmed().toLower();
    // Empty when the selection does not start with the sign.
    if (!text.startsWith(kSectionSign)) return {};
    // The name is the word after the sign; arguments that follow it belong to the call.
    const QString name = text.mid(1).trimmed().section(QLatin1Char(' '), 0, 0);
    if (name.isEmpty()) return {};
    return subroutineFileOf(name, session);
}

SubroutineEditor::SubroutineEditor(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window), session_(session), printer_(std::make_unique<QPrinter>()) {
    // Installed before the widgets, so every later step already finds dialogs set.
    installDefaultDialogs();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    editor_ = new ProgramEditor(central);
    editor_->colourWith(session_.commands);
    editor_->setObjectName(QStringLiteral("unterprogrammeditor"));
    editor_->setFont(courierNew(10));
    // Double clicks reach eventFilter through the viewport, where the mouse events arrive.
    editor_->viewport()->installEventFilter(this);
    column->addWidget(editor_, 1);
    messages_ = new QLabel(central);
    messages_->setObjectName(QStringLiteral("meldungen"));
    messages_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    messages_->setAutoFillBackground(true);
    messages_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messages_->setMinimumHeight(messages_->fontMetrics().height() + 6);
    // Ignored horizontally so a long message cannot widen the window; one text line plus 6 pixels
    // high.
    messages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(messages_);
    namePanel_ = new FileNamePanel(central);
    namePanel_->setObjectName(QStringLiteral("dateiname"));
    namePanel_->setForm(session_.settings.subroutineNameDisplay);
    column->addWidget(namePanel_);
    setCentralWidget(central);
    buildMenus();

    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        // Only the first real edit marks the text; loading and recolouring set suppressChange_ and
        // are not counted.
        if (!suppressChange_ && !modified_) setModified(true);
    });
    connect(namePanel_, &FileNamePanel::formChanged, this,
            [this](NameDisplay form) { session_.settings.subroutineNameDisplay = form; });

    resize(520, 440);
    restoreWindowGeometry(*this, session_.settings, kWindowNumber);
    applyCaptions();
}

SubroutineEditor::~SubroutineEditor() = default;

void SubroutineEditor::buildMenus() {
    // Every action is recorded with its caption number in captioned_, so applyCaptions can relabel
    // all entries after a language change.
    auto add = [this](QMenu* menu, const char* name, int caption, auto slot) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QLatin1String(name));
        captioned_.emplace_back(action, caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QString());
    // The menu titles are recorded the same way.
    captioned_.emplace_back(file->menuAction(), kFileCaption);
    add(file, "neu", kNewCaption, [this] { newFile(); });
    add(file, "oeffnen", kOpenCaption, [this] { open(); });
    add(file, "speichern", kSaveCaption, [this] { save(); })->setShortcut(QKeySequence::Save);
    add(file, "sichernals", kSaveAsCaption, [this] { saveAs(); });
    file->addSeparator();
    add(file, "druckereinrichten", kPrinterSetUpCaption, [this] { setUpPrinter(); });
    add(file, "drucken", kPrintCaption, [this] { print(); });
    file->addSeparator();
    add(file, "schliessen", kCloseCaption, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QString());
    captioned_.emplace_back(edit->menuAction(), kEditCaption);
    add(edit, "rueckgaengig", kUndoCaption, [this] { editor_->undo(); });
    edit->addSeparator();
    add(edit, "allesmarkieren", kSelectAllCaption, [this] { editor_->selectAll(); });
    edit->addSeparator();
    add(edit, "auskommentieren", kCommentCaption, [this] { editor_->commentSelectedLines(); });
    add(edit, "entkommentieren", kUncommentCaption, [this] { editor_->uncommentSelectedLines(); });
}

void SubroutineEditor::applyCaptions() {
    setWindowTitle(caption(kTitleCaption));
    for (const auto& [action, number] : captioned_) action->setText(caption(number));
}

QString SubroutineEditor::caption(int number) const {
    return toQt(session_.lists.caption(number));
}

void SubroutineEditor::installDefaultDialogs() {
    dialogs = defaultEditorDialogs(this, session_);
}

QString SubroutineEditor::folder() const {
    return toQt(session_.programFolder() + folderPartOf(session_.programFile()));
}

QString SubroutineEditor::filter() const {
    return toQt(session_.lists.message(26)) + QStringLiteral(" (*.txt *.TXT)");
}

QString SubroutineEditor::storedNameOf(const QString& chosenPath) const {
    // Trimmed, with forward slashes and ".txt" added when the path has none.
    return withTxt(QDir::fromNativeSeparators(chosenPath.trimmed()));
}

void SubroutineEditor::askToSaveIfModified() {
    // Asks only when the text is modified; a "no" leaves the edits unsaved.
    if (modified_ && dialogs.askSave(toQt(session_.lists.message(4)))) save();
}

bool SubroutineEditor::openFile(const QString& storedName) {
    // The current text is offered for saving first; when reading fails the shown file stays.
    askToSaveIfModified();
    const auto file = readTextFile(fromQt(storedName));
    if (!file) {
        dialogs.showError(toQt("+++ Datei l\xE4sst sich nicht lesen: ") + storedName);
        return false;
    }
    // Remembered so that writeTo converts the text back to UTF-8 on saving.
    fromUtf8_ = file->convertedFromUtf8;
    showFile(storedName, toQt(splitLines(file->bytes)));
    // Taken as already followed, so refresh does not straight away replace the file just opened
    // with the error's file.
    followedError_ = currentError();
    return true;
}

QString SubroutineEditor::currentError() const {
    const Translator& t = session_.translator();
    // Empty without a subroutine message; otherwise the error file and the message together, which
    // makes two errors comparable.
    if (t.subroutinePanel().empty()) return {};
    return toQt(t.subroutineErrorFile() + "\n" + t.subroutinePanel());
}

void SubroutineEditor::showFile(const QString& storedName, const QStringList& lines) {
    fileName_ = storedName;
    // Loading the lines is not counted as an edit.
    suppressChange_ = true;
    editor_->setLines(lines);
    suppressChange_ = false;
    editor_->moveCursor(QTextCursor::Start);
    setModified(false);
    refreshNumbers();
}

void SubroutineEditor::newFile() {
    askToSaveIfModified();
    const QString chosen = dialogs.saveFile(caption(kNewCaption), folder(), filter()).trimmed();
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    // The file name part is lower-cased, e.g. ".../Kreis" becomes ".../kreis.txt".
    const QString name = storedNameOf(info.dir().filePath(info.fileName().trimmed().toLower()));
    std::error_code error;
    // An existing file is refused with message 5; a new name gives an empty, unmodified text that
    // is written only by a later save.
    if (std::filesystem::exists(resolvePath(fromQt(name)), error)) {
        dialogs.showError(name + QLatin1Char(' ') + toQt(session_.lists.message(5)));
        return;
    }
    fromUtf8_ = false;
    showFile(name, {});
}

void SubroutineEditor::open() {
    const QString chosen = dialogs.openFile(caption(kOpenCaption), folder(), filter());
    if (chosen.trimmed().isEmpty()) return;
    openFile(storedNameOf(chosen));
}

bool SubroutineEditor::save() {
    if (fileName_.isEmpty()) {
        saveAs();
        // True only when saveAs wrote the text, which clears modified_.
        return !modified_;
    }
    if (!writeTo(fileName_)) return false;
    setModified(false);
    emit saved();
    return true;
}

void SubroutineEditor::saveAs() {
    const QString chosen = dialogs.saveFile(caption(kSaveAsCaption), folder(), filter()).trimmed();
    if (chosen.isEmpty()) return;
    const QString name = storedNameOf(chosen);
    std::error_code error;
    // Save as refuses an existing file; only save overwrites the file already open.
    if (std::filesystem::exists(resolvePath(fromQt(name)), error)) {
        dialogs.showError(name + QLatin1Char(' ') + toQt(session_.lists.message(5)));
        return;
    }
    if (!writeTo(name)) return;
    fileName_ = name;
    setModified(false);
    emit saved();
}

// The editor's lines, each ended by a line feed.
bool SubroutineEditor::writeTo(const QString& storedName) {
    std::string bytes;
    // Example: lines "a" and "b" give "a\nb\n".
    for (const std::string& line : fromQt(editor_->lines())) bytes.append(line).append("\n");
    if (fromUtf8_) bytes = windows1252ToUtf8(bytes);
    if (writeFileAtomically(fromQt(storedName), bytes)) return true;
    // On failure the text stays modified and message 6 is shown.
    dialogs.showError(storedName + QLatin1Char(' ') + toQt(session_.lists.message(6)));
    return false;
}

void SubroutineEditor::setUpPrinter() {
    printerChosen_ = dialogs.setUpPrinter(*printer_);
}

// A subroutine is printed as a listing with its name, date and time: its machine lines belong
// to the main program's translation. Straight to the printer only right after its set-up;
// otherwise the print dialog asks, so that no earlier printout is overwritten unasked.
void SubroutineEditor::print() {
    // Reads and clears the flag in one step, so only the first print after a set-up skips the
    // dialog.
    const bool justSetUp = std::exchange(printerChosen_, false);
    if (!justSetUp && !dialogs.setUpPrinter(*printer_)) return;
    printProtocol(*printer_, editor_->lines(), fileName_);
}

void SubroutineEditor::setModified(bool on) {
    modified_ = on;
    // The name panel's colour depends on modified_ and is renewed at once.
    refreshName();
}

void SubroutineEditor::refreshName() {
    const QString programFolder = toQt(session_.programFolder());
    // A file inside the program folder is shown with that folder apart from the rest of its name.
    if (fileName_.startsWith(programFolder))
        namePanel_->setName(programFolder, fileName_.mid(programFolder.size()));
    else
        namePanel_->setName(QString(), fileName_);
    // An edited text is shown in the link colour until it is saved.
    QPalette p = namePanel_->palette();
    p.setColor(QPalette::WindowText,
               palette().color(modified_ ? QPalette::Link : QPalette::WindowText));
    namePanel_->setPalette(p);
}

void SubroutineEditor::recolour() {
    // The earlier state is restored rather than cleared, so a recolour during loading does not end
    // the suppression early.
    const bool wasSuppressed = suppressChange_;
    suppressChange_ = true;
    editor_->recolour();
    suppressChange_ = wasSuppressed;
}

// The lines of this file that the last translation found faulty.
void SubroutineEditor::markErrors() {
    std::map<int, QStringList> marks;
    // Only places with a line and a file matching this file count; several messages on one line
    // are collected together.
    if (!fileName_.isEmpty())
        for (const ErrorPlace& p : errorPlaces(session_.translator(), session_.programText()))
            if (p.line >= 0 && !p.file.empty() && sameStoredName(p.file, fromQt(fileName_)))
                marks[p.line] << toQt(p.message).trimmed();
    editor_->setErrorLines(std::move(marks));
}

void SubroutineEditor::refreshNumbers() {
    markErrors();
    editor_->setNumbersShown(session_.settings.subroutineCommandLineNumbers);
    // The machine lines are found by the subroutine name taken from the file name, e.g. "kreis".
    editor_->setMachineLines(subroutineMachineLines(
        session_.translator(), subroutineNameOf(fileName_), fromQt(editor_->lines())));
}

void SubroutineEditor::refresh() {
    const Translator& t = session_.translator();
    const bool error = !t.subroutinePanel().empty();
    messages_->setText(toQt(t.subroutinePanel()));
    QPalette p = palette();
    // The creme colour marks an error; without one the panel takes the window's palette.
    if (error) p.setColor(QPalette::Window, kErrorPanelColour);
    messages_->setPalette(p);
    // The file of a new error comes into the editor unless edits would be lost.
    const QString errorFile = toQt(t.subroutineErrorFile());
    // Example: a new error in kreis.txt while an unmodified haus.txt is shown loads kreis.txt; an
    // error in the shown file or unsaved edits keep the editor as it is.
    const bool follow = error && currentError() != followedError_ && !modified_ &&
                        !sameStoredName(fromQt(errorFile), fromQt(fileName_));
    // Updated even when not followed, so the same error does not pull its file in later once the
    // edits are saved.
    if (error) followedError_ = currentError();
    if (follow) {
        if (const auto file = readTextFile(t.subroutineErrorFile())) {
            fromUtf8_ = file->convertedFromUtf8;
            showFile(errorFile, toQt(splitLines(file->bytes)));
        } else {
            // When the file cannot be read only the shown name changes.
            fileName_ = errorFile;
            refreshName();
        }
    }
    refreshNumbers();
}

void SubroutineEditor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Every showing brings the panel, the error marks and the numbers up to date.
    refresh();
}

void SubroutineEditor::closeEvent(QCloseEvent* event) {
    // The geometry is stored before asking to save; closing is always accepted, even when saving
    // fails.
    storeWindowGeometry(*this, session_.settings, kWindowNumber);
    askToSaveIfModified();
    event->accept();
}

// A double click on a "§" call opens that subroutine; every double click translates again.
bool SubroutineEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The zero-delay timer runs after the editor has handled the double click itself, so the
        // selected word is the one clicked.
        QTimer::singleShot(0, this, [this] {
            const QString file =
                subroutineFileOfSelection(editor_->textCursor().selectedText(), session_);
            if (!file.isEmpty()) openFile(file);
            // Emitted after every double click, also when no subroutine was opened.
            emit translateRequested();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace lumor
