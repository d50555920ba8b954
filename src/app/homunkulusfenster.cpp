/*
 * Runs the Homunkulus simulation in a window whose MazeArea paints a HomunculusWorld's maze and
 * homunculus marks. Menus and buttons start a program, edit, load and save mazes and pick a coding
 * file. The window owns the world and sets itself as the world's view. pictureChanged,
 * runningChanged, captionChanged and fileMessage turn world changes into repaints, the run
 * square's colour, the title and error boxes. Maze and coding file names are copied into the
 * session settings whenever they change. Editing hides every other control behind the shared field
 * editor until the editor reports finished.
 */
#include "app/homunkulusfenster.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "app/feldbild.h"
#include "app/fenstergeometrie.h"
#include "app/irrgartenbild.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "app/werkzeugfenster.h"
#include "sitzung/sitzung.h"
#include "worlds/robot.h"

namespace lumor {

namespace {

// These are pixel sizes for the layout: the margin, the minimum client size, buttons, the name
// panels, the run square and the slider.
constexpr int kMargin = 4;
constexpr int kMinClientWidth = 470;
constexpr int kMinClientHeight = 350;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 70;
constexpr int kPanelHeight = 20;
constexpr int kSquareSize = 16;
constexpr int kSliderWidth = 160;
// kDefaultSpeed is the slider value used when the settings hold no speed. kBlinkMs is how long a
// blinking cross stays white.
constexpr int kDefaultSpeed = 500;
constexpr int kBlinkMs = 10;
// Cream fills the name panels; the run square is yellow while a program runs and purple while
// idle.
const QColor kCream(255, 251, 240);
const QColor kRunning(255, 255, 0);
const QColor kIdle(128, 0, 128);

// Captions of this window.
enum Caption : int {
    // These are indices into the session's caption list, numbered 501 to 522.
    kTitle = 501,
    kSimulation = 502,
    kMenuStart = 503,
    kMenuClose = 504,
    kMaze = 505,
    kMazeNew = 506,
    kMazeLoad = 507,
    kMazeChange = 508,
    kMazeShow = 509,
    kMazeSaveAs = 510,
    kStart = 511,
    kStop = 512,
    kProtocol = 513,
    kClose = 514,
    kMazeButton = 515,
    kDone = 516,
    kClear = 517,
    kFill = 518,
    kSpeed = 519,
    kLoadTitle = 520,
    kSaveTitle = 521,
    kMazeFiles = 522,
};

// None of these buttons may become the auto-default button that Enter would press.
QPushButton* button(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}

// setAutoFillBackground is needed here; without it the palette's Window colour is not painted and
// the cream background stays invisible.
QLabel* namePanel(QWidget* parent) {
    auto* panel = new QLabel(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kCream);
    panel->setPalette(palette);
    return panel;
}

// This changes only the palette, so the frame must already fill its background, as runSquare_
// does.
void paintSquare(QFrame& square, const QColor& colour) {
    QPalette palette = square.palette();
    palette.setColor(QPalette::Window, colour);
    square.setPalette(palette);
}

}  // namespace

MazeArea::MazeArea(const HomunculusWorld& world, QWidget* parent) : QWidget(parent), world_(world) {
    // The area keeps a reference to the world, so the world must outlive it. The opaque attribute
    // stops Qt from clearing the background, and paintEvent draws the field over the whole size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MazeArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = rect();
    const RobotField& maze = world_.shownMaze();
    paintField(painter, maze, size());
    // Only a cross where a homunculus stands now blinks; its trail keeps its colour.
    const auto standsHere = [this](const HomunculusMark& mark) {
        return std::any_of(world_.homunculi.begin(), world_.homunculi.end(),
                           [&mark](const Homunculus& h) { return h.x == mark.x && h.y == mark.y; });
    };
    for (const HomunculusMark& mark : world_.marks()) {
        // A mark is drawn white only when three things hold: whiteCrosses is set, the mark blinks,
        // and a homunculus stands on its cell. A blinking mark at (3,4) with nobody standing there
        // keeps its colour.
        const bool white = whiteCrosses && mark.blink && standsHere(mark);
        paintShape(painter, cellBox(area, maze, mark.x, mark.y),
                   white ? QColor(Qt::white) : qtColour(mark.colour), mark.shape);
    }
}

HomunculusWindow::HomunculusWindow(Session& session, ProtocolWindow& protocol, QWidget* parent)
    : ModelWindow(session, protocol, kHomunculusWindowNumber, parent), world_(session.codes) {
    setObjectName(QStringLiteral("homunkulusfenster"));
    // The world is wired to this window and given the stored file names before any widget exists,
    // so namesChanged at the end of the constructor shows them.
    world_.view = this;
    world_.mazeFile = session_.settings.mazeFile;
    world_.codingFile = session_.settings.homunculusCodingFile;
    dialogs = defaultCodingFieldDialogs(this, session_.lists);

    menuBar_ = new QMenuBar(this);
    simulationMenu_ = menuBar_->addMenu(QString());
    startAction_ = simulationMenu_->addAction(QString(), this, &HomunculusWindow::run);
    startAction_->setShortcut(Qt::Key_F9);
    startAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the window with WidgetWithChildrenShortcut makes F9 work from any child
    // widget, even while the menu bar is hidden during editing.
    addAction(startAction_);
    closeAction_ = simulationMenu_->addAction(QString(), this, &HomunculusWindow::closeMazeWindow);
    mazeMenu_ = menuBar_->addMenu(QString());
    newMazeAction_ = mazeMenu_->addAction(QString(), this, &HomunculusWindow::newMaze);
    newMazeAction_->setShortcut(Qt::CTRL | Qt::Key_N);
    newMazeAction_->setObjectName(QStringLiteral("irrgartenneu"));
    loadMazeAction_ = mazeMenu_->addAction(QString(), this, &HomunculusWindow::loadMaze);
    loadMazeAction_->setShortcut(Qt::CTRL | Qt::Key_L);
    changeMazeAction_ = mazeMenu_->addAction(QString(), this, &HomunculusWindow::changeMaze);
    changeMazeAction_->setObjectName(QStringLiteral("irrgartenaendern"));
    showMazeAction_ = mazeMenu_->addAction(QString(), this, &HomunculusWindow::showMaze);
    showMazeAction_->setShortcut(Qt::CTRL | Qt::Key_F);
    saveMazeAction_ = mazeMenu_->addAction(QString(), this, &HomunculusWindow::saveMazeAs);
    saveMazeAction_->setShortcut(Qt::CTRL | Qt::Key_S);
    // The maze shortcuts get the same treatment; the change action has no shortcut and is not
    // added.
    for (QAction* a : {newMazeAction_, loadMazeAction_, showMazeAction_, saveMazeAction_}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    // The coding menu receives pointers to world_.coding and world_.codingFile together with
    // kDefaultCodingFile. Its fileNameChanged signal refreshes the panels and the settings.
    codingMenu_ = new CodingFieldMenu(
        session_.programFolder(), session_.lists,
        {&world_.coding, &world_.codingFile, std::string(kDefaultCodingFile)}, this);
    menuBar_->addMenu(codingMenu_);
    connect(codingMenu_, &CodingFieldMenu::fileNameChanged, this, &HomunculusWindow::namesChanged);

    area_ = new MazeArea(world_, this);
    area_->setObjectName(QStringLiteral("irrgarten"));
    speedLabel_ = new QLabel(this);
    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setRange(1, 2000);
    speed_->setPageStep(100);
    speed_->setTickInterval(100);
    // The slider takes the stored speed, or 500 when none is stored, clamped to 1..2000; a stored
    // 5000 becomes 2000. This happens before the valueChanged connection, so nothing is written
    // back to the session here.
    speed_->setValue(
        std::clamp(session_.settings.homunculusSpeed.value_or(kDefaultSpeed), 1, 2000));
    connect(speed_, &QSlider::valueChanged, this, &HomunculusWindow::speedChanged);
    start_ = button(this);
    stop_ = button(this);
    protocolButton_ = button(this);
    close_ = button(this);
    mazeButton_ = button(this);
    stop_->setObjectName(QStringLiteral("stopp"));
    start_->setObjectName(QStringLiteral("start"));
    // The field editor the worlds share, shown only while the maze is edited.
    editor_ = new FieldEditor(this);
    editor_->setObjectName(QStringLiteral("irrgarteneditor"));
    editor_->hide();
    connect(editor_, &FieldEditor::finished, this, &HomunculusWindow::finishEditing);
    connect(editor_, &FieldEditor::paletteValueChanged, this,
            [this](int v) { session_.settings.fillFeature = v; });
    connect(start_, &QPushButton::clicked, this, &HomunculusWindow::run);
    connect(stop_, &QPushButton::clicked, this, &HomunculusWindow::stop);
    connect(protocolButton_, &QPushButton::clicked, this, &HomunculusWindow::toggleProtocol);
    connect(close_, &QPushButton::clicked, this, &HomunculusWindow::closeMazeWindow);
    connect(mazeButton_, &QPushButton::clicked, this, &HomunculusWindow::showMaze);
    mazeName_ = namePanel(this);
    codingName_ = namePanel(this);
    runSquare_ = new QFrame(this);
    runSquare_->setFrameShape(QFrame::Box);
    runSquare_->setAutoFillBackground(true);
    paintSquare(*runSquare_, kIdle);

    setMinimumSize(kMinClientWidth, kMinClientHeight);
    resize(640, 520);
    restoreWindowGeometry(*this, session_.settings, kHomunculusWindowNumber);
    // namesChanged also writes the names into the settings, and applyCaptions ends in layOut, so
    // all geometry is set here.
    namesChanged();
    applyCaptions();
}

void HomunculusWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    const auto caption = [&lists](int n) { return toQt(lists.caption(n)); };
    // During a run the title is left alone, because captionChanged sets it then.
    if (!session_.control.running) setWindowTitle(caption(kTitle));
    simulationMenu_->setTitle(caption(kSimulation));
    startAction_->setText(caption(kMenuStart));
    closeAction_->setText(caption(kMenuClose));
    mazeMenu_->setTitle(caption(kMaze));
    newMazeAction_->setText(caption(kMazeNew));
    changeMazeAction_->setText(caption(kMazeChange));
    loadMazeAction_->setText(caption(kMazeLoad));
    showMazeAction_->setText(caption(kMazeShow));
    saveMazeAction_->setText(caption(kMazeSaveAs));
    codingMenu_->applyCaptions();
    speedLabel_->setText(caption(kSpeed));
    start_->setText(caption(kStart));
    stop_->setText(caption(kStop));
    protocolButton_->setText(caption(kProtocol));
    close_->setText(caption(kClose));
    mazeButton_->setText(caption(kMazeButton));
    editor_->setCaptions(caption(kDone), caption(kFill), caption(kClear));
    layOut();
}

// The menu bar on top, the panels and the run square beneath it, the maze filling the middle,
// the slider and the buttons along the bottom.
void HomunculusWindow::layOut() {
    const int w = width();
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, w, menuHeight);
    int y = menuHeight + kMargin;
    // The 16 px square is centred in the 20 px panel row, at an offset of (20 - 16) / 2 = 2.
    runSquare_->setGeometry(kMargin, y + (kPanelHeight - kSquareSize) / 2, kSquareSize,
                            kSquareSize);
    const int panelsLeft = 2 * kMargin + kSquareSize;
    // Two equal panels share the width to the right of the square. At width 640 each panel is (640
    // - 24 - 8) / 2 = 304.
    const int panelWidth = (w - panelsLeft - 2 * kMargin) / 2;
    mazeName_->setGeometry(panelsLeft, y, panelWidth, kPanelHeight);
    codingName_->setGeometry(panelsLeft + panelWidth + kMargin, y, panelWidth, kPanelHeight);
    y += kPanelHeight + kMargin;
    const int buttonY = height() - kMargin - kButtonHeight;
    const int sliderY = buttonY - kMargin - kButtonHeight;
    // The maze fills the space between the panels and the slider, at least 10 px high. The editor,
    // shown in its place, reaches down to the bottom margin because the slider and buttons are
    // hidden then.
    area_->setGeometry(kMargin, y, w - 2 * kMargin, std::max(10, sliderY - kMargin - y));
    editor_->setGeometry(kMargin, y, w - 2 * kMargin, std::max(10, height() - kMargin - y));
    const int labelWidth = speedLabel_->fontMetrics().horizontalAdvance(speedLabel_->text()) + 8;
    speedLabel_->setGeometry(kMargin, sliderY, labelWidth, kButtonHeight);
    speed_->setGeometry(kMargin + labelWidth, sliderY, kSliderWidth, kButtonHeight);
    int x = kMargin;
    for (QPushButton* b : {start_, stop_, protocolButton_, close_, mazeButton_}) {
        // Each button is at least 70 px wide, or wider when its caption plus 14 px of padding
        // needs it; buttons are placed left to right.
        const int bw = std::max(kButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 14);
        b->setGeometry(x, buttonY, bw, kButtonHeight);
        x += bw + kMargin;
    }
}

void HomunculusWindow::resizeEvent(QResizeEvent* event) {
    ModelWindow::resizeEvent(event);
    layOut();
}

int HomunculusWindow::speed() const {
    return speed_->value();
}

void HomunculusWindow::setSpeed(int ms) {
    speed_->setValue(ms);
}

void HomunculusWindow::speedChanged(int ms) {
    // The live run speed and the stored setting are updated together.
    session_.control.speedMs = ms;
    session_.settings.homunculusSpeed = ms;
}

void HomunculusWindow::run() {
    takeRunRequest();
    Session& s = session_;
    // takeRunRequest is called before every check. Without an entered program, during a run or
    // while editing, nothing starts.
    if (!s.matrices.programEntered || s.control.running || editing_) return;
    // Nothing starts unless the session's model is a Homunkulus.
    if (modelKindOf(s.params.name) != ModelKind::Homunkulus) return;
    runModel(world_, speed());
    // runFinished is emitted after runModel returns.
    emit runFinished();
}

void HomunculusWindow::askContinue(const std::string& text) {
    // A set continuePrompt takes the place of the modal box.
    if (continuePrompt) {
        continuePrompt(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Weiter?"), toQt(text),
                    QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("Weiter"), QMessageBox::AcceptRole);
    box.exec();
}

void HomunculusWindow::closeMazeWindow() {
    // An edit in progress is ended the same way the Done button ends it before the window closes.
    if (editing_) editor_->doneButton().click();
    closeButton();
}

void HomunculusWindow::pictureChanged() {
    const bool blink = std::any_of(world_.marks().begin(), world_.marks().end(),
                                   [](const HomunculusMark& m) { return m.blink; });
    // The white phase uses repaint, so it is drawn at once. After 10 ms the timer clears the flag
    // and queues a normal update. With no blinking marks, or while the window is hidden, only an
    // update is queued.
    if (blink && isVisible()) {
        // The blinking cross: white first, its colour a moment later.
        area_->whiteCrosses = true;
        area_->repaint();
        // The timer is tied to area_, so its callback is dropped if the area is destroyed first.
        QTimer::singleShot(kBlinkMs, area_, [this] {
            area_->whiteCrosses = false;
            area_->update();
        });
        return;
    }
    area_->whiteCrosses = false;
    area_->update();
}

void HomunculusWindow::namesChanged() {
    mazeName_->setText(QStringLiteral(" ") + toQt(world_.mazeFile));
    codingName_->setText(QStringLiteral(" ") + toQt(world_.codingFile));
    keepNames();
}

// The settings always follow the world's current file names.
void HomunculusWindow::keepNames() {
    session_.settings.mazeFile = world_.mazeFile;
    session_.settings.homunculusCodingFile = world_.codingFile;
}

void HomunculusWindow::runningChanged(bool running) {
    paintSquare(*runSquare_, running ? kRunning : kIdle);
}

void HomunculusWindow::captionChanged(const std::string& caption) {
    setWindowTitle(toQt(caption));
}

void HomunculusWindow::fileMessage(const std::string& message) {
    dialogs.showError(toQt(message));
}

QString HomunculusWindow::worldFolder() const {
    // Mazes are looked for in the felderundwege folder under the program folder.
    return QDir(QString::fromStdString(session_.programFolder()))
        .filePath(QStringLiteral("felderundwege"));
}

std::string HomunculusWindow::storedName(const QString& chosen) const {
    const QDir programFolder(QString::fromStdString(session_.programFolder()));
    // The chosen path is kept relative to the program folder, with forward slashes. With a program
    // folder of /home/a/lumor, choosing /home/a/lumor/felderundwege/x.irr.txt gives
    // felderundwege/x.irr.txt.
    return fromQt(QDir::fromNativeSeparators(programFolder.relativeFilePath(chosen.trimmed())));
}

void HomunculusWindow::loadMaze() {
    const QString filter =
        toQt(session_.lists.caption(kMazeFiles)) + QStringLiteral(" (*.irr.txt *.IRR.TXT)");
    const QString chosen =
        dialogs.openFile(toQt(session_.lists.caption(kLoadTitle)), worldFolder(), filter);
    // An empty or blank choice, as on cancel, changes nothing.
    if (chosen.trimmed().isEmpty()) return;
    world_.mazeFile = storedName(chosen);
    // The names are updated first so the settings hold the new file, then the maze is read and
    // shown.
    namesChanged();
    world_.readMaze(session_.programFolder());
    world_.showMaze();
}

void HomunculusWindow::showMaze() {
    world_.showMaze();
}

void HomunculusWindow::saveMazeAs() {
    const QString filter =
        toQt(session_.lists.caption(kMazeFiles)) + QStringLiteral(" (*.irr.txt *.IRR.TXT)");
    const QString chosen =
        dialogs.saveFile(toQt(session_.lists.caption(kSaveTitle)), worldFolder(), filter);
    if (chosen.trimmed().isEmpty()) return;
    // The name goes through withExtension with kMazeExtension, and the world's maze name changes
    // only if writing succeeds.
    const std::string name = withExtension(storedName(chosen), kMazeExtension);
    const WorldFileStatus status = writeMazeFile(session_.programFolder(), name, world_.maze);
    if (!status.ok()) {
        dialogs.showError(toQt(status.message));
        return;
    }
    world_.mazeFile = name;
    namesChanged();
}

void HomunculusWindow::showEditor(bool on) {
    // editing_ makes run, newMaze and changeMaze return early. The editor and all other controls
    // have opposite visibility.
    editing_ = on;
    editor_->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{menuBar_, area_, speedLabel_, speed_, start_,
                                                      stop_, protocolButton_, close_, mazeButton_})
        w->setVisible(!on);
}

void HomunculusWindow::newMaze() {
    if (session_.control.running || editing_) return;
    const QString filter =
        toQt(session_.lists.caption(kMazeFiles)) + QStringLiteral(" (*.irr.txt *.IRR.TXT)");
    const QString chosen =
        dialogs.saveFile(toQt(session_.lists.caption(kSaveTitle)), worldFolder(), filter);
    if (chosen.trimmed().isEmpty()) return;
    // A non-empty editedFile_ marks a new maze that finishEditing must write. The maze starts
    // empty and separate is reset.
    editedFile_ = withExtension(storedName(chosen), kMazeExtension);
    world_.maze.clear();
    world_.separate = false;
    showEditor(true);
    editor_->edit(&world_.maze, session_.params.features, &session_.random,
                  session_.settings.fillFeature);
}

void HomunculusWindow::changeMaze() {
    if (session_.control.running || editing_) return;
    // An empty editedFile_ means finishEditing writes no file. The current homunculus becomes a
    // red square.
    editedFile_.clear();
    Homunculus& h = world_.currentHomunculus();
    h.colour = kRed;
    h.shape = PenShape::Square;
    showEditor(true);
    editor_->edit(&world_.maze, session_.params.features, &session_.random,
                  session_.settings.fillFeature);
}

void HomunculusWindow::finishEditing() {
    showEditor(false);
    // Only a new maze is written. After a failed write the error is shown, yet the name is still
    // taken over.
    if (!editedFile_.empty()) {
        const WorldFileStatus status =
            writeMazeFile(session_.programFolder(), editedFile_, world_.maze);
        if (!status.ok()) dialogs.showError(toQt(status.message));
        world_.mazeFile = editedFile_;
        editedFile_.clear();
        namesChanged();
    }
    world_.showMaze();
}

bool HomunculusWindow::event(QEvent* event) {
    // When the window is activated it is first brought back into view.
    if (event->type() == QEvent::WindowActivate) bringBackIntoView(*this);
    return ModelWindow::event(event);
}

}  // namespace lumor
