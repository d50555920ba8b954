/*
 * Builds and drives the Robot's window, which draws the world and forwards input to it. The
 * constructor lays out the field area, a hidden field editor and done button, the speed slider,
 * the buttons, the file-name panels and the menus, then wires them to the world and the session
 * settings. Runs, path learning and path queries set the session's control flags around calls into
 * the world. The editing actions switch into one of three modes through showEditor, and
 * finishEditing leaves the mode and writes or shows the result. The world calls back through the
 * RobotView overrides, and storeSettings copies file names and the analysis flag back into the
 * settings.
 */
#include "app/robotfenster.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/feldansicht.h"
#include "app/feldeditor.h"
#include "app/fenstergeometrie.h"
#include "app/kodierfeldmenue.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "app/werkzeugfenster.h"
#include "sitzung/sitzung.h"
#include "worlds/weltdateien.h"

namespace lumor {

namespace {

// Slider value in milliseconds used when the settings hold no robot speed.
constexpr int kDefaultSpeed = 500;
// Lower bound of the window size; the constructor then resizes to 560 by 460 and restores any
// stored geometry on top.
constexpr int kMinWidth = 470;
constexpr int kMinHeight = 350;
const QColor kCream(255, 251, 240);
const QColor kYellow(255, 255, 0);
const QColor kPurple(128, 0, 128);
// Pens: green circles for a loaded or finished path, purple while a new path is clicked, red
// squares for the learnt path over a changed field and while learning.
constexpr RobotPen kGreenCircles{{0, 128, 0}, PenShape::Circle, 1};
constexpr RobotPen kPurpleCircles{{128, 0, 128}, PenShape::Circle, 1};
constexpr RobotPen kRedSquares{kRed, PenShape::Square, 1};

// Messages of the file dialogs: titles and the filter's description.
constexpr int kFieldLoadTitle = 40;
constexpr int kFieldSaveTitle = 41;
constexpr int kFieldFilter = 42;
constexpr int kPathLoadTitle = 43;
constexpr int kPathSaveTitle = 44;
constexpr int kPathFilter = 45;

// A sunken, cream-filled label for a file name; the Ignored horizontal policy keeps a long name
// from widening the window.
QLabel* namePanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kCream);
    panel->setPalette(p);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return panel;
}

// setAutoDefault(false) keeps these buttons from becoming the default button that Enter presses.
QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Rounds to the nearest integer with lrint, which under the default rounding mode sends halves to
// the even neighbour: 2.5 gives 2, 3.5 gives 4.
int rounded(double v) {
    return static_cast<int>(std::lrint(v));
}

}  // namespace

RobotWindow::RobotWindow(Session& session, ProtocolWindow& protocol, QWidget* parent)
    : ModelWindow(session, protocol, kRobotWindowNumber, parent), world_(session.codes) {
    setObjectName(QStringLiteral("robotfenster"));
    world_.view = this;
    // File names and the analysis flag start from the stored settings; storeSettings writes them
    // back.
    const Settings& s = session_.settings;
    world_.fieldFile = s.robotFieldFile;
    world_.pathFile = s.robotPathFile;
    world_.codingFile = s.robotCodingFile;
    world_.analyse = s.analyseCoding;
    // Real Qt dialogs by default; setDialogs replaces all three functions.
    dialogs_.openFile = [this](const QString& title, const QString& f, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, f, filter);
    };
    dialogs_.saveFile = [this](const QString& title, const QString& f, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, f, filter);
    };
    dialogs_.showError = [this](const QString& text) {
        showErrorWindow(this, session_.lists, text);
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    menuBar_ = new QMenuBar(this);
    column->setMenuBar(menuBar_);

    // The area and the editor take the same stretch, and showEditor shows only one of them at a
    // time.
    area_ = new FieldArea(this);
    area_->setObjectName(QStringLiteral("feld"));
    // The area gets pointers to the world's shown field and marks rather than copies of them.
    area_->show(&world_.shownField(), &world_.marks());
    column->addWidget(area_, 1);
    editor_ = new FieldEditor(this);
    editor_->setObjectName(QStringLiteral("feldeditor"));
    editor_->hide();
    column->addWidget(editor_, 1);
    pathDone_ = button(this, "wegfertig");
    pathDone_->hide();
    column->addWidget(pathDone_, 0, Qt::AlignLeft);

    // Slider and buttons share one container so showEditor can hide them together while an editor
    // is open.
    controls_ = new QWidget(this);
    auto* controls = new QVBoxLayout(controls_);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(2);
    auto* speedRow = new QHBoxLayout;
    speedLabel_ = new QLabel(controls_);
    speed_ = new QSlider(Qt::Horizontal, controls_);
    speed_->setObjectName(QStringLiteral("geschwindigkeit"));
    speed_->setRange(1, 2000);
    speed_->setPageStep(100);
    speed_->setTickInterval(100);
    speed_->setTickPosition(QSlider::TicksBelow);
    // A stored speed outside 1 to 2000 is clamped (5000 becomes 2000); with none stored the slider
    // starts at 500.
    speed_->setValue(std::clamp(s.robotSpeed.value_or(kDefaultSpeed), 1, 2000));
    speedRow->addWidget(speedLabel_);
    speedRow->addWidget(speed_, 1);
    controls->addLayout(speedRow);
    auto* buttons = new QHBoxLayout;
    start_ = button(controls_, "start");
    stop_ = button(controls_, "stopp");
    protocolButton_ = button(controls_, "protokoll");
    close_ = button(controls_, "schliessen");
    learnButton_ = button(controls_, "lernpfad");
    searchButton_ = button(controls_, "suchpfad");
    bothButton_ = button(controls_, "beide");
    for (QPushButton* b :
         {start_, stop_, protocolButton_, close_, learnButton_, searchButton_, bothButton_})
        buttons->addWidget(b);
    runSquare_ = new QLabel(controls_);
    runSquare_->setObjectName(QStringLiteral("laufquadrat"));
    runSquare_->setFixedSize(16, 16);
    runSquare_->setAutoFillBackground(true);
    buttons->addStretch(1);
    buttons->addWidget(runSquare_);
    controls->addLayout(buttons);
    column->addWidget(controls_);
    auto* names = new QHBoxLayout;
    fieldName_ = namePanel(this, "felddatei");
    pathName_ = namePanel(this, "wegdatei");
    codingName_ = namePanel(this, "kodierfelddatei");
    names->addWidget(fieldName_, 1);
    names->addWidget(pathName_, 1);
    names->addWidget(codingName_, 1);
    column->addLayout(names);

    connect(start_, &QPushButton::clicked, this, &RobotWindow::run);
    connect(stop_, &QPushButton::clicked, this, &RobotWindow::stop);
    connect(protocolButton_, &QPushButton::clicked, this, &RobotWindow::toggleProtocol);
    connect(close_, &QPushButton::clicked, this, &RobotWindow::closeButton);
    connect(learnButton_, &QPushButton::clicked, this, [this] { world_.showLearnPath(); });
    connect(searchButton_, &QPushButton::clicked, this, [this] { world_.showSearchPath(); });
    connect(bothButton_, &QPushButton::clicked, this, [this] { world_.showBothPaths(); });
    connect(pathDone_, &QPushButton::clicked, this, &RobotWindow::finishEditing);
    connect(editor_, &FieldEditor::finished, this, &RobotWindow::finishEditing);
    connect(editor_, &FieldEditor::paletteValueChanged, this,
            [this](int v) { session_.settings.fillFeature = v; });
    // Every move is saved in the settings, but the live delay in the control changes only while
    // running_ is set.
    connect(speed_, &QSlider::valueChanged, this, [this](int ms) {
        session_.settings.robotSpeed = ms;
        if (running_) session_.control.speedMs = ms;
    });
    // Modifiers are dropped; fieldClicked decides between placing path steps and steering a run.
    connect(area_, &FieldArea::clicked, this,
            [this](QPointF p, Qt::MouseButton b, Qt::KeyboardModifiers) { fieldClicked(p, b); });

    // Menus must exist before applyCaptions touches codingMenu_, and runningChanged(false) paints
    // the run square purple from the start.
    buildMenus();
    runningChanged(false);
    setWindowTitle(QStringLiteral(" Robot"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(560, 460);
    // Restoring after the default resize lets a stored geometry win.
    restoreWindowGeometry(*this, session_.settings, kRobotWindowNumber);
    applyCaptions();
    // Fills the name panels and stores the settings once at startup.
    namesChanged();
}

void RobotWindow::buildMenus() {
    // Each entry is registered with captions_ under its caption number; an empty default key
    // sequence leaves the entry without a shortcut.
    auto add = [this](QMenu* menu, const char* name, int caption, auto slot,
                      QKeySequence keys = {}) {
        QAction* action = captions_.entry(menu, name, caption, this, slot);
        action->setShortcut(keys);
        return action;
    };
    simulationMenu_ = captions_.menu(menuBar_, 402);
    add(
        simulationMenu_, "menustart", 403, [this] { run(); }, Qt::Key_F9);
    add(simulationMenu_, "menuschliessen", 404, [this] { closeButton(); });

    fieldMenu_ = captions_.menu(menuBar_, 405);
    const auto ctrl = Qt::CTRL;
    const auto ctrlShift = Qt::CTRL | Qt::SHIFT;
    add(
        fieldMenu_, "feldneu", 406, [this] { newField(); }, ctrl | Qt::Key_N);
    add(
        fieldMenu_, "feldladen", 407, [this] { loadField(); }, ctrl | Qt::Key_L);
    add(fieldMenu_, "aktuellesfeldladen", 408, [this] { loadCurrentField(); });
    add(fieldMenu_, "aktuellesfeldaendern", 409, [this] { changeCurrentField(); });
    add(
        fieldMenu_, "feldsichernals", 410, [this] { saveFieldAs(); }, ctrl | Qt::Key_S);
    fieldMenu_->addSeparator();
    add(
        fieldMenu_, "originalesfeld", 411, [this] { world_.showField(world_.originalField); },
        ctrl | Qt::Key_O);
    add(
        fieldMenu_, "aktuellesfeld", 412, [this] { world_.showField(world_.currentField); },
        ctrl | Qt::Key_F);
    add(
        fieldMenu_, "unterschiede", 413, [this] { world_.showDifferences(); }, ctrl | Qt::Key_D);

    pathMenu_ = captions_.menu(menuBar_, 414);
    add(
        pathMenu_, "wegneu", 415, [this] { newPath(); }, ctrlShift | Qt::Key_N);
    add(
        pathMenu_, "wegladen", 416, [this] { loadPath(); }, ctrlShift | Qt::Key_L);
    add(
        pathMenu_, "wegsichernals", 417, [this] { savePathAs(); }, ctrlShift | Qt::Key_S);
    pathMenu_->addSeparator();
    add(
        pathMenu_, "weglernen", 418, [this] { learnPath(); }, ctrlShift | Qt::Key_E);
    add(
        pathMenu_, "wegabfragen", 419, [this] { queryPath(); }, ctrlShift | Qt::Key_A);
    add(
        pathMenu_, "lernweganzeigen", 420, [this] { world_.showLearnPath(); },
        ctrlShift | Qt::Key_W);
    add(
        pathMenu_, "suchweganzeigen", 421, [this] { world_.showSearchPath(); },
        ctrlShift | Qt::Key_U);

    // The coding-field menu works directly on world_.coding and world_.codingFile, is given
    // kDefaultCodingFile, and reports renames through fileNameChanged so the name panels follow.
    codingMenu_ = new CodingFieldMenu(
        session_.programFolder(), session_.lists,
        {&world_.coding, &world_.codingFile, std::string(kDefaultCodingFile)}, this);
    menuBar_->addMenu(codingMenu_);
    connect(codingMenu_, &CodingFieldMenu::fileNameChanged, this, &RobotWindow::namesChanged);
    codingMenu_->addSeparator();
    analyseAction_ = codingMenu_->addAction(QString());
    analyseAction_->setObjectName(QStringLiteral("analyse"));
    analyseAction_->setCheckable(true);
    analyseAction_->setChecked(world_.analyse);
    captions_.keep(analyseAction_, 422);
    // Switching analysis on clears the earlier analysis log; the choice is also kept in the
    // settings.
    connect(analyseAction_, &QAction::triggered, this, [this](bool on) {
        world_.analyse = on;
        if (on) world_.analysisLog.clear();
        session_.settings.analyseCoding = on;
    });
}

void RobotWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    captions_.apply(lists);
    // Caption numbers 423 to 433 label the buttons, the speed label and the editor; 430 serves
    // both the path-done button and the editor's first caption.
    start_->setText(toQt(lists.caption(423)));
    stop_->setText(toQt(lists.caption(424)));
    protocolButton_->setText(toQt(lists.caption(425)));
    close_->setText(toQt(lists.caption(426)));
    learnButton_->setText(toQt(lists.caption(427)));
    searchButton_->setText(toQt(lists.caption(428)));
    bothButton_->setText(toQt(lists.caption(429)));
    pathDone_->setText(toQt(lists.caption(430)));
    speedLabel_->setText(toQt(lists.caption(433)));
    codingMenu_->applyCaptions();
    editor_->setCaptions(toQt(lists.caption(430)), toQt(lists.caption(431)),
                         toQt(lists.caption(432)));
}

void RobotWindow::setDialogs(RobotDialogs dialogs) {
    // The coding-field menu receives the same open, save and error functions, keeping the rest of
    // its defaults.
    dialogs_ = std::move(dialogs);
    CodingFieldDialogs coding = defaultCodingFieldDialogs(this, session_.lists);
    coding.openFile = dialogs_.openFile;
    coding.saveFile = dialogs_.saveFile;
    coding.showError = dialogs_.showError;
    codingMenu_->setDialogs(std::move(coding));
}

void RobotWindow::setContinuePrompt(std::function<void(const QString&)> prompt) {
    continuePrompt_ = std::move(prompt);
}

RunContext RobotWindow::context(MachineHost& host) {
    // machine_ is refreshed from the session on each call, and the RunContext is built around this
    // member.
    machine_ = session_.machineContext();
    return RunContext{machine_, session_.state, host, session_.control, session_.lists};
}

void RobotWindow::prepareAndShow() {
    // The world is prepared at most once and never during a run; run also marks it prepared, so a
    // later call does not prepare it again.
    if (!prepared_ && !session_.control.running) {
        world_.prepare(session_.machineContext());
        prepared_ = true;
    }
    show();
    raise();
    activateWindow();
}

void RobotWindow::run() {
    // takeRunRequest is called first, even when the run is refused below.
    takeRunRequest();
    Session& s = session_;
    // Nothing runs without an entered program, during a run, or while an editor is open.
    if (!s.matrices.programEntered || s.control.running || editing_ != Editing::None) return;
    // Brings the menu tick in line with world_.analyse before the run.
    analyseAction_->setChecked(world_.analyse);
    runModel(world_, speed());
    prepared_ = true;
    // After the run, file names go back into the settings before runFinished is emitted.
    storeSettings();
    emit runFinished();
}

int RobotWindow::speed() const {
    return speed_->value();
}

void RobotWindow::setSpeed(int ms) {
    speed_->setValue(ms);
}

void RobotWindow::fieldClicked(QPointF position, Qt::MouseButton) {
    if (editing_ == Editing::NewPath) {
        pathClicked(position);
        return;
    }
    // Outside path editing, clicks count only during a run. The offset from the robot's pixel
    // position becomes the mouse direction: robot in column 3 with 20-pixel cells sits at x 60, so
    // a click at 75 gives dx 15.
    if (!session_.control.running) return;
    const QPointF cell = area_->cell();
    world_.setMouseDirection(position.x() - rounded(world_.x * cell.x()),
                             position.y() - rounded(world_.y * cell.y()), cell.x(), cell.y());
}

// The path editor: the first click places the start, every click lets the robot walk to it
// one cell at a time, each step appended to the learning path.
void RobotWindow::pathClicked(QPointF position) {
    const QPointF cell = area_->cell();
    RobotPath& path = world_.learnPath;
    // The first click places the start at the nearest cell: with 20-pixel cells a click at (47,
    // 12) gives column 2, row 1.
    if (path.startColumn == kNoStartColumn) {
        path.startColumn = rounded(position.x() / cell.x());
        path.startRow = rounded(position.y() / cell.y());
        world_.x = path.startColumn;
        world_.y = path.startRow;
        world_.drawRobot();
    } else {
        // Later clicks add a line from the previous click, drawn over the field.
        pathLines_.emplace_back(lastClick_, position);
        area_->setLines(pathLines_);
    }
    lastClick_ = position;
    // Each pass steps one cell toward the click, diagonally while both offsets reach a full cell.
    // Robot at column 2 (x 40) and a click at x 100 with 20-pixel cells: dx 60, 40, 20 each step
    // right, then dx 0 stops at column 5.
    for (;;) {
        const double dx = position.x() - rounded(world_.x * cell.x());
        const double dy = position.y() - rounded(world_.y * cell.y());
        const int sx = std::abs(dx) < cell.x() ? 0 : (dx > 0 ? 1 : -1);
        const int sy = std::abs(dy) < cell.y() ? 0 : (dy > 0 ? 1 : -1);
        const int digit = digitOfOffset(sx, sy);
        // The walk ends when the offset is within a cell in both directions, when digitOfOffset
        // gives 0, or when append refuses the step; a refused step is neither taken nor drawn.
        if (!digit || !path.append(static_cast<std::uint8_t>(digit))) break;
        world_.move(digit);
        world_.drawRobot();
    }
}

QString RobotWindow::folder() const {
    // The dialogs open in the subfolder felderundwege of the program folder.
    return QDir(QString::fromStdString(session_.programFolder()))
        .filePath(QStringLiteral("felderundwege"));
}

std::string RobotWindow::storedName(const QString& chosen) const {
    const QDir programFolder(QString::fromStdString(session_.programFolder()));
    // Names are kept relative to the program folder with forward slashes; a file outside it gets a
    // path with "..".
    return fromQt(QDir::fromNativeSeparators(programFolder.relativeFilePath(chosen.trimmed())));
}

QString RobotWindow::chosenName(bool save, int title, int filterText, const char* pattern) {
    // The filter is the message text followed by the patterns in brackets, so both lower- and
    // upper-case names are listed.
    const QString filter = toQt(session_.lists.message(filterText)) +
                           QStringLiteral(" (%1)").arg(QLatin1String(pattern));
    const QString t = toQt(session_.lists.message(title));
    return save ? dialogs_.saveFile(t, folder(), filter) : dialogs_.openFile(t, folder(), filter);
}

void RobotWindow::showEditor(Editing editing) {
    editing_ = editing;
    // Menus and controls hide in every editing mode. The field modes swap the area for the editor,
    // and path mode keeps the area and shows the done button. Leaving editing clears the drawn
    // click lines.
    const bool on = editing != Editing::None;
    menuBar_->setVisible(!on);
    controls_->setVisible(!on);
    const bool field = editing == Editing::NewField || editing == Editing::CurrentField;
    editor_->setVisible(field);
    area_->setVisible(!field);
    pathDone_->setVisible(editing == Editing::NewPath);
    if (!on) {
        pathLines_.clear();
        area_->setLines({});
    }
}

void RobotWindow::newField() {
    if (session_.control.running || editing_ != Editing::None) return;
    // The target file is chosen before editing, so a cancelled or blank choice leaves the field
    // untouched; withExtension adds the field extension to the name.
    const QString chosen = chosenName(true, kFieldSaveTitle, kFieldFilter, "*.fld.txt *.FLD.TXT");
    if (chosen.trimmed().isEmpty()) return;
    editedFile_ = withExtension(storedName(chosen), kFieldExtension);
    // The editor starts on an empty working field.
    world_.currentField.clear();
    showEditor(Editing::NewField);
    // fillFeature is the editor's starting fill value; paletteValueChanged writes later choices
    // back to the settings.
    editor_->edit(&world_.currentField, session_.params.features, &session_.random,
                  session_.settings.fillFeature);
}

void RobotWindow::changeCurrentField() {
    if (session_.control.running || editing_ != Editing::None) return;
    // No file is chosen here: the change stays in memory until it is saved.
    showEditor(Editing::CurrentField);
    // The learnt path stands in red squares over the field while it is changed.
    const RobotPath& path = world_.learnPath;
    editMarks_.clear();
    if (path.startColumn != kNoStartColumn) {
        RobotMark mark{path.startColumn, path.startRow, kRedSquares};
        editMarks_.push_back(mark);
        // Each step's offset is added to the previous mark, giving count+1 marks with the start.
        // Start (3,4) and one step with offset (1,0) gives (3,4) and (4,4).
        for (int i = 1; i <= path.count; ++i) {
            const StepOffset step = directionOffset(path.step(i));
            mark.x += step.columns;
            mark.y += step.rows;
            editMarks_.push_back(mark);
        }
    }
    // editMarks_ is a member, so the pointer handed to the editor stays valid after this returns.
    editor_->edit(&world_.currentField, session_.params.features, &session_.random,
                  session_.settings.fillFeature, &editMarks_);
}

void RobotWindow::newPath() {
    if (session_.control.running || editing_ != Editing::None) return;
    const QString chosen = chosenName(true, kPathSaveTitle, kPathFilter, "*.weg.txt *.WEG.TXT");
    if (chosen.trimmed().isEmpty()) return;
    editedFile_ = withExtension(storedName(chosen), kPathExtension);
    // Shows the original field and resets the path to no start, so the first click in pathClicked
    // places the start.
    world_.showField(world_.originalField);
    world_.pen = kPurpleCircles;
    world_.learnPath.count = 0;
    world_.learnPath.startColumn = kNoStartColumn;
    showEditor(Editing::NewPath);
}

void RobotWindow::finishEditing() {
    // editing_ is read before showEditor resets it to None.
    const Editing editing = editing_;
    showEditor(Editing::None);
    const std::string& folder = session_.programFolder();
    switch (editing) {
        case Editing::NewField: {
            // Whatever the write's result, the edited field becomes the original and its name
            // becomes the field file.
            const WorldFileStatus status = writeFieldFile(folder, editedFile_, world_.currentField);
            if (!status.ok()) dialogs_.showError(toQt(status.message));
            world_.originalField = world_.currentField;
            world_.fieldFile = editedFile_;
            namesChanged();
            world_.showField(world_.currentField);
            break;
        }
        case Editing::CurrentField:
            world_.showField(world_.currentField);
            break;
        case Editing::NewPath: {
            // A path whose start was never placed has no steps and starts where the robot is.
            if (world_.learnPath.startColumn == kNoStartColumn) {
                world_.learnPath.startColumn = world_.x;
                world_.learnPath.startRow = world_.y;
            }
            const WorldFileStatus status = writePathFile(folder, editedFile_, world_.learnPath);
            if (!status.ok()) dialogs_.showError(toQt(status.message));
            world_.pathFile = editedFile_;
            namesChanged();
            // The new path is drawn in green on a fresh copy of the original field.
            world_.currentField = world_.originalField;
            world_.showField(world_.currentField);
            world_.drawPath(world_.learnPath, kGreenCircles);
            break;
        }
        case Editing::None:
            break;
    }
}

void RobotWindow::loadField() {
    if (session_.control.running) return;
    const QString chosen = chosenName(false, kFieldLoadTitle, kFieldFilter, "*.fld.txt *.FLD.TXT");
    if (chosen.trimmed().isEmpty()) return;
    // The file name is taken before reading; the working copy is replaced only when readField
    // reports success.
    world_.fieldFile = storedName(chosen);
    namesChanged();
    if (world_.readField(session_.programFolder())) world_.currentField = world_.originalField;
    world_.showField(world_.currentField);
}

void RobotWindow::loadCurrentField() {
    if (session_.control.running) return;
    const QString chosen = chosenName(false, kFieldLoadTitle, kFieldFilter, "*.fld.txt *.FLD.TXT");
    if (chosen.trimmed().isEmpty()) return;
    // Reads into the working copy only; the original field and the field file name stay as they
    // were.
    const WorldFileStatus status =
        readFieldFile(session_.programFolder(), storedName(chosen), world_.currentField);
    if (!status.ok()) dialogs_.showError(toQt(status.message));
    world_.showField(world_.currentField);
}

void RobotWindow::saveFieldAs() {
    const QString chosen = chosenName(true, kFieldSaveTitle, kFieldFilter, "*.fld.txt *.FLD.TXT");
    if (chosen.trimmed().isEmpty()) return;
    // Saves the working copy; the field file name changes only when the write succeeded.
    const std::string name = withExtension(storedName(chosen), kFieldExtension);
    const WorldFileStatus status =
        writeFieldFile(session_.programFolder(), name, world_.currentField);
    if (!status.ok()) {
        dialogs_.showError(toQt(status.message));
        return;
    }
    world_.fieldFile = name;
    namesChanged();
}

void RobotWindow::loadPath() {
    if (session_.control.running) return;
    const QString chosen = chosenName(false, kPathLoadTitle, kPathFilter, "*.weg.txt *.WEG.TXT");
    if (chosen.trimmed().isEmpty()) return;
    world_.pathFile = storedName(chosen);
    // After reading, the path is drawn in green over a fresh copy of the original field.
    world_.readPath(session_.programFolder());
    namesChanged();
    world_.currentField = world_.originalField;
    world_.showField(world_.currentField);
    world_.drawPath(world_.learnPath, kGreenCircles);
}

void RobotWindow::savePathAs() {
    const QString chosen = chosenName(true, kPathSaveTitle, kPathFilter, "*.weg.txt *.WEG.TXT");
    if (chosen.trimmed().isEmpty()) return;
    const std::string name = withExtension(storedName(chosen), kPathExtension);
    // The path file name changes only when the write succeeded.
    const WorldFileStatus status = writePathFile(session_.programFolder(), name, world_.learnPath);
    if (!status.ok()) {
        dialogs_.showError(toQt(status.message));
        return;
    }
    world_.pathFile = name;
    namesChanged();
}

// "Lernen": the long-term matrix emptied, then the learning path learnt step by step.
void RobotWindow::learnPath() {
    Session& s = session_;
    if (s.control.running || editing_ != Editing::None) return;
    // Learning runs on this thread with a local host; running is set before and cleared after,
    // then the matrix views are refreshed.
    QtMachineHost host(*this, protocol_);
    RunContext run = context(host);
    s.control.running = true;
    s.control.stopRequested = false;
    s.control.speedMs = speed();
    s.control.pauses = true;
    world_.ensureDirectionCodes(run);
    // The long-term matrix is released and built again in accumulating mode at the configured
    // size, so learning starts from an empty matrix.
    AssocMatrix& longTerm = s.matrices[kLongTermMatrix];
    releaseMatrix(longTerm);
    initMatrix(longTerm, MatrixMode::Accumulating, s.params.matrixSize);
    world_.pen = kRedSquares;
    world_.learnLearnPath(run);
    s.control.running = false;
    matrixViewsDue(true);
}

// "Abfragen": the search path walked by recognition alone.
void RobotWindow::queryPath() {
    Session& s = session_;
    if (s.control.running || editing_ != Editing::None) return;
    QtMachineHost host(*this, protocol_);
    RunContext run = context(host);
    s.control.running = true;
    s.control.speedMs = speed();
    // The single-step choice goes into the control for the query and back afterwards, so a change
    // made during the query stays in the settings.
    s.control.singleStep = s.settings.singleStep;
    s.control.pauses = true;
    world_.ensureDirectionCodes(run);
    world_.queryPath(run);
    s.control.running = false;
    s.settings.singleStep = s.control.singleStep;
    matrixViewsDue(true);
}

void RobotWindow::askContinue(const std::string& text) {
    // A prompt set through setContinuePrompt replaces the standard dialog.
    if (continuePrompt_)
        continuePrompt_(toQt(text));
    else
        askToContinue(this, toQt(text), session_.settings, session_.lists);
}

void RobotWindow::pictureChanged() {
    area_->setFeatures(session_.params.features);
    area_->update();
}

void RobotWindow::namesChanged() {
    fieldName_->setText(QString::fromStdString(world_.fieldFile));
    pathName_->setText(QString::fromStdString(world_.pathFile));
    codingName_->setText(QString::fromStdString(world_.codingFile));
    // Every rename is stored in the settings at once.
    storeSettings();
}

void RobotWindow::runningChanged(bool running) {
    // running_ also decides whether slider moves reach the live control; the square is yellow
    // while running, purple otherwise.
    running_ = running;
    QPalette p = runSquare_->palette();
    p.setColor(QPalette::Window, running ? kYellow : kPurple);
    runSquare_->setPalette(p);
}

void RobotWindow::captionChanged(const std::string& caption) {
    setWindowTitle(toQt(caption));
}

// The matrix views follow a path as it is learnt, and the query's recalls while animation is on.
void RobotWindow::longTermLearnt() {
    // Called as steps are learnt, with false, where learnPath and queryPath pass true once they
    // finish.
    matrixViewsDue(false);
}

void RobotWindow::longTermRecalled() {
    // Recalls refresh the views only while animation is on.
    if (session_.settings.animation) matrixViewsDue(false);
}

void RobotWindow::fileMessage(const std::string& message) {
    // File messages from the world go to the replaceable error dialog.
    dialogs_.showError(toQt(message));
}

void RobotWindow::storeSettings() {
    Settings& s = session_.settings;
    s.robotFieldFile = world_.fieldFile;
    s.robotPathFile = world_.pathFile;
    s.robotCodingFile = world_.codingFile;
    s.analyseCoding = world_.analyse;
}

bool RobotWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) bringBackIntoView(*this);
    return ModelWindow::event(event);
}

void RobotWindow::showEvent(QShowEvent* event) {
    // The title is reset to caption 401 on show, except during a run, when captionChanged sets it.
    if (!session_.control.running) setWindowTitle(toQt(session_.lists.caption(401)));
    QWidget::showEvent(event);
}

}  // namespace lumor
