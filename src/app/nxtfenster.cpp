/*
 * Runs the LEGO NXT model window. It builds its widgets and menus by hand, connects the link's,
 * model's and command object's callbacks to its own fields, and lays everything out in
 * resizeEvent. All user questions go through the replaceable function objects in dialogs, which
 * installDefaultDialogs fills with Qt dialogs. Menu actions outside a run first copy the settings
 * into the model with syncModel. The random-paper part keeps the current field in field_ and its
 * preview in picture_, which PaintArea draws. run hands control to runModel and emits runFinished
 * when it returns.
 */
#include "app/nxtfenster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>

#include "app/fenstergeometrie.h"
#include "app/fensterwirt.h"
#include "app/nxtbefehlsfenster.h"
#include "app/nxteinstellungen.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "core/textdatei.h"
#include "nxt/zendrabox.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Layout sizes in pixels, used by resizeEvent. kLeastClient is the smallest width and height the
// paint area is sized for.
constexpr int kMargin = 4;
constexpr int kFieldHeight = 22;
constexpr int kButtonHeight = 25;
constexpr int kLeastClient = 300;
const QString kIdleCaption = QStringLiteral(" LEGO Mindstorms NXT");

// The paint area: the window's picture, white where nothing is drawn.
class PaintArea : public QWidget {
  public:
    // Holds a reference to the window's picture_, so it always draws whatever image the window
    // last placed there. The window owns both the image and this child widget.
    PaintArea(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // drawImage into rect() scales the image to the widget's current size.
        if (!picture_.isNull()) p.drawImage(rect(), picture_);
    }

  private:
    const QImage& picture_;
};

// NoFocus keeps the keyboard focus off the status fields. The object name lets them be found by
// name.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setObjectName(QLatin1String(name));
    return field;
}

}  // namespace

// commands_ is constructed over model_, and model_ over link_.
NxtWindow::NxtWindow(Session& session, ProtocolWindow& protocol, QWidget* parent)
    : ModelWindow(session, protocol, kNxtWindowNumber, parent),
      model_(link_),
      commands_(model_, session.codes) {
    // The order below matters. commandWindows_ must exist before buildMenus, applyCaptions and
    // refreshLinkFields, since all three call into it.
    setObjectName(QStringLiteral("nxtfenster"));
    installDefaultDialogs();
    link_.setPortName(session_.settings.serialPort);
    // Every change to the link's reply updates the port, lamp, reply and battery fields and the
    // command windows' status fields.
    link_.replyChanged = [this] { refreshLinkFields(); };
    // The link and the model pump the event loop while they wait, so the window keeps repainting
    // during brick traffic.
    link_.pumpEvents = [] { QCoreApplication::processEvents(); };
    model_.wait = [this](int ms) { waitResponsive(ms); };
    model_.protocolVisible = [this] { return protocol_.isVisible(); };
    model_.protocolLine = [this](const std::string& line) { protocol_.appendLine(line); };
    model_.noStopChanged = [this](bool on) { setNoStopCheck(on); };
    commands_.notConnected = [this](const std::string& message) { reply_->setText(toQt(message)); };
    commands_.batteryRead = [this](int millivolts) {
        battery_->setText(QStringLiteral("%1 mV").arg(millivolts));
    };

    menuBar_ = new QMenuBar(this);
    paintArea_ = new PaintArea(picture_, this);
    delayLabel_ = new QLabel(this);
    delay_ = new QSlider(Qt::Horizontal, this);
    // The delay ranges from 0 to 2000 ms. Moving the slider writes session_.control.speedMs, and
    // run passes the slider value to runModel directly.
    delay_->setRange(0, 2000);
    delay_->setValue(500);
    connect(delay_, &QSlider::valueChanged, this,
            [this](int ms) { session_.control.speedMs = ms; });
    portLabel_ = new QLabel(this);
    portName_ = readOnlyField(this, "schnittstelle");
    portTime_ = readOnlyField(this, "portzeit");
    lamp_ = new QFrame(this);
    lamp_->setObjectName(QStringLiteral("lampe"));
    lamp_->setFrameShape(QFrame::Panel);
    lamp_->setFrameShadow(QFrame::Sunken);
    lamp_->setAutoFillBackground(true);
    replyLabel_ = new QLabel(this);
    reply_ = readOnlyField(this, "antwort");
    batteryLabel_ = new QLabel(this);
    battery_ = readOnlyField(this, "batterie");
    // autoDefault is turned off so that pressing Enter in the window does not trigger one of these
    // buttons.
    for (QPushButton** b : {&start_, &stop_, &protocolButton_, &close_}) {
        *b = new QPushButton(this);
        (*b)->setAutoDefault(false);
    }
    connect(start_, &QPushButton::clicked, this, &NxtWindow::run);
    connect(stop_, &QPushButton::clicked, this, &NxtWindow::stop);
    connect(protocolButton_, &QPushButton::clicked, this, &NxtWindow::toggleProtocol);
    connect(close_, &QPushButton::clicked, this, &NxtWindow::closeButton);

    commandWindows_ = std::make_unique<NxtCommandWindows>(link_, session_, *this);
    buildMenus();
    setWindowTitle(kIdleCaption);
    // The minimum size is 308 by 500 pixels.
    setMinimumSize(kLeastClient + 2 * kMargin, kLeastClient + 200);
    resize(460, 620);
    // The stored geometry is restored after resize, so a remembered size and place win over the
    // 460 by 620 default.
    restoreWindowGeometry(*this, session_.settings, kNxtWindowNumber);
    applyCaptions();
    refreshLinkFields();
}

NxtWindow::~NxtWindow() = default;

// The rest of the window calls only these function objects, so each one can be replaced without
// touching the callers.
void NxtWindow::installDefaultDialogs() {
    dialogs.askName = [this](const QString& label, const QStringList& recent) {
        return askNxtName(this, session_, label, recent);
    };
    // The field is pre-filled with "com10". Cancelling yields nullopt, and choosePort is then not
    // called.
    dialogs.askPortName = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("COM-Port eingeben"),
                                                   QStringLiteral("Gib COM-Port:"),
                                                   QLineEdit::Normal, QStringLiteral("com10"), &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    dialogs.showInfo = [this](const QString& title, const QString& text) {
        QMessageBox::information(this, title, text);
    };
    // When a default printer exists, the printer is left as it is. Otherwise the user picks a PDF
    // file under the program folder's zufallspapier directory, and an empty choice means cancel.
    dialogs.preparePrinter = [this](QPrinter& printer) {
        if (!QPrinterInfo::defaultPrinter().isNull()) return true;
        const QString file = QFileDialog::getSaveFileName(
            this, QString(), toQt(session_.programFolder() + "zufallspapier/blatt.pdf"),
            QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty()) return false;
        printer.setOutputFileName(file);
        return true;
    };
    dialogs.chooseFieldFile = [this](bool save) -> std::optional<QString> {
        const QString folder = toQt(session_.programFolder() + "zufallspapier");
        const QString filter = toQt(session_.lists.caption(597)) + QStringLiteral(" (*.lego.txt)");
        const QString file = save ? QFileDialog::getSaveFileName(this, QString(), folder, filter)
                                  : QFileDialog::getOpenFileName(this, QString(), folder, filter);
        if (file.isEmpty()) return std::nullopt;
        return file;
    };
    dialogs.paperSettings = [this] { return askPaperSettings(this, session_); };
}

// Most entries are created with empty text. captions_.keep registers each one with a caption
// number, and applyCaptions fills in the text later. The entry helper adds an action and connects
// it to a member slot.
void NxtWindow::buildMenus() {
    const auto entry = [this](QMenu* menu, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* program = menuBar_->addMenu(QString());
    captions_.keep(program->menuAction(), 551);
    captions_.keep(entry(program, QString(), &NxtWindow::run), 552)->setShortcut(Qt::Key_F9);
    captions_.keep(entry(program, QString(), &NxtWindow::closeButton), 553);

    QMenu* robot = menuBar_->addMenu(QString());
    robot->setObjectName(QStringLiteral("roboter"));
    captions_.keep(robot->menuAction(), 554);
    // The texts are UTF-8 and are read with fromUtf8. Some literals are split after a hex escape
    // because C++ would otherwise read a following hex letter such as c as part of the escape. An
    // empty key sequence sets no shortcut.
    const struct {
        const char* text;
        Movement movement;
        QKeySequence key;
    } moves[] = {
        {"vorw\xC3\xA4rts (vw)", Movement::Forward, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"wenigvor (wvw)", Movement::LittleForward, {}},
        {"r\xC3\xBC"
         "ckw\xC3\xA4rts (rw)",
         Movement::Backward, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"wenigzur\xC3\xBC"
         "ck (wrw)",
         Movement::LittleBackward,
         {}},
        {"rechts (re)", Movement::Right, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"links (li)", Movement::Left, QKeySequence(Qt::CTRL | Qt::Key_I)},
    };
    for (const auto& m : moves) {
        QAction* a = robot->addAction(QString::fromUtf8(m.text));
        a->setShortcut(m.key);
        // The movement is copied into the lambda because m refers to an element of the loop's
        // table.
        const Movement movement = m.movement;
        connect(a, &QAction::triggered, this, [this, movement] { movementFromMenu(movement); });
    }
    entry(robot, QStringLiteral("schaue"), &NxtWindow::showSensors)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(robot->addAction(QStringLiteral("quinquiliere")), &QAction::triggered, this,
            [this] { model_.quinquiliere(); });
    // actions().back() is the "quinquiliere" action just added.
    robot->actions().back()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The check mark is set in two ways: the user's click goes to the model, and the model reports
    // changes back through noStopChanged and setNoStopCheck.
    noStopAction_ = captions_.keep(robot->addAction(QString()), 564);
    noStopAction_->setCheckable(true);
    connect(noStopAction_, &QAction::triggered, this, [this](bool on) { model_.setNoStop(on); });
    connect(robot->addAction(QStringLiteral("umkehren")), &QAction::triggered, this,
            [this] { movementFromMenu(Movement::TurnAround); });
    connect(robot->addAction(QStringLiteral("sensorlichtan")), &QAction::triggered, this, [this] {
        // syncModel comes first because these entries also work outside a run.
        syncModel();
        model_.lightsOn();
    });
    connect(robot->addAction(QStringLiteral("sensorlichtaus")), &QAction::triggered, this, [this] {
        syncModel();
        model_.lightsOff();
    });
    QAction* halt = robot->addAction(QStringLiteral("halte"));
    halt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(halt, &QAction::triggered, this, [this] { movementFromMenu(Movement::Halt); });
    robot->addSeparator();
    captions_.keep(entry(robot, QString(), &NxtWindow::uploadMotionPrograms), 562)
        ->setObjectName(QStringLiteral("nbchochladen"));
    captions_.keep(entry(robot, QString(), &NxtWindow::showBattery), 563);
    portMenu_ = robot->addMenu(QString());
    captions_.keep(portMenu_->menuAction(), 560);
    // The port menu is rebuilt each time it opens, so its check marks and device list are current.
    connect(portMenu_, &QMenu::aboutToShow, this, &NxtWindow::refreshPortChecks);

    QMenu* direct = menuBar_->addMenu(QString());
    direct->setObjectName(QStringLiteral("nxtdirectcommands"));
    captions_.keep(direct->menuAction(), 555);
    commandWindows_->fillMenu(*direct);

    QMenu* bridge = menuBar_->addMenu(QString());
    captions_.keep(bridge->menuAction(), 556);
    // Each bridge action builds a fresh Mailbox on the program folder, with a wait that keeps the
    // window responsive.
    const auto mailbox = [this] {
        Mailbox box(session_.programFolder());
        box.wait = [this](int ms) { waitResponsive(ms); };
        return box;
    };
    connect(bridge->addAction(QStringLiteral("starten")), &QAction::triggered, this,
            [this, mailbox] { reply_->setText(mailboxReport(mailbox().startBridge())); });
    const std::pair<const char*, const char*> controls[] = {
        {"Bluetooth", kBridgeBluetooth}, {"USB", kBridgeUsb}, {"beenden", kBridgeQuit}};
    for (const auto& [text, word] : controls) {
        const std::string control = word;
        connect(bridge->addAction(QLatin1String(text)), &QAction::triggered, this,
                [this, mailbox, control] {
                    // Each control word first sets stopRequested, so a running run is asked to
                    // stop before the bridge is switched or quit.
                    session_.control.stopRequested = true;
                    reply_->setText(mailboxReport(mailbox().sendControl(control)));
                });
    }
    QAction* beep = bridge->addAction(QStringLiteral("Beep"));
    beep->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(beep, &QAction::triggered, this, [this, mailbox] {
        const auto answer = mailbox().beep();
        // A reply is shown with a leading blank. No reply shows the failure text.
        reply_->setText(answer ? QStringLiteral(" ") + toQt(*answer) : mailboxReport(false));
    });

    QMenu* extras = menuBar_->addMenu(QString());
    extras->setObjectName(QStringLiteral("extras"));
    captions_.keep(extras->menuAction(), 557);
    captions_.keep(entry(extras, QString(), &NxtWindow::showMotorSettings), 565);
    QMenu* calibration = extras->addMenu(QString());
    captions_.keep(calibration->menuAction(), 566);
    connect(captions_.keep(calibration->addAction(QString()), 567), &QAction::triggered, this,
            [this] { calibrate(true); });
    connect(captions_.keep(calibration->addAction(QString()), 568), &QAction::triggered, this,
            [this] { calibrate(false); });
    QMenu* sheets = extras->addMenu(QString());
    captions_.keep(sheets->menuAction(), 569);
    connect(captions_.keep(sheets->addAction(QString()), 570), &QAction::triggered, this,
            [this] { printCalibration(false); });
    connect(captions_.keep(sheets->addAction(QString()), 571), &QAction::triggered, this,
            [this] { printCalibration(true); });
    QMenu* paper = extras->addMenu(QString());
    captions_.keep(paper->menuAction(), 572);
    captions_.keep(entry(paper, QString(), &NxtWindow::newRandomField), 573);
    captions_.keep(entry(paper, QString(), &NxtWindow::loadRandomField), 574)
        ->setShortcut(Qt::Key_F3);
    captions_.keep(entry(paper, QString(), &NxtWindow::showRandomField), 575)
        ->setShortcut(Qt::Key_F5);
    captions_.keep(entry(paper, QString(), &NxtWindow::printRandomField), 576)
        ->setShortcut(Qt::Key_F6);
}

QString NxtWindow::mailboxReport(bool ok) {
    return ok ? QStringLiteral(" Zendrabox: OK") : QStringLiteral("+++ Zendrabox antwortet nicht");
}

// Caption 552 serves both the Run menu entry and the start button, and 553 serves both the close
// entry and the close button.
void NxtWindow::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    captions_.apply(lists);
    delayLabel_->setText(toQt(lists.caption(577)));
    portLabel_->setText(toQt(lists.caption(578)));
    replyLabel_->setText(toQt(lists.caption(579)));
    batteryLabel_->setText(toQt(lists.caption(580)));
    start_->setText(toQt(lists.caption(552)));
    stop_->setText(toQt(lists.caption(558)));
    protocolButton_->setText(toQt(lists.caption(559)));
    close_->setText(toQt(lists.caption(553)));
    commandWindows_->applyCaptions();
}

// Worked example for 460 by 620: w = 452, bottom = 616, and the battery row sits at 565. The reply
// row goes to 539, the port row to 513 and the delay row to 487. The paint area runs from below
// the menu bar down to 483, but is never less than 50 high. The port name field is max(80, 452 -
// 110 - 70 - 22 - 8) = 242 wide.
void NxtWindow::resizeEvent(QResizeEvent* event) {
    ModelWindow::resizeEvent(event);
    const int w = width() - 2 * kMargin;
    int y = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), y);
    y += kMargin;
    const int bottom = height() - kMargin;
    // From the bottom up: buttons, battery, reply, port, delay; the paint area takes the rest.
    int x = kMargin;
    for (QPushButton* b : {start_, stop_, protocolButton_, close_}) {
        // Each button is at least 70 pixels wide, or its text width plus 16.
        const int bw = std::max(70, b->fontMetrics().horizontalAdvance(b->text()) + 16);
        b->setGeometry(x, bottom - kButtonHeight, bw, kButtonHeight);
        x += bw + kMargin;
    }
    int rowY = bottom - kButtonHeight - kMargin - kFieldHeight;
    const int labelWidth = 110;
    const auto row = [&](QLabel* label, QWidget* field, int fieldWidth) {
        label->setGeometry(kMargin, rowY, labelWidth, kFieldHeight);
        field->setGeometry(kMargin + labelWidth, rowY, fieldWidth, kFieldHeight);
        rowY -= kFieldHeight + kMargin;
    };
    row(batteryLabel_, battery_, 100);
    row(replyLabel_, reply_, w - labelWidth);
    portLabel_->setGeometry(kMargin, rowY, labelWidth, kFieldHeight);
    const int nameWidth = std::max(80, w - labelWidth - 70 - kFieldHeight - 2 * kMargin);
    portName_->setGeometry(kMargin + labelWidth, rowY, nameWidth, kFieldHeight);
    portTime_->setGeometry(kMargin + labelWidth + nameWidth + kMargin, rowY, 70, kFieldHeight);
    // The lamp is right-aligned at the window edge, whatever the name width.
    lamp_->setGeometry(width() - kMargin - kFieldHeight, rowY, kFieldHeight, kFieldHeight);
    rowY -= kFieldHeight + kMargin;
    delayLabel_->setGeometry(kMargin, rowY, labelWidth, kFieldHeight);
    delay_->setGeometry(kMargin + labelWidth, rowY, w - labelWidth, kFieldHeight);
    paintArea_->setGeometry(kMargin, y, w, std::max(50, rowY - kMargin - y));
}

void NxtWindow::showEvent(QShowEvent* event) {
    // Outside a run the title returns to the idle caption.
    if (!session_.control.running) setWindowTitle(kIdleCaption);
    // The mailbox is cleared on every show.
    Mailbox(session_.programFolder()).clear();
    refreshLinkFields();
    QWidget::showEvent(event);
}

void NxtWindow::showWindow() {
    show();
    raise();
    activateWindow();
    // Only the first call connects. connectPort is queued with singleShot(0), so the window is
    // shown with the "..." text before the connection attempt starts.
    if (!connectedOnce_) {
        connectedOnce_ = true;
        reply_->setText(QStringLiteral(" ") + toQt(devicePathOf(link_.portName())) +
                        QStringLiteral(" ..."));
        QTimer::singleShot(0, this, [this] { connectPort(); });
    }
}

void NxtWindow::connectPort() {
    // connectPort sets connectedOnce_, so neither showWindow nor run connects again afterwards.
    connectedOnce_ = true;
    link_.setPortName(session_.settings.serialPort);
    link_.connectPort();
    refreshLinkFields();
}

void NxtWindow::choosePort(const QString& name) {
    // The choice is stored in the settings first, because connectPort reads the port name from
    // there.
    session_.settings.serialPort = fromQt(name);
    connectPort();
}

void NxtWindow::refreshPortChecks() {
    portMenu_->clear();
    portActions_.clear();
    const QString current = toQt(session_.settings.serialPort);
    // Entries COM1 to COM9 are shown in upper case but compared with and stored as "com1" to
    // "com9". Only these nine go into portActions_.
    for (int i = 1; i <= 9; ++i) {
        QAction* a = portMenu_->addAction(QStringLiteral("COM%1").arg(i));
        a->setCheckable(true);
        a->setChecked(current == QStringLiteral("com%1").arg(i));
        connect(a, &QAction::triggered, this,
                [this, i] { choosePort(QStringLiteral("com%1").arg(i)); });
        portActions_.push_back(a);
    }
    portMenu_->addSeparator();
    // After them come the serial devices that are found, then the entry for typing a name in by
    // hand.
    for (const std::string& device : existingSerialPorts()) {
        QAction* a = portMenu_->addAction(toQt(device));
        a->setCheckable(true);
        a->setChecked(current == toQt(device));
        const QString name = toQt(device);
        connect(a, &QAction::triggered, this, [this, name] { choosePort(name); });
    }
    portMenu_->addSeparator();
    connect(portMenu_->addAction(toQt(session_.lists.caption(561))), &QAction::triggered, this,
            [this] {
                if (const auto name = dialogs.askPortName()) choosePort(*name);
            });
}

void NxtWindow::refreshLinkFields() {
    portName_->setText(QStringLiteral(" ") + toQt(link_.portName()) + QStringLiteral(" = ") +
                       toQt(devicePathOf(link_.portName())));
    // A negative probe time leaves the field's previous text.
    if (link_.probeMs() >= 0) portTime_->setText(QStringLiteral("%1 ms").arg(link_.probeMs()));
    QPalette p = lamp_->palette();
    // The lamp is blue when connected and red otherwise. lampConnected reads this colour back.
    p.setColor(QPalette::Window, link_.connected() ? QColor(0, 0, 255) : QColor(255, 0, 0));
    lamp_->setPalette(p);
    // An empty reply or a battery value of 0 or less leaves the shown text unchanged.
    if (!link_.replyText().empty()) reply_->setText(toQt(link_.replyText()));
    if (link_.lastBatteryMv() > 0)
        battery_->setText(QStringLiteral("%1 mV").arg(link_.lastBatteryMv()));
    // The status fields always get the current reply text with a leading blank, even when the
    // reply itself did not change.
    commandWindows_->showStatus(QStringLiteral(" ") + reply_->text());
}

QString NxtWindow::replyText() const {
    return reply_->text();
}
QString NxtWindow::batteryText() const {
    return battery_->text();
}
QString NxtWindow::portTimeText() const {
    return portTime_->text();
}
bool NxtWindow::lampConnected() const {
    return lamp_->palette().color(QPalette::Window) == QColor(0, 0, 255);
}

void NxtWindow::showBattery() {
    battery_->setText(QStringLiteral("%1 mV").arg(link_.getBatteryLevel()));
}

// Each pass handles events for up to 10 ms, then sleeps for at most 10 ms. With ms = 25 this runs
// about two or three passes, and with ms of 0 or less it returns at once.
void NxtWindow::waitResponsive(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(10, ms - clock.elapsed() + 1)));
    }
}

void NxtWindow::setNoStopCheck(bool on) {
    noStopAction_->setChecked(on);
}

// The model's settings as the current model description and the settings have them: the menu
// entries act outside a run too.
void NxtWindow::syncModel() {
    model_.amounts = movementAmounts(session_.settings.nxtMoves);
    model_.variant = session_.params.nxtVariant;
    model_.features = session_.params.features;
    model_.programFolder = session_.programFolder();
}

void NxtWindow::movementFromMenu(Movement movement) {
    syncModel();
    model_.move(movement);
}

void NxtWindow::showSensors() {
    QStringList parts;
    for (int port = 0; port < 4; ++port)
        parts << QStringLiteral("I%1: %2").arg(port + 1).arg(model_.reading(port));
    dialogs.showInfo(QStringLiteral("Sensordaten"), parts.join(QStringLiteral(", ")));
}

void NxtWindow::calibrate(bool white) {
    syncModel();
    const auto values = white ? model_.calibrateWhite() : model_.calibrateBlack();
    const QString title =
        white ? QStringLiteral("Kalibrierung wei\u00DF") : QStringLiteral("Kalibrierung schwarz");
    // No values means the brick did not answer, so the not-connected message for the current port
    // is shown instead.
    if (!values) {
        dialogs.showInfo(title, toQt(NxtCommands::notConnectedMessage(link_.portName())));
        return;
    }
    dialogs.showInfo(title, QStringLiteral("I1: %1, I2: %2, I3: %3")
                                .arg((*values)[0])
                                .arg((*values)[1])
                                .arg((*values)[2]));
}

// The text-input window with the recent names of its list; a confirmed name joins the list.
std::optional<std::string> NxtWindow::askRecentName(std::vector<std::string>& recent) {
    // Cancel leaves the list unchanged. A confirmed name is remembered and returned exactly as
    // typed.
    const auto name = dialogs.askName(QStringLiteral("Programmname"), toQt(recent));
    if (!name) return std::nullopt;
    rememberNxtName(recent, fromQt(*name));
    return fromQt(*name);
}

void NxtWindow::startProgramByName() {
    if (const auto name = askRecentName(session_.settings.recentNxtPrograms))
        link_.startProgram(*name);
}

void NxtWindow::playOtherSound() {
    if (const auto name = askRecentName(session_.settings.recentNxtSounds))
        link_.playSoundFile(*name);
}

void NxtWindow::uploadMotionPrograms() {
    // A second request while an upload is still running is ignored. The report arrives later
    // through the callback.
    if (upload_.running()) return;
    reply_->setText(QStringLiteral(" nbc ..."));
    upload_.start(session_.programFolder(), [this](const std::vector<NbcOutcome>& outcomes) {
        reply_->setText(toQt(uploadReport(outcomes)));
    });
}

void NxtWindow::showMotorSettings() {
    askMotorSettings(this, session_, [this](Movement movement) {
        model_.amounts = movementAmounts(session_.settings.nxtMoves);
        model_.move(movement);
    });
    // The amounts are copied again whether the dialog was confirmed or not, so amounts stored by
    // "Test" take effect as well.
    model_.amounts = movementAmounts(session_.settings.nxtMoves);
}

// Without a default printer the output is an A4 PDF at 600 dpi. A full page makes the page
// rectangle cover the whole sheet.
std::unique_ptr<QPrinter> NxtWindow::paperPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(600);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    printer->setFullPage(true);
    return printer;
}

void NxtWindow::newRandomField() {
    const auto file = dialogs.chooseFieldFile(true);
    if (!file) return;
    QString name = *file;
    // The suffix check ignores case. Example: "feld" becomes "feld.lego.txt", and "Feld.LEGO.TXT"
    // stays as it is.
    if (!name.toLower().endsWith(QStringLiteral(".lego.txt"))) name += QStringLiteral(".lego.txt");
    // Cancelling the file choice or the paper settings returns before field_ is touched.
    if (!dialogs.paperSettings()) return;
    const Settings& s = session_.settings;
    FieldRequest q;
    const PaperShape shape = s.paperShape.value_or(PaperShape::Octagons);
    q.shape = shape == PaperShape::Rectangles  ? FieldShape::Rectangles
              : shape == PaperShape::Hexagons  ? FieldShape::Hexagons
              : shape == PaperShape::Triangles ? FieldShape::Triangles
                                               : FieldShape::Octagons;
    // This is the same number as the dialog label. Example: a size value of 1 gives "DINA3".
    q.paper = "DINA" + std::to_string(4 - static_cast<int>(s.paperSize.value_or(PaperSize::A0)));
    q.boxWidthCm = s.paperBoxWidth / 10;
    q.boxHeightCm = s.paperBoxHeight / 10;
    q.grey = s.paperColours.value_or(PaperColours::Coloured) == PaperColours::BlackAndWhite;
    q.features = session_.params.features;
    const auto printer = paperPrinter();
    // The page is measured in the printer's pixels, so the field is generated for the page it will
    // be printed on.
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    q.pageWidthPx = page.width();
    q.pageHeightPx = page.height();
    FieldResult result = generateField(q, session_.random);
    if (!result.field) {
        showErrorWindow(this, session_.lists, toQt(result.message));
        return;
    }
    const QString folder = toQt(session_.programFolder() + "zufallspapier/");
    // Inside the zufallspapier folder the stored name is made relative, for example
    // "feld.lego.txt". Outside it, the full path is kept.
    result.field->name = fromQt(name.startsWith(folder) ? name.mid(folder.size()) : name);
    // The file is written before field_ is replaced, so a failed write keeps the old field.
    if (!writeFileAtomically(fromQt(name), fieldFileBytes(*result.field))) {
        showErrorWindow(this, session_.lists,
                        QStringLiteral("+++ Datei l\u00E4sst sich nicht schreiben: ") + name);
        return;
    }
    field_ = std::move(*result.field);
    showRandomField();
}

void NxtWindow::loadRandomField() {
    if (const auto file = dialogs.chooseFieldFile(false)) {
        const auto bytes = readFileBytes(fromQt(*file));
        // Loading goes into a copy, so an unreadable or rejected file leaves field_ unchanged.
        RandomField loaded = field_;
        if (bytes && readFieldFile(*bytes, session_.params.features, loaded) == FieldLoad::Loaded) {
            const QString folder = toQt(session_.programFolder() + "zufallspapier/");
            loaded.name = fromQt(file->startsWith(folder) ? file->mid(folder.size()) : *file);
            field_ = std::move(loaded);
            waitResponsive(500);
            showRandomField();
        }
    }
    // The reply shows the current field's name and size in every case, including after a cancel.
    reply_->setText(
        QStringLiteral(" %1 [%2x%3]").arg(toQt(field_.name)).arg(field_.rows).arg(field_.columns));
}

void NxtWindow::showRandomField() {
    // The picture takes the paint area's size at this moment. After a resize, PaintArea scales it
    // until it is drawn again.
    picture_ = QImage(paintArea_->size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintPreview(painter, field_, picture_.width(), picture_.height());
    painter.end();
    paintArea_->update();
}

void NxtWindow::clearPaintArea() {
    picture_ = QImage();
    paintArea_->update();
}

void NxtWindow::printRandomField() {
    // Nothing is printed for an unknown paper format or a field with no rows.
    if (!paperFormat(field_.paper) || field_.rows == 0) return;
    const auto printer = paperPrinter();
    if (!dialogs.preparePrinter(*printer)) return;
    QPainter painter(printer.get());
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    paintFieldPage(painter, field_, page.width(), page.height());
}

std::vector<FieldColour> NxtWindow::calibrationPalette(int least) {
    // At least `least` features are used, even when the session has fewer.
    return featurePalette(std::max(session_.params.features, least), session_.random);
}

void NxtWindow::printCalibration(bool squares) {
    const auto printer = paperPrinter();
    if (!dialogs.preparePrinter(*printer)) return;
    QPainter painter(printer.get());
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    if (squares) {
        // The squares use a palette for at least 16 features. The stripes keep one colour per
        // session feature, at least one.
        paintCalibrationSquares(painter, calibrationPalette(16), page.width(), page.height());
    } else {
        auto palette = calibrationPalette(1);
        palette.resize(static_cast<std::size_t>(std::max(session_.params.features, 1)));
        paintCalibrationStripes(painter, palette, page.width(), page.height());
    }
}

void NxtWindow::run() {
    // takeRunRequest runs first. The run is skipped when no program has been entered or a run is
    // already going.
    takeRunRequest();
    Session& s = session_;
    if (!s.matrices.programEntered || s.control.running) return;
    // A window that never connected connects here, so Run works before showWindow's queued
    // connect.
    if (!connectedOnce_) connectPort();
    setWindowTitle(
        QStringLiteral(" LEGO NXT-Robot [%1](%2)").arg(s.params.matrixSize).arg(s.params.features));
    model_.amounts = movementAmounts(s.settings.nxtMoves);
    clearPaintArea();

    // runModel runs the whole program, with the slider's delay in ms, before runFinished is
    // emitted.
    runModel(commands_, delay_->value());
    emit runFinished();
}

void NxtWindow::askContinue(const std::string& text) {
    askToContinue(this, toQt(text), session_.settings, session_.lists);
}

}  // namespace lumor
