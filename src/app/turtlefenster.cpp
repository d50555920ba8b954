/*
 * Hosts a TurtleWorld that owns the picture and turtle state, and registers itself as the world's
 * view so that the world's change reports become repaints, panel texts, a new title or a resize.
 * Menus and buttons forward to a run, to the file dialogs and to speech recording. No layout
 * manager is used: layOut places every widget from fixed pixel sizes and runs again after captions
 * change, after a resize and when the recording buttons swap with the run buttons. Recording waits
 * in a nested event loop until the recording is stopped, the window closes or it is hidden.
 */
#include "app/turtlefenster.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <algorithm>
#include <filesystem>

#include "app/fenstergeometrie.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "app/werkzeugfenster.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"
#include "sound/sprechen.h"

namespace lumor {

namespace {

constexpr int kMargin = 2;
// Holds the controls row, the buttons row (kRowHeight each) and the margins between them; layOut
// subtracts it from the window height to size the paint area.
constexpr int kControlsHeight = 64;  // position panel and slider, then the buttons
constexpr int kRowHeight = 25;
constexpr int kButtonWidth = 70;
constexpr int kPanelWidth = 150;
// Smallest client width and height in pixels, also the floor for the size that paintSizeChanged
// requests.
constexpr int kMinClient = 300;
// Slider value in milliseconds used when the settings hold no saved turtle speed.
constexpr int kDefaultSpeed = 500;
// How long paintSizeChanged keeps handling events after resizing, before it repaints.
constexpr int kLoadPauseMs = 50;
const QColor kSilver(192, 192, 192);
const QColor kRecording(255, 0, 255);

// Captions of the window (our numbers).
enum Caption : int {
    // Keys into session_.lists.caption; the last two give the filter names of the file dialogs.
    kCaptionTitle = 451,
    kCaptionSimulation = 452,
    kCaptionStartEntry = 453,
    kCaptionSaveDrawing = 454,
    kCaptionLoadDrawing = 455,
    kCaptionRecord = 456,
    kCaptionCloseEntry = 457,
    kCaptionView = 458,
    kCaptionPlane = 459,
    kCaptionSpeech = 460,
    kCaptionStart = 461,
    kCaptionStop = 462,
    kCaptionProtocol = 463,
    kCaptionClose = 464,
    kCaptionRecordButton = 465,
    kCaptionRecordStop = 466,
    kCaptionSpeed = 467,
    kCaptionDrawings = 468,
    kCaptionSpeechFiles = 469,
};

// With autoDefault off, a focused button does not become the default button that Return would
// press.
QPushButton* button(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}

// The colour only shows on a label with autoFillBackground, which the position panel sets.
void setPanelColour(QLabel& panel, const QColor& colour) {
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, colour);
    panel.setPalette(p);
}

}  // namespace

// The paint area shows the world's picture; it keeps its marks when covered and uncovered.
class TurtleWindow::PaintArea : public QWidget {
  public:
    // The paint event fills the whole area itself, so Qt may skip erasing the background first.
    PaintArea(TurtleWorld& world, QWidget* parent) : QWidget(parent), world_(world) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    // White first, so any part of the area beyond the picture's size stays white; the picture is
    // drawn from the top left corner.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, world_.shownPicture());
    }

  private:
    TurtleWorld& world_;
};

TurtleWindow::TurtleWindow(Session& session, ProtocolWindow& protocol, SpeechFile& speech,
                           SoundDevice& sound, QWidget* parent)
    : ModelWindow(session, protocol, kTurtleWindowNumber, parent),
      speech_(speech),
      sound_(sound),
      world_(std::make_unique<TurtleWorld>(speech, sound)) {
    // From here on the world reports its changes to this window.
    world_->view = this;
    menuBar_ = new QMenuBar(this);
    // Menus and entries start without text; applyCaptions fills them, so a language change and
    // construction share one path.
    simulationMenu_ = menuBar_->addMenu(QString());
    startAction_ = simulationMenu_->addAction(QString(), this, &TurtleWindow::run);
    startAction_->setShortcut(Qt::Key_F9);
    saveAction_ = simulationMenu_->addAction(QString(), this, &TurtleWindow::saveDrawingAs);
    saveAction_->setShortcut(Qt::Key_F2);
    loadAction_ = simulationMenu_->addAction(QString(), this, &TurtleWindow::loadDrawing);
    loadAction_->setShortcut(Qt::Key_F3);
    recordAction_ = simulationMenu_->addAction(QString(), this, &TurtleWindow::recordSpeechFile);
    recordAction_->setShortcut(Qt::Key_F4);
    simulationMenu_->addSeparator();
    closeAction_ = simulationMenu_->addAction(QString(), this, &TurtleWindow::closeButton);
    viewMenu_ = menuBar_->addMenu(QString());
    planeAction_ = viewMenu_->addAction(QString(), this, &TurtleWindow::showPlane);
    planeAction_->setShortcut(Qt::Key_F5);
    speechAction_ = viewMenu_->addAction(QString(), this, &TurtleWindow::chooseSpeechFile);
    speechAction_->setShortcut(Qt::Key_F11);

    paint_ = new PaintArea(*world_, this);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("turtlelage"));
    position_->setAutoFillBackground(true);
    position_->setFrameShape(QFrame::Panel);
    position_->setFrameShadow(QFrame::Sunken);
    position_->setAlignment(Qt::AlignCenter);
    setPanelColour(*position_, kSilver);
    speedLabel_ = new QLabel(this);
    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setRange(0, 2000);
    speed_->setPageStep(100);
    // A saved speed outside 0..2000 is clamped, e.g. 2500 becomes 2000. The value is set before
    // the connect below, so the start value is not written back through speedChanged.
    speed_->setValue(std::clamp(session_.settings.turtleSpeed.value_or(kDefaultSpeed), 0, 2000));
    connect(speed_, &QSlider::valueChanged, this, &TurtleWindow::speedChanged);

    start_ = button(this);
    stop_ = button(this);
    protocolButton_ = button(this);
    close_ = button(this);
    record_ = button(this);
    recordStop_ = button(this);
    connect(start_, &QPushButton::clicked, this, &TurtleWindow::run);
    connect(stop_, &QPushButton::clicked, this, &TurtleWindow::stop);
    connect(protocolButton_, &QPushButton::clicked, this, &TurtleWindow::toggleProtocol);
    connect(close_, &QPushButton::clicked, this, &TurtleWindow::closeButton);
    connect(record_, &QPushButton::clicked, this, &TurtleWindow::startRecording);
    connect(recordStop_, &QPushButton::clicked, this, &TurtleWindow::stopRecording);
    // Shown only by setRecordingButtons while a speech recording is awaited.
    record_->hide();
    recordStop_->hide();

    // Default dialogs; openFile and saveFile are public members and can be replaced.
    openFile = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    saveFile = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, folder, filter);
    };

    world_->codingFile = session_.settings.turtleCodingFile;
    setMinimumSize(kMinClient, kMinClient);
    // A default size, which restoreWindowGeometry replaces with the stored geometry when there is
    // one.
    resize(640, 480);
    restoreWindowGeometry(*this, session_.settings, kTurtleWindowNumber);
    // applyCaptions ends in layOut, so every widget gets its geometry here; turtleChanged fills
    // the position panel.
    applyCaptions();
    turtleChanged();
}

TurtleWindow::~TurtleWindow() {
    // Cleared before world_ is destroyed, so the world holds no pointer to this window while its
    // destruction runs.
    world_->view = nullptr;
}

void TurtleWindow::applyCaptions() {
    const LanguageLists& l = session_.lists;
    // During a run the title may have come from the world through captionChanged; it is kept then,
    // unless it is still empty.
    if (!session_.control.running || windowTitle().isEmpty())
        setWindowTitle(toQt(l.caption(kCaptionTitle)));
    simulationMenu_->setTitle(toQt(l.caption(kCaptionSimulation)));
    startAction_->setText(toQt(l.caption(kCaptionStartEntry)));
    saveAction_->setText(toQt(l.caption(kCaptionSaveDrawing)));
    loadAction_->setText(toQt(l.caption(kCaptionLoadDrawing)));
    recordAction_->setText(toQt(l.caption(kCaptionRecord)));
    closeAction_->setText(toQt(l.caption(kCaptionCloseEntry)));
    viewMenu_->setTitle(toQt(l.caption(kCaptionView)));
    planeAction_->setText(toQt(l.caption(kCaptionPlane)));
    speechAction_->setText(toQt(l.caption(kCaptionSpeech)));
    start_->setText(toQt(l.caption(kCaptionStart)));
    stop_->setText(toQt(l.caption(kCaptionStop)));
    protocolButton_->setText(toQt(l.caption(kCaptionProtocol)));
    close_->setText(toQt(l.caption(kCaptionClose)));
    record_->setText(toQt(l.caption(kCaptionRecordButton)));
    recordStop_->setText(toQt(l.caption(kCaptionRecordStop)));
    speedLabel_->setText(toQt(l.caption(kCaptionSpeed)));
    layOut();
}

void TurtleWindow::layOut() {
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    const int paintTop = menuHeight + kMargin;
    // Example: window 640x480, menu bar 22 high: paintTop 24, paint height 480-24-64-2 = 390,
    // paint width 636. Both sizes stay at least 1.
    const int paintHeight = std::max(1, height() - paintTop - kControlsHeight - kMargin);
    paint_->setGeometry(kMargin, paintTop, std::max(1, width() - 2 * kMargin), paintHeight);
    // While a run is active the world's paint size is left alone, so resizing does not change the
    // surface being drawn; run sets it anew before each run.
    if (!session_.control.running) world_->setPaintSize(paint_->width(), paint_->height());

    int y = paintTop + paintHeight + kMargin;
    position_->setGeometry(kMargin, y, kPanelWidth, kRowHeight);
    // The label is as wide as its caption plus 8 pixels; the slider takes the rest of the row, but
    // at least 40.
    const int labelWidth = speedLabel_->fontMetrics().horizontalAdvance(speedLabel_->text()) + 8;
    speedLabel_->setGeometry(kPanelWidth + 3 * kMargin, y, labelWidth, kRowHeight);
    const int sliderX = kPanelWidth + 3 * kMargin + labelWidth;
    speed_->setGeometry(sliderX, y, std::max(40, width() - sliderX - kMargin), kRowHeight);
    y += kRowHeight + 2 * kMargin;
    int x = kMargin;
    // The recording buttons take the places of "Start" and "Stopp".
    const bool recording = record_->isVisible() || recordingWait_;
    for (QPushButton* b :
         {recording ? record_ : start_, recording ? recordStop_ : stop_, protocolButton_, close_}) {
        // Each button is at least 70 pixels wide, or its text width plus 14.
        const int w = std::max(kButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 14);
        b->setGeometry(x, y, w, kRowHeight);
        x += w + kMargin;
    }
}

QString TurtleWindow::positionText() const {
    // Example: x 12.34, y 7 and heading 90 give "12.3/7.0 (90°)".
    return QString::asprintf("%.1f/%.1f (", world_->x, world_->y) +
           QString::number(world_->heading) + QStringLiteral("\u00B0)");
}

void TurtleWindow::pictureChanged() {
    paint_->update();
}

void TurtleWindow::turtleChanged() {
    position_->setText(positionText());
}

void TurtleWindow::captionChanged(const std::string& caption) {
    setWindowTitle(toQt(caption));
}

// A loaded drawing: the paint area takes its size, and after a short pause the window shows it.
void TurtleWindow::paintSizeChanged(int width, int height) {
    const int menuHeight = menuBar_->sizeHint().height();
    // The paint area gets the drawing's size plus margins, menu bar and controls, never less than
    // 300 in either direction.
    resize(std::max(kMinClient, width + 2 * kMargin),
           std::max(kMinClient, height + menuHeight + kControlsHeight + 2 * kMargin));
    QElapsedTimer waited;
    waited.start();
    // Handles events for about 50 ms so that the resize and the layOut it triggers take effect
    // before the repaint; the short sleep keeps the loop from spinning.
    while (waited.elapsed() < kLoadPauseMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kLoadPauseMs);
        QThread::msleep(5);
    }
    paint_->update();
}

void TurtleWindow::recordingChanged(bool on) {
    setPanelColour(*position_, on ? kRecording : kSilver);
    // repaint paints at once instead of waiting for the event loop, so the colour shows at the
    // moment recording starts or ends.
    position_->repaint();
}

void TurtleWindow::fileMessage(const std::string& message) {
    // The message is dropped when no showMessage handler is set.
    if (showMessage) showMessage(message);
}

int TurtleWindow::speed() const {
    return speed_->value();
}

void TurtleWindow::setSpeed(int ms) {
    speed_->setValue(ms);
}

void TurtleWindow::speedChanged(int ms) {
    // Stored in the settings too, so the speed is kept for the next session.
    session_.control.speedMs = ms;  // a run in progress pauses by the new value from now on
    session_.settings.turtleSpeed = ms;
}

void TurtleWindow::run() {
    takeRunRequest();
    Session& s = session_;
    // Nothing runs without an entered program, during another run or while a speech recording is
    // awaited; runFinished is then not emitted either.
    if (!s.matrices.programEntered || s.control.running || recordingWait_) return;
    world_->codingFile = s.settings.turtleCodingFile;
    world_->textsIntoDrawing = s.settings.textsIntoDrawing;
    // Taken from the current paint area, as layOut does not pass sizes on during a run.
    world_->setPaintSize(paint_->width(), paint_->height());
    runModel(*world_, speed());
    // Copied back because the run may have changed the world's coding file.
    s.settings.turtleCodingFile = world_->codingFile;
    emit runFinished();
}

void TurtleWindow::askContinue(const std::string& text) {
    askToContinue(this, toQt(text), session_.settings, session_.lists);
}

std::string TurtleWindow::relativeName(const QString& chosen, const char* extension) const {
    std::string name = fromQt(chosen.trimmed());
    const std::string& folder = session_.programFolder();
    // Example: folder "C:/prog/" and chosen "C:/prog/bilder/haus" give "bilder/haus.bmp"; a name
    // outside the folder stays whole.
    if (startsWith(name, folder)) name = name.substr(folder.size());
    // Only the file name part is checked, so "a.b/haus" still gets the extension while "haus.png"
    // keeps its own.
    if (std::filesystem::path(name).filename().string().find('.') == std::string::npos)
        name += extension;
    return name;
}

void TurtleWindow::saveDrawingAs() {
    const QString chosen =
        saveFile(toQt(session_.lists.caption(kCaptionSaveDrawing)),
                 toQt(session_.programFolder() + std::string(kDrawingFolder)),
                 toQt(session_.lists.caption(kCaptionDrawings)) + QStringLiteral(" (*.bmp *.BMP)"));
    // An empty choice means the dialog was cancelled.
    if (chosen.trimmed().isEmpty()) return;
    world_->saveDrawing(session_.pathOf(relativeName(chosen, ".bmp")));
}

void TurtleWindow::loadDrawing() {
    const QString chosen =
        openFile(toQt(session_.lists.caption(kCaptionLoadDrawing)),
                 toQt(session_.programFolder() + std::string(kDrawingFolder)),
                 toQt(session_.lists.caption(kCaptionDrawings)) + QStringLiteral(" (*.bmp *.BMP)"));
    if (chosen.trimmed().isEmpty()) return;
    world_->loadDrawing(session_.pathOf(relativeName(chosen, ".bmp")));
}

void TurtleWindow::showPlane() {
    world_->showPlane();
}

void TurtleWindow::chooseSpeechFile() {
    const QString chosen = openFile(
        toQt(session_.lists.caption(kCaptionSpeech)),
        toQt(session_.programFolder() + kSpeechFolder),
        toQt(session_.lists.caption(kCaptionSpeechFiles)) + QStringLiteral(" (*.wav *.WAV)"));
    if (chosen.trimmed().isEmpty()) return;
    // Unlike a recording, the chosen path is stored as it is, not made relative.
    speech_.fileName = fromQt(chosen.trimmed());
    if (showSpeechWindow) showSpeechWindow();
}

void TurtleWindow::setRecordingButtons(bool shown) {
    start_->setVisible(!shown);
    stop_->setVisible(!shown);
    record_->setVisible(shown);
    // Enabled again each time, as startRecording disables it.
    record_->setEnabled(true);
    recordStop_->setVisible(shown);
    layOut();
}

// "Sprachdatei aufnehmen...": the recording buttons replace the run buttons until the recording
// is saved.
void TurtleWindow::recordSpeechFile() {
    if (session_.control.running || recordingWait_) return;
    const QString chosen = saveFile(
        toQt(session_.lists.caption(kCaptionRecord)),
        toQt(session_.programFolder() + kSpeechFolder),
        toQt(session_.lists.caption(kCaptionSpeechFiles)) + QStringLiteral(" (*.wav *.WAV)"));
    if (chosen.trimmed().isEmpty()) return;
    recordingFile_ = session_.pathOf(relativeName(chosen, ".wav"));
    speech_.fileName = recordingFile_;
    // Set before setRecordingButtons, so layOut already places the recording buttons.
    recordingWait_ = true;
    setRecordingButtons(true);
    // Nested event loop: it ends when stopRecording or closeEvent clears recordingWait_, or when
    // the window is hidden.
    while (recordingWait_ && isVisible()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // A recording still running when the wait ends is stopped here, so its stop commands are still
    // sent.
    if (recording_) stopRecording();
    recordingWait_ = false;
    setRecordingButtons(false);
}

void TurtleWindow::startRecording() {
    // Disabled so that the start commands cannot be sent twice for one recording.
    record_->setEnabled(false);
    for (const std::string& c : recordingStartCommands()) sound_.command(c);
    recording_ = true;
}

void TurtleWindow::stopRecording() {
    if (recording_) {
        std::error_code ignored;
        // An old file of that name is removed first; the error code is ignored, so a missing file
        // is no failure.
        std::filesystem::remove(resolvePath(recordingFile_), ignored);
        for (const std::string& c : recordingStopCommands(resolvePath(recordingFile_).string()))
            sound_.command(c);
    }
    recording_ = false;
    // Clearing the wait ends the loop in recordSpeechFile.
    recordingWait_ = false;
}

bool TurtleWindow::event(QEvent* event) {
    // Each activation calls bringBackIntoView before the usual handling.
    if (event->type() == QEvent::WindowActivate) bringBackIntoView(*this);
    return ModelWindow::event(event);
}

void TurtleWindow::closeEvent(QCloseEvent* event) {
    // Ends a pending recording wait, so the loop in recordSpeechFile returns.
    recordingWait_ = false;
    ModelWindow::closeEvent(event);
}

void TurtleWindow::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first; layOut then uses the new size.
    ModelWindow::resizeEvent(event);
    layOut();
}

}  // namespace lumor
