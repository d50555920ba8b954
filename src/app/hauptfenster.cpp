// The main window's parts, menus, captions and the windows it opens.
#include "app/hauptfenster.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

#include "app/dateinamenfeld.h"
#include "app/druck.h"
#include "app/durovufenster.h"
#include "app/fenstergeometrie.h"
#include "app/hilfefenster.h"
#include "app/homunkulusfenster.h"
#include "app/nxtfenster.h"
#include "app/optionenfenster.h"
#include "app/paarfenster.h"
#include "app/programmeditor.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/qtuebersetzung.h"
#include "app/robotfenster.h"
#include "app/romfenster.h"
#include "app/rueckfragen.h"
#include "app/sprachfenster.h"
#include "app/tabellenbereich.h"
#include "app/turtlefenster.h"
#include "app/werkzeugfenster.h"
#include "sitzung/sitzung.h"
#include "sound/klangdienst.h"

namespace lumor {

namespace {

// The default size stands only where the settings hold no geometry for the main window.
constexpr int kDefaultWidth = 1000;
constexpr int kDefaultHeight = 680;
// Numbers of captions looked up in the language lists through session_.lists.caption.
constexpr int kReopenCaption = 300;
constexpr int kTablesCaption = 301;
// "Homunkulus": the entry that shows the Homunkulus window.
constexpr int kHomunculusEntryCaption = 523;
constexpr int kProgramTableCaption = 302;
constexpr int kRobotCaption = 434;  // "Roboter"
constexpr int kSubroutinesCaption = 303;
constexpr int kSpeechFileCaption = 393;
constexpr int kTurtleCaption = 470;
constexpr int kDeleteAllTitle = 304;
constexpr int kDeleteAllText = 305;
constexpr int kModelCaption = 306;

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), printer_(std::make_unique<QPrinter>()) {
    installDefaultDialogs();
    // Order matters: buildWindows reads the editor's font for the options dialog, and buildMenus
    // connects entries to the editor, so the layout is built first; applyCaptions further down
    // needs every window already made.
    buildLayout();
    buildWindows();
    buildMenus();
    // When the timer fires it translates only if edits are still untranslated, so a translation
    // made meanwhile turns the timeout into a no-op.
    lateTranslation_.setSingleShot(true);
    connect(&lateTranslation_, &QTimer::timeout, this, [this] {
        if (textPending_) translateNow();
    });

    // restoreWindowGeometry then overrides this with any stored position and any stored positive
    // size.
    resize(kDefaultWidth, kDefaultHeight);
    restoreWindowGeometry(*this, session_.settings, kMainWindowNumber);
    // Without a stored width the editor pane takes 11/20 of the window's width as it now stands,
    // e.g. 550 of 1000 pixels.
    paneWidth_ = session_.settings.editorPaneWidth.value_or(width() * 11 / 20);
    fileName_->setForm(session_.settings.programNameDisplay);

    applyCaptions();
    applyViewSettings();
    showText(session_.programText());
    refreshFileName();
    lastTranslation_.start();
    showTranslation();
    // Only the last model message is shown, and it is shown as an error.
    if (!session_.modelMessages().empty()) showMessage(toQt(session_.modelMessages().back()), true);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    editor_ = new ProgramEditor(splitter_);
    editor_->setObjectName(QStringLiteral("programmeditor"));
    editor_->setFont(courierNew(10));
    editor_->colourWith(session_.commands);
    tables_ = new TablesPane(session_, splitter_);
    splitter_->addWidget(editor_);
    splitter_->addWidget(tables_);
    // The editor pane keeps its width when the window changes size; the tables take the rest.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // Neither pane can be dragged down to nothing.
    splitter_->setChildrenCollapsible(false);
    column->addWidget(splitter_, 1);

    messages_ = new QLabel(central);
    messages_->setObjectName(QStringLiteral("meldungen"));
    messages_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    messages_->setAutoFillBackground(true);
    messages_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One text line plus 6 pixels of frame, so the panel keeps its height while it is empty.
    messages_->setMinimumHeight(messages_->fontMetrics().height() + 6);
    // The main window's eventFilter receives the panel's events; the header ties a click on the
    // panel to moving to the next error.
    messages_->installEventFilter(this);
    // Ignored horizontally so that a long message never widens the window.
    messages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(messages_);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    hoverLine_ = new QLabel(central);
    hoverLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hoverLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for five digits plus 10 pixels of frame and margin.
    hoverLine_->setFixedWidth(hoverLine_->fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                              10);
    fileName_ = new FileNamePanel(central);
    fileName_->setObjectName(QStringLiteral("dateiname"));
    progress_ = new QProgressBar(central);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedWidth(160);
    row->addWidget(hoverLine_);
    row->addWidget(fileName_, 1);
    row->addWidget(progress_);
    column->addLayout(row);
    setCentralWidget(central);
    setMinimumSize(400, 300);

    connect(editor_, &QPlainTextEdit::textChanged, this, &MainWindow::textEdited);
    connect(editor_, &ProgramEditor::hoveredLine, this, [this](int line) {
        // A line of 0 or less clears the field; the trailing space keeps the number off the right
        // edge of the frame.
        hoverLine_->setText(line > 0 ? QString::number(line) + QLatin1Char(' ') : QString());
    });
    connect(fileName_, &FileNamePanel::formChanged, this,
            [this](NameDisplay form) { session_.settings.programNameDisplay = form; });
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // A drag is remembered only while the tables are shown; with them hidden the editor fills
        // the whole splitter and its width would be meaningless.
        if (tables_->isVisibleTo(this)) paneWidth_ = splitter_->sizes().value(0);
    });
}

void MainWindow::buildWindows() {
    // The protocol window comes first because every run window is given a reference to it.
    protocol_ = new ProtocolWindow(session_, this);
    durovu_ = new Durovu9Window(session_, *protocol_, this);
    robot_ = new RobotWindow(session_, *protocol_, this);
    homunculus_ = new HomunculusWindow(session_, *protocol_, this);
    help_ = new HelpWindow(session_, this);
    about_ = new AboutDialog(session_, this);
    options_ = new OptionsDialog(session_, editor_->font(), this);
    // Tool windows open beside the main window; the Durovu 9 window answers Escape itself.
    for (QWidget* w :
         std::initializer_list<QWidget*>{protocol_, durovu_, robot_, homunculus_, help_})
        openBeside(*w, *this);
    closeWithKeys(*protocol_);
    closeWithKeys(*help_, true);

    // Each run window reports the end of its run and its own changes to single step and protocol,
    // so the menu checks are synced to the settings those windows changed.
    connect(durovu_, &Durovu9Window::runFinished, this, &MainWindow::syncChecks);
    connect(robot_, &RobotWindow::runFinished, this, &MainWindow::syncChecks);
    connect(robot_, &RobotWindow::singleStepChanged, this, [this] { syncChecks(); });
    connect(robot_, &RobotWindow::protocolToggled, this, [this] { syncChecks(); });
    connect(durovu_, &Durovu9Window::singleStepChanged, this, [this] { syncChecks(); });
    connect(durovu_, &Durovu9Window::protocolToggled, this, [this] { syncChecks(); });
    connect(homunculus_, &HomunculusWindow::runFinished, this, &MainWindow::syncChecks);
    connect(homunculus_, &HomunculusWindow::singleStepChanged, this, [this] { syncChecks(); });
    connect(homunculus_, &HomunculusWindow::protocolToggled, this, [this] { syncChecks(); });
    connect(durovu_, &Durovu9Window::addressClicked, this,
            [this](const QString& text) { tables_->selectMachineRow(text); });
    connect(durovu_, &Durovu9Window::outputClicked, this,
            [this](const QString& text) { tables_->selectVariableRow(text); });
    connect(protocol_, &ProtocolWindow::commandLineRequested, this, &MainWindow::showCommandLine);
    connect(options_, &OptionsDialog::settingsApplied, this, [this](bool languageDiffers) {
        // The new font is set before applyViewSettings; a language change reloads the lists and
        // translates again, while other changes only translate again.
        editor_->setFont(options_->chosenFont());
        applyViewSettings();
        if (languageDiffers)
            languageChanged();
        else
            translateNow();
    });
    buildViewWindows();
}

QAction* MainWindow::addAction(QMenu& menu, const char* name, void (MainWindow::*slot)()) {
    // Entries start without text; applyCaptions sets it later from the caption number, and the
    // object name is a handle that does not depend on the language.
    QAction* action = menu.addAction(QString());
    action->setObjectName(QLatin1String(name));
    // The member function pointer is called through the lambda, so any void slot without
    // parameters fits.
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

QAction* MainWindow::addToggle(QMenu& menu, const char* name, void (MainWindow::*slot)(bool)) {
    QAction* action = menu.addAction(QString());
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    // triggered carries the entry's new checked state, which is handed to the slot.
    connect(action, &QAction::triggered, this, [this, slot](bool on) { (this->*slot)(on); });
    return action;
}

void MainWindow::buildMenus() {
    // Records an action with its caption number so that applyCaptions can set its text in every
    // language.
    auto captioned = [this](QAction* action, int number) {
        captioned_.emplace_back(action, number);
        return action;
    };
    fileMenu_ = menuBar()->addMenu(QString());
    captioned(addAction(*fileMenu_, "neu", &MainWindow::newProgram), 2)
        ->setShortcut(QKeySequence::New);
    captioned(addAction(*fileMenu_, "oeffnen", &MainWindow::openProgram), 3)
        ->setShortcut(QKeySequence::Open);
    recentMenu_ = fileMenu_->addMenu(QString());
    recentMenu_->setObjectName(QStringLiteral("wiederoeffnen"));
    captioned(recentMenu_->menuAction(), kReopenCaption);
    // One entry per slot of recentActions_ (10), made once; each calls openRecent with its place
    // counted from 1.
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentMenu_->addAction(QString());
        action->setObjectName(QStringLiteral("wiederoeffnen%1").arg(i + 1));
        const int place = static_cast<int>(i) + 1;
        connect(action, &QAction::triggered, this, [this, place] { openRecent(place); });
        recentActions_[i] = action;
    }
    QAction* saveAction = captioned(fileMenu_->addAction(QString()), 4);
    saveAction->setObjectName(QStringLiteral("speichern"));
    saveAction->setShortcut(QKeySequence::Save);
    // save returns bool, so it is wrapped in a lambda instead of going through addAction, which
    // takes only void slots.
    connect(saveAction, &QAction::triggered, this, [this] { save(); });
    captioned(addAction(*fileMenu_, "sichernals", &MainWindow::saveAs), 5);
    fileMenu_->addSeparator();
    captioned(addAction(*fileMenu_, "modellwechseln", &MainWindow::changeModel), 6);
    fileMenu_->addSeparator();
    captioned(addAction(*fileMenu_, "druckereinrichten", &MainWindow::setUpPrinter), 7);
    captioned(addAction(*fileMenu_, "drucken", &MainWindow::print), 8)
        ->setShortcut(QKeySequence::Print);
    fileMenu_->addSeparator();
    QAction* quit = captioned(fileMenu_->addAction(QString()), 9);
    quit->setObjectName(QStringLiteral("beenden"));
    // Quitting goes through close, so closeEvent's stop request, settings write and save questions
    // still run.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    editMenu_ = menuBar()->addMenu(QString());
    QAction* undo = captioned(editMenu_->addAction(QString()), 11);
    undo->setObjectName(QStringLiteral("rueckgaengig"));
    // Undo and select-all act directly on the editor rather than through a MainWindow slot.
    connect(undo, &QAction::triggered, editor_, &QPlainTextEdit::undo);
    editMenu_->addSeparator();
    QAction* all = captioned(editMenu_->addAction(QString()), 12);
    all->setObjectName(QStringLiteral("allesmarkieren"));
    connect(all, &QAction::triggered, editor_, &QPlainTextEdit::selectAll);
    captioned(addAction(*editMenu_, "allesloeschen", &MainWindow::deleteAll), 13);
    editMenu_->addSeparator();
    captioned(addAction(*editMenu_, "auskommentieren", &MainWindow::commentLines), 14);
    captioned(addAction(*editMenu_, "entkommentieren", &MainWindow::uncommentLines), 15);

    disturbMenu_ = menuBar()->addMenu(QString());
    captioned(addAction(*disturbMenu_, "stoerenabfolge", &MainWindow::disturbSequenceMatrix), 21);
    captioned(addAction(*disturbMenu_, "stoerenbefehl", &MainWindow::disturbCommandMatrix), 22);

    viewMenu_ = menuBar()->addMenu(QString());
    // Made checkable afterwards because toggleMatrices takes no state; it does not receive the new
    // check.
    matricesAction_ = captioned(addAction(*viewMenu_, "matrizen", &MainWindow::toggleMatrices), 31);
    matricesAction_->setCheckable(true);
    captioned(addAction(*viewMenu_, "matrizenanordnen", &MainWindow::arrangeMatrices), 32);
    // addToggle passes the checked state on, so setTablesShown receives whether the entry is now
    // checked.
    tablesAction_ =
        captioned(addToggle(*viewMenu_, "tabellen", &MainWindow::setTablesShown), kTablesCaption);
    captioned(addAction(*viewMenu_, "fensteranordnen", &MainWindow::arrangeWindows), 33);
    captioned(addAction(*viewMenu_, "rom", &MainWindow::showRom), 34);
    captioned(addAction(*viewMenu_, "legonxt", &MainWindow::showNxt), 596);
    viewMenu_->addSeparator();
    animationAction_ = captioned(addToggle(*viewMenu_, "animation", &MainWindow::setAnimation), 35);
    singleStepAction_ =
        captioned(addToggle(*viewMenu_, "einzelschritt", &MainWindow::setSingleStep), 36);
    // Caption 37 (German "Protokoll") belongs to the entry "Protokoll": every language list
    // names the protocol with it, and "Tabellen" has a number of its own.
    protocolAction_ = captioned(addToggle(*viewMenu_, "protokoll", &MainWindow::setProtocol), 37);
    viewMenu_->addSeparator();
    captioned(addAction(*viewMenu_, "optionen", &MainWindow::showOptions), 38);
    viewMenu_->addSeparator();
    captioned(addAction(*viewMenu_, "programmtabelle", &MainWindow::showProgramTable),
              kProgramTableCaption);
    captioned(addAction(*viewMenu_, "unterprogramme", &MainWindow::showSubroutines),
              kSubroutinesCaption);
    captioned(addAction(*viewMenu_, "sprachdatei", &MainWindow::showSpeechFile),
              kSpeechFileCaption);

    simulationMenu_ = menuBar()->addMenu(QString());
    captioned(addAction(*simulationMenu_, "syntaxpruefung", &MainWindow::checkSyntax), 41);
    captioned(addAction(*simulationMenu_, "programmeintragen", &MainWindow::enterProgram), 42);
    captioned(addAction(*simulationMenu_, "start", &MainWindow::start), 43)
        ->setShortcut(Qt::Key_F9);
    simulationMenu_->addSeparator();
    captioned(addAction(*simulationMenu_, "roboter", &MainWindow::showRobot), kRobotCaption);
    captioned(addAction(*simulationMenu_, "turtle", &MainWindow::showTurtle), kTurtleCaption);
    captioned(addAction(*simulationMenu_, "homunkulus", &MainWindow::showHomunculus),
              kHomunculusEntryCaption);

    // The way through the errors has keys, not menu entries: F8 forward, Shift+F8 back, in
    // every window of the application (the subroutine editor shows some of the errors).
    auto* next = new QAction(this);
    next->setObjectName(QStringLiteral("naechsterfehler"));
    next->setShortcut(Qt::Key_F8);
    // The application-wide context makes the key work while any window of the application is
    // active, not only the main window.
    next->setShortcutContext(Qt::ApplicationShortcut);
    connect(next, &QAction::triggered, this, &MainWindow::nextError);
    auto* previous = new QAction(this);
    previous->setObjectName(QStringLiteral("vorigerfehler"));
    previous->setShortcut(Qt::SHIFT | Qt::Key_F8);
    previous->setShortcutContext(Qt::ApplicationShortcut);
    connect(previous, &QAction::triggered, this, &MainWindow::previousError);
    // Added to the window itself rather than to a menu, so they have no caption and appear in no
    // menu.
    addActions({next, previous});

    helpMenu_ = menuBar()->addMenu(QString());
    captioned(addAction(*helpMenu_, "befehle", &MainWindow::showCommandHelp), 51);
    captioned(addAction(*helpMenu_, "ueber", &MainWindow::showAbout), 52);

    // The menu titles are recorded last; order in captioned_ does not matter because applyCaptions
    // sets each text on its own.
    captioned_.emplace_back(fileMenu_->menuAction(), 1);
    captioned_.emplace_back(editMenu_->menuAction(), 10);
    captioned_.emplace_back(disturbMenu_->menuAction(), 20);
    captioned_.emplace_back(viewMenu_->menuAction(), 30);
    captioned_.emplace_back(simulationMenu_->menuAction(), 40);
    captioned_.emplace_back(helpMenu_->menuAction(), 50);
    refreshRecentMenu();
}

void MainWindow::applyCaptions() {
    // Qt's own dialogs and standard buttons speak the language too.
    useQtTranslation(session_.settings.language);
    // Each recorded action gets its text again from the current lists, so switching language needs
    // no rebuilding of the menus.
    for (const auto& [action, number] : captioned_)
        action->setText(toQt(session_.lists.caption(number)));
    tables_->refresh();
    protocol_->applyCaptions();
    durovu_->applyCaptions();
    robot_->applyCaptions();
    homunculus_->applyCaptions();
    options_->applyCaptions();
    about_->applyCaptions();
    // Windows made only on demand are captioned when they exist; the rest get their captions from
    // applyCaptions when they are made.
    if (matrixViews_) matrixViews_->applyCaptions();
    if (programTable_) programTable_->applyCaptions();
    if (subroutineEditor_) subroutineEditor_->applyCaptions();
    if (subroutineList_) subroutineList_->applyCaptions();
    if (nxt_) nxt_->applyCaptions();
    if (rom_) rom_->applyCaptions();
    if (speech_) speech_->applyCaptions();
    if (turtle_) turtle_->applyCaptions();
    // The title comes last, after the caption lists have been used for everything else.
    refreshCaption();
}

void MainWindow::languageChanged() {
    session_.loadLanguage();
    applyCaptions();
    // With the remembered model name cleared, the next comparison finds a change and the editors
    // are coloured again.
    colouredModel_.clear();  // colours again with the words as they stand now
    translateNow();
}

void MainWindow::refreshCaption() {
    // The title is the fixed program name, the caption for the model and the model's name from the
    // session parameters.
    setWindowTitle(QStringLiteral(" Lumor 5.15 - ") + toQt(session_.lists.caption(kModelCaption)) +
                   QLatin1Char(' ') + toQt(session_.params.name));
}

void MainWindow::installDefaultDialogs() {
    // Only the EditorDialogs part is replaced by the defaults; the two questions that belong to
    // the main window are set below.
    static_cast<EditorDialogs&>(dialogs) = defaultEditorDialogs(this, session_);
    dialogs.confirmDeleteAll = [this] {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(toQt(session_.lists.caption(kDeleteAllTitle)));
        box.setText(toQt(session_.lists.caption(kDeleteAllText)));
        QPushButton* yes = box.addButton(toQt(session_.lists.caption(172)), QMessageBox::YesRole);
        QPushButton* no = box.addButton(toQt(session_.lists.caption(173)), QMessageBox::NoRole);
        // "No" is the default button, so Enter alone never deletes.
        box.setDefaultButton(no);
        box.exec();
        // True only when "Ja" was clicked; closing the box in any other way counts as no.
        return box.clickedButton() == yes;
    };
    dialogs.confirmRunWithErrors = [this](int errors) {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(toQt(session_.lists.caption(43)));
        box.setText(runWithErrorsQuestion(session_.lists, errors));
        QPushButton* yes = box.addButton(toQt(session_.lists.caption(172)), QMessageBox::YesRole);
        QPushButton* no = box.addButton(toQt(session_.lists.caption(173)), QMessageBox::NoRole);
        box.setDefaultButton(no);
        // Unlike the delete question, Escape here explicitly counts as "Nein".
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    };
}

// The settings that decide what the window shows: the tables, the number columns, the checks.
void MainWindow::applyViewSettings() {
    const Settings& s = session_.settings;
    editor_->setNumbersShown(s.commandLineNumbers);
    tables_->applySettings();
    // isVisibleTo(this) is used because the main window itself may not be shown yet.
    const bool wasShown = tables_->isVisibleTo(this);
    // Before hiding the tables, the current editor width is kept, but only once the stored width
    // has been applied, since before that the splitter sizes are not meaningful.
    if (wasShown && !s.showTables && paneWidthApplied_) paneWidth_ = splitter_->sizes().value(0);
    tables_->setVisible(s.showTables);
    // When the tables reappear, the remembered editor width is put back.
    if (s.showTables && !wasShown) applyPaneWidth();
    syncChecks();
}

void MainWindow::syncChecks() {
    const Settings& s = session_.settings;
    // Checks are set from the settings, not from the actions, so they also follow changes made in
    // the run windows.
    tablesAction_->setChecked(s.showTables);
    animationAction_->setChecked(s.animation);
    singleStepAction_->setChecked(s.singleStep);
    protocolAction_->setChecked(s.protocol);
}

void MainWindow::setTablesShown(bool on) {
    session_.settings.showTables = on;
    applyViewSettings();
}

void MainWindow::setAnimation(bool on) {
    session_.settings.animation = on;
    // The setting is kept for the settings file and the control applies it to the current run.
    session_.control.animation = on;
    syncChecks();
}

void MainWindow::setSingleStep(bool on) {
    session_.settings.singleStep = on;
    session_.control.singleStep = on;
    syncChecks();
}

void MainWindow::setProtocol(bool on) {
    session_.settings.protocol = on;
    session_.control.showProtocol = on;
    syncChecks();
}

int MainWindow::editorPaneWidth() const {
    // The splitter is measured only while it shows both panes and the stored width has been
    // applied; otherwise the remembered width counts.
    const bool measured = paneWidthApplied_ && tables_->isVisibleTo(this);
    return measured ? splitter_->sizes().value(0) : paneWidth_;
}

void MainWindow::showOptions() {
    options_->open();
}

void MainWindow::showCommandHelp() {
    help_->showForModel();
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::showAbout() {
    about_->open();
}

// All windows side by side: the main window at the left, the run's windows stacked at the
// right, the Durovu 9 window at its own height and the others sharing the rest. A screen of 1280
// pixels or more gives the right column more room.
void MainWindow::arrangeWindows() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    // For example, a 1920-pixel area gives a right column of 768 and a left of 1152; a 1024-pixel
    // area gives 341 and 683.
    const bool wide = area.width() >= 1280;
    const int rightWidth = wide ? area.width() * 2 / 5 : area.width() / 3;
    const int leftWidth = area.width() - rightWidth;
    auto place = [](QWidget& w, int left, int top, int width, int outerHeight) {
        // The difference between outer and inner height is the frame; setGeometry takes the inner
        // geometry, so top moves down by it and the height shrinks by it, to no less than 50.
        const int frame = w.frameGeometry().height() - w.geometry().height();
        w.setGeometry(left, top + frame, width, std::max(outerHeight - frame, 50));
    };
    place(*this, area.left(), area.top(), leftWidth, area.height());

    int top = area.top();
    if (durovu_->isVisible()) {
        // The Durovu 9 window keeps its current outer height and pushes the next windows down by
        // it.
        const int height = durovu_->frameGeometry().height();
        place(*durovu_, area.left() + leftWidth, top, rightWidth, height);
        top += height;
    }
    std::vector<QWidget*> shared;
    // Only the protocol and help windows share the remaining height, and only when they are
    // visible.
    for (QWidget* w : std::initializer_list<QWidget*>{protocol_, help_})
        if (w->isVisible()) shared.push_back(w);
    // Nothing remains to place when neither is visible.
    if (shared.empty()) return;
    // QRect::bottom is inclusive, hence the +1; e.g. bottom 1039 and top 400 give 640 pixels, 320
    // for each of two windows.
    const int slot = (area.bottom() + 1 - top) / static_cast<int>(shared.size());
    for (QWidget* w : shared) {
        place(*w, area.left() + leftWidth, top, rightWidth, slot);
        top += slot;
    }
}

// The editor pane gets its stored width once the window has its size.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show applies the width; later shows keep whatever the user dragged.
    if (paneWidthApplied_) return;
    paneWidthApplied_ = true;
    applyPaneWidth();
}

void MainWindow::applyPaneWidth() {
    // For example, a splitter 1000 wide with a 5-pixel handle and a pane of 550 leaves 445 for the
    // tables; the tables never get less than 1.
    const int rest = splitter_->width() - splitter_->handleWidth() - paneWidth_;
    splitter_->setSizes({paneWidth_, std::max(rest, 1)});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A running run cannot be torn down here, so the close is ignored and retried every 100 ms
    // until the run has stopped.
    if (session_.control.running) {
        // The run ends at its next pause; the window closes after it.
        session_.control.stopRequested = true;
        event->ignore();
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    // The places of these windows are stored before writeSettings so that they reach the settings
    // file.
    if (rom_) rom_->storeWindowPlaces();
    if (speech_) speech_->storeWindowPlace();
    writeSettings();
    // The save questions follow the settings write: the main program first, then the ROM and its
    // pair window, then the subroutine editor.
    askToSaveIfModified();
    if (rom_) {
        rom_->askToSaveIfModified();
        rom_->pairWindow().askToSaveIfModified();
    }
    if (subroutineEditor_) subroutineEditor_->askToSaveIfModified();
    // Windows never made appear as nullptr and are skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{
             durovu_, robot_, homunculus_, nxt_.get(), protocol_, help_, about_, options_,
             programTable_.get(),
             subroutineEditor_.get(), subroutineList_.get(), rom_.get(),
             rom_ ? &rom_->pairWindow() : nullptr, speech_.get(), turtle_.get()})
        if (w) w->close();
    // The matrix views are hidden through setShown rather than closed.
    if (matrixViews_) matrixViews_->setShown(false);
    event->accept();
}

bool MainWindow::writeSettings() {
    Settings& s = session_.settings;
    storeWindowGeometry(*this, s, kMainWindowNumber);
    s.editorPaneWidth = editorPaneWidth();
    s.programNameDisplay = fileName_->form();
    // An unnamed program leaves the previously stored current program in place.
    if (!session_.programFile().empty()) s.currentProgram = session_.programFile();
    const std::string& folder = session_.programFolder();
    // The settings file goes to a folder derived from the program folder; on failure the error
    // window shows and false is returned.
    if (saveSettingsFile(settingsFolder(folder), s, folder)) return true;
    dialogs.showError(toQt(kSettingsNotWritable));
    return false;
}

void MainWindow::setUpPrinter() {
    // Remembers whether the set-up was confirmed, so that the next printout goes straight to this
    // printer.
    printerChosen_ = dialogs.setUpPrinter(*printer_);
}

// Straight to the printer only right after its set-up; otherwise the print dialog asks, so that
// a printout never silently overwrites the file of an earlier one.
void MainWindow::print() {
    // std::exchange reads and clears the flag at once, so only the first printout after a set-up
    // skips the dialog.
    const bool justSetUp = std::exchange(printerChosen_, false);
    if (!justSetUp && !dialogs.setUpPrinter(*printer_)) return;
    // Pending edits are translated first so that the printout matches the editor's current text.
    if (textPending_) translateNow();
    printProgram(*printer_, session_, editor_->lines(), toQt(session_.programFile()));
}

}  // namespace lumor
