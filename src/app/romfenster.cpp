/*
 * Shows the session's ROM image in an editable grid and keeps it in step with the ROM bit file.
 * Each non-spontaneous show reads the file through readRomFile. The menu actions change the
 * in-memory image, mark it changed and repaint the grid. Saving and loading write the file and
 * clear the flag. While the window exists, the session's loadRom hook runs pourInto, which hands
 * over the grid's image when the window is visible and the matching size is in use, and the file
 * otherwise. File reads and writes report through showProgress, and the progress bar is hidden
 * again after each of them.
 */
#include "app/romfenster.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/dateinamenfeld.h"
#include "app/fenstergeometrie.h"
#include "app/paarfenster.h"
#include "app/qttext.h"
#include "app/romraster.h"
#include "core/textdatei.h"
#include "machine/datendateien.h"
#include "rom/insrom.h"
#include "rom/rombits.h"
#include "rom/romuebertragung.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

constexpr const char* kCannotRead = "+++ Datei l\xE4sst sich nicht lesen: ";
constexpr const char* kIncomplete =
    "+++ ROM-Datei unvollst\xE4ndig (weniger als N \xD7 N Zeilen): ";

}  // namespace

QLabel* addChangedPanel(QBoxLayout& row, QWidget* parent) {
    // The panel gets the parent only. The caller places it in the row, which may not be installed
    // on a widget yet.
    auto* panel = new QLabel(parent);
    panel->setObjectName(QStringLiteral("geaendert"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without auto-fill the label would not paint its palette's Window colour, so the red flag
    // would not show.
    panel->setAutoFillBackground(true);
    panel->setFixedSize(18, 18);
    row.addWidget(panel);
    return panel;
}

void showChangedFlag(QLabel& panel, bool changed) {
    // The colours are taken from the parent, so a cleared flag goes back to the surrounding
    // window's colour rather than keeping red.
    QPalette palette = panel.parentWidget() ? panel.parentWidget()->palette() : panel.palette();
    if (changed) palette.setColor(QPalette::Window, Qt::red);
    panel.setPalette(palette);
    // The state is also kept as a dynamic property, which can be read back without looking at
    // colours.
    panel.setProperty("geaendert", changed);
}

RomWindow::RomWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("romfenster"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    grid_ = new RomGrid(central);
    grid_->setObjectName(QStringLiteral("romraster"));
    column->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    changedPanel_ = addChangedPanel(*bottom, central);
    namePanel_ = new FileNamePanel(central);
    namePanel_->setObjectName(QStringLiteral("dateiname"));
    // The panel's form starts from the settings, and the formChanged connection below writes the
    // user's choice back to them.
    namePanel_->setForm(session_.settings.romNameDisplay);
    bottom->addWidget(namePanel_, 1);
    progress_ = new QProgressBar(central);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(120);
    progress_->setVisible(false);
    bottom->addWidget(progress_);
    column->addLayout(bottom);
    setCentralWidget(central);
    // applyCaptions runs here before pairs_ exists, which is why it checks pairs_ for null.
    buildMenus();
    applyCaptions();
    // The panel starts in the uncleared colour; changed_ is already false from its initialiser.
    showChangedFlag(*changedPanel_, false);

    pairs_ = std::make_unique<PairWindow>(session_, *this);
    dialogs = defaultEditorDialogs(this, session_);
    connect(grid_, &RomGrid::cellToggled, this, [this] { setChanged(true); });
    connect(namePanel_, &FileNamePanel::formChanged, this,
            [this](NameDisplay form) { session_.settings.romNameDisplay = form; });
    // pourInto runs from the session through this hook. The destructor resets it so the session
    // never calls into a destroyed window.
    session_.loadRom = [this](AssocMatrix& m) { pourInto(m); };

    resize(560, 480);
    restoreWindowGeometry(*this, session_.settings, kWindowNumber);
}

RomWindow::~RomWindow() {
    session_.loadRom = nullptr;
}

void RomWindow::buildMenus() {
    auto add = [this](QMenu* menu, const char* name, int caption, auto slot) {
        // Each entry is registered with its caption number, so that a later applyCaptions relabels
        // it from the language lists.
        return captions_.entry(menu, name, caption, this, slot);
    };
    QMenu* rom = captions_.menu(menuBar(), 141);
    add(rom, "speichern", 142, [this] { save(); });
    add(rom, "laden", 370, [this] { load(); });
    rom->addSeparator();
    add(rom, "loeschen", 143, [this] { clear(); });
    add(rom, "fuellen", 371, [this] { fillAll(); });
    rom->addSeparator();
    add(rom, "schliessen", 144, [this] { close(); });
    QMenu* learn = captions_.menu(menuBar(), 145);
    add(learn, "paare", 146, [this] { showPairs(); })->setShortcut(Qt::Key_F10);
    add(learn, "lerndatei", 147, [this] { learnFile(); })->setShortcut(Qt::Key_F11);
}

void RomWindow::applyCaptions() {
    // The title is padded with one space on each side of caption 141.
    setWindowTitle(QLatin1Char(' ') + toQt(session_.lists.caption(141)) + QLatin1Char(' '));
    captions_.apply(session_.lists);
    if (pairs_) pairs_->applyCaptions();
}

RomCoding RomWindow::coding() const {
    RomCoding c;
    c.n = session_.params.matrixSize;
    c.alphabet = session_.params.displayAlphabet;
    c.features = session_.params.features;
    return c;
}

std::string RomWindow::romFile() const {
    return romFilePath(session_.programFolder(), session_.params.matrixSize);
}

void RomWindow::setChanged(bool on) {
    changed_ = on;
    showChangedFlag(*changedPanel_, on);
}

void RomWindow::showProgress(double done) {
    progress_->setVisible(true);
    // done is a fraction; 0.375, for example, becomes 37, because the cast truncates. Input events
    // are held back while painting continues, so no menu action can start in the middle of a read
    // or write.
    progress_->setValue(static_cast<int>(done * 100));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RomWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as the window system restoring a minimised window, keep the image in
    // memory along with its unsaved edits.
    if (!event->spontaneous()) readRomFile();
}

void RomWindow::readRomFile() {
    const int n = session_.params.matrixSize;
    const std::string file = romFile();
    // The name panel gets this path relative to the program folder; for N = 16 it shows
    // "rom/_rom.bits16".
    const std::string rel = "rom/_rom.bits" + std::to_string(n);
    namePanel_->setName(toQt(session_.programFolder()), toQt(rel));
    // The image is rebuilt only when the matrix size differs from that of the image held.
    if (image_.size() != n) image_ = RomImage(n);
    const auto progress = [this](double done) { showProgress(done); };
    // A missing file is first written as a new image of size N. If that write fails, the error is
    // shown and the read below is still attempted.
    if (!QFileInfo::exists(QString::fromStdString(resolvePath(file).string())) &&
        !saveRomBitsFile(file, RomImage(n), progress))
        dialogs.showError(toQt(file) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
    RomBitsResult read = readRomBitsFile(file, n, progress);
    progress_->setVisible(false);
    if (read.status == RomFileStatus::Ok)
        image_ = std::move(read.image);
    else if (read.status == RomFileStatus::Short)
        dialogs.showError(toQt(kIncomplete + file));
    else
        dialogs.showError(toQt(kCannotRead + file));
    // The grid is pointed at image_ on every outcome. After a failed read it shows the image that
    // was kept, and the flag is cleared all the same.
    grid_->setImage(&image_);
    setChanged(false);
}

bool RomWindow::save() {
    const std::string file = romFile();
    // Success clears the changed flag. On failure, message 6 is shown after the file name and the
    // flag stays set.
    const bool saved = saveRomBitsFile(file, image_, [this](double d) { showProgress(d); });
    progress_->setVisible(false);
    if (!saved) {
        dialogs.showError(toQt(file) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
        return false;
    }
    setChanged(false);
    return true;
}

void RomWindow::load() {
    const int n = session_.params.matrixSize;
    const QString chosen =
        dialogs.openFile(toQt(session_.lists.message(27)), toQt(session_.programFolder() + "rom"),
                         toQt(session_.lists.message(27)) + QStringLiteral(" (*.bits%1)").arg(n));
    if (chosen.isEmpty()) return;
    const std::string source = fromQt(chosen);
    RomBitsResult read = readRomBitsFile(source, n, [this](double d) { showProgress(d); });
    progress_->setVisible(false);
    // Nothing is written and the grid keeps its image unless the chosen file reads completely.
    if (read.status != RomFileStatus::Ok) {
        dialogs.showError(
            toQt((read.status == RomFileStatus::Short ? kIncomplete : kCannotRead) + source));
        return;
    }
    // The chosen file becomes the ROM bit file; the grid shows it.
    if (!saveRomBitsFile(romFile(), read.image, [this](double d) { showProgress(d); })) {
        progress_->setVisible(false);
        dialogs.showError(toQt(romFile()) + QLatin1Char(' ') + toQt(session_.lists.message(6)));
        return;
    }
    progress_->setVisible(false);
    // The image is moved only after the save, because the save writes from read.image.
    image_ = std::move(read.image);
    grid_->setImage(&image_);
    setChanged(false);
}

void RomWindow::clear() {
    // clear and fillAll mark the grid changed without writing the file; the user must save.
    image_.fill(false);
    grid_->refresh();
    setChanged(true);
}

void RomWindow::fillAll() {
    image_.fill(true);
    grid_->refresh();
    setChanged(true);
}

void RomWindow::showPairs() {
    pairs_->show();
    pairs_->raise();
    pairs_->activateWindow();
}

void RomWindow::learnFile() {
    const int n = session_.params.matrixSize;
    const QString chosen =
        dialogs.openFile(toQt(session_.lists.message(28)), toQt(session_.programFolder() + "rom"),
                         toQt(session_.lists.message(28)) +
                             QStringLiteral(" (*%1)").arg(toQt(learnFileExtension(n))));
    if (chosen.isEmpty()) return;
    const auto text = readTextFile(fromQt(chosen));
    if (!text) {
        dialogs.showError(toQt(kCannotRead + fromQt(chosen)));
        return;
    }
    // After the matrix size changed, the file is read again first, so that learning writes into an
    // image of the current size.
    if (image_.size() != n) readRomFile();
    // Only a positive count of cells set by learning raises the changed flag. The grid is
    // repainted in either case.
    if (learnFileIntoRom(text->bytes, coding(), image_) > 0) setChanged(true);
    grid_->refresh();
}

void RomWindow::enterPairs(const PairTable& rows) {
    // show() gives a non-spontaneous show event, so readRomFile runs before the pairs are entered.
    if (!isVisible()) show();
    const EnterPairsResult result = enterPairsIntoRom(rows, coding(), session_.lists, image_);
    grid_->refresh();
    if (result.changed) setChanged(true);
    if (!result.messages.empty()) {
        std::string text;
        // Messages are joined by newlines; {"a", "b"} gives "a\nb".
        for (const std::string& m : result.messages) text += (text.empty() ? "" : "\n") + m;
        dialogs.showError(toQt(text));
    }
}

void RomWindow::pourInto(AssocMatrix& m) {
    // The grid's image, unsaved edits included, is used only when the window shows and the image
    // has the matrix's size.
    if (isVisible() && image_.size() == m.size())
        pourIntoMatrix(image_, m);
    else
        loadRomFileIntoMatrix(session_.programFolder(), m);
}

void RomWindow::askToSaveIfModified() {
    if (!changed_) return;
    if (dialogs.askSave(toQt(session_.lists.message(2))))
        save();
    else
        setChanged(false);
}

void RomWindow::storeWindowPlaces() {
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kWindowNumber);
    if (pairs_->isVisible())
        storeWindowGeometry(*pairs_, session_.settings, PairWindow::kWindowNumber);
}

void RomWindow::closeEvent(QCloseEvent* event) {
    // Unlike storeWindowPlaces, this stores the geometry unconditionally. The close event is
    // accepted whatever the save prompt's answer.
    storeWindowGeometry(*this, session_.settings, kWindowNumber);
    askToSaveIfModified();
    event->accept();
}

}  // namespace lumor
