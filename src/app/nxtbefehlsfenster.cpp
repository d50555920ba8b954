/*
 * Builds and keeps the NXT direct-command windows. fillMenu adds one menu entry per command: some
 * send a command to the link at once, others open a window by name. open builds a window on first
 * request through build and frame, then keeps it in windows_ under its name, so later requests
 * bring back the same window; the destructor deletes them. frame gives each window its title, an
 * "inhalt" body that the specific builder lays out, and a status field that is collected in
 * statusFields_ for showStatus. The builders read their presets from the session's settings, and
 * their buttons call the link.
 */
#include "app/nxtbefehlsfenster.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <functional>

#include "app/fenstergeometrie.h"
#include "app/nxtfenster.h"
#include "app/qttext.h"
#include "app/werkzeugfenster.h"
#include "core/textdatei.h"
#include "nxt/melodie.h"
#include "nxt/nxtdirect.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Indexes 0 to 2 are the motor ports the windows' loops send to.
const char* const kMotors[] = {"Motor A", "Motor B", "Motor C"};

// Output fields are read-only and take no focus, so tabbing passes over them.
QLineEdit* valueField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// A slider with its edit: an edit value inside the range moves the slider, a slider move
// writes the edit.
QLineEdit* sliderWithEdit(QGridLayout* grid, int row, int column, int low, int high, int value,
                          QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(low, high);
    slider->setValue(value);
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setMaximumWidth(70);
    QObject::connect(slider, &QSlider::valueChanged, edit,
                     [edit](int v) { edit->setText(QString::number(v)); });
    // Only typed text reaches the slider, since textEdited does not fire on setText, so the
    // slider's own writes do not come back. Text that is not a number, or is out of range, leaves
    // the slider where it is.
    QObject::connect(edit, &QLineEdit::textEdited, slider, [slider, low, high](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (ok && v >= low && v <= high) {
            // The blocker stops valueChanged from rewriting the edit while the user is still
            // typing in it.
            const QSignalBlocker block(slider);
            slider->setValue(v);
        }
    });
    grid->addWidget(slider, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

// Keeps a command window's place in the settings whenever it moves, resizes or closes.
class GeometryKeeper : public QObject {
  public:
    // With the window as parent, the keeper is deleted along with the window.
    GeometryKeeper(QWidget& window, Settings& settings, int number)
        : QObject(&window), window_(window), settings_(settings), number_(number) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == &window_ && window_.isVisible() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Close))
            storeWindowGeometry(window_, settings_, number_);
        // Returning false lets every event still reach the window. Close is watched because the
        // filter sees it before the window hides.
        return false;
    }

  private:
    QWidget& window_;
    Settings& settings_;
    int number_;
};

}  // namespace

NxtCommandWindows::NxtCommandWindows(NxtLink& link, Session& session, NxtWindow& owner)
    : link_(link), session_(session), owner_(owner) {}

NxtCommandWindows::~NxtCommandWindows() {
    // The windows have no parent, so they are deleted here.
    for (auto& [name, window] : windows_) delete window;
}

void NxtCommandWindows::fillMenu(QMenu& menu) {
    // Each entry's object name is its text. It is connected in owner_'s context, so the connection
    // ends with the owner.
    const auto add = [&](QMenu* into, const QString& text, std::function<void()> action) {
        QAction* a = into->addAction(text);
        a->setObjectName(text);
        QObject::connect(a, &QAction::triggered, &owner_, std::move(action));
        return a;
    };
    // Some window names differ from their menu text: "getinputvalues" opens "nxtgetinputvalues",
    // and the message entries open their "nxt" windows.
    const auto opens = [this](const QString& name) { return [this, name] { open(name); }; };
    add(&menu, QStringLiteral("startprogram"), [this] { owner_.startProgramByName(); });
    add(&menu, QStringLiteral("stopprogram"), [this] { link_.stopProgram(); });
    QMenu* sound = menu.addMenu(QStringLiteral("playsoundfile"));
    add(sound, QStringLiteral("Woops"), [this] { link_.playSoundFile("Woops"); });
    add(sound, QStringLiteral("andere"), [this] { owner_.playOtherSound(); });
    add(&menu, QStringLiteral("playtone"), opens(QStringLiteral("playtone")));
    add(&menu, QStringLiteral("setoutputstate"), opens(QStringLiteral("setoutputstate")));
    add(&menu, QStringLiteral("setinputmode"), opens(QStringLiteral("setinputmode")));
    add(&menu, QStringLiteral("getoutputstate"), opens(QStringLiteral("getoutputstate")));
    add(&menu, QStringLiteral("getinputvalues"), opens(QStringLiteral("nxtgetinputvalues")));
    add(&menu, QStringLiteral("resetinputscaledvalue"), [this] {
        // Resets the scaled value of all four sensor ports, 0 to 3.
        for (int port = 0; port < 4; ++port) link_.resetInputScaledValue(port);
    });
    add(&menu, QStringLiteral("messagewrite"), opens(QStringLiteral("nxtmessagewrite")));
    QMenu* reset = menu.addMenu(QStringLiteral("resetmotorposition"));
    const auto resetAll = [this](bool relative) {
        // Only motors 0 to 2 exist, so three ports are reset.
        for (int port = 0; port < 3; ++port) link_.resetMotorPosition(port, relative);
    };
    add(reset, QStringLiteral("relativ"), [resetAll] { resetAll(true); });
    add(reset, QStringLiteral("absolut"), [resetAll] { resetAll(false); });
    // "beides" resets the absolute position first, then the relative one.
    add(reset, QStringLiteral("beides"), [resetAll] {
        resetAll(false);
        resetAll(true);
    });
    add(&menu, QStringLiteral("getbatterylevel"), [this] { owner_.showBattery(); });
    add(&menu, QStringLiteral("stopsoundplayback"), [this] { link_.stopSoundPlayback(); });
    add(&menu, QStringLiteral("keepalive"), [this] { link_.keepAlive(); });
    add(&menu, QStringLiteral("lsgetstatus"), opens(QStringLiteral("lsgetstatus")));
    add(&menu, QStringLiteral("lswrite"), opens(QStringLiteral("lswrite")));
    add(&menu, QStringLiteral("lsread"), opens(QStringLiteral("lsread")));
    add(&menu, QStringLiteral("getcurrentprogramname"), [this] {
        // The info box appears only when the link returns a name.
        if (const auto name = link_.getCurrentProgramName())
            owner_.dialogs.showInfo(QStringLiteral("Programmname"), toQt(*name));
    });
    add(&menu, QStringLiteral("messageread"), opens(QStringLiteral("nxtmessageread")));
}

QWidget* NxtCommandWindows::window(const QString& name) const {
    const auto it = windows_.find(name);
    // nullptr for a name that has not been built yet.
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* NxtCommandWindows::open(const QString& name) {
    QWidget* w = window(name);
    if (!w) {
        w = build(name);
        // build knows only a fixed set of names. Any other name returns nullptr, and nothing is
        // stored.
        if (!w) return nullptr;
        windows_[name] = w;
    }
    // A window that already exists is shown again and brought to the front.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void NxtCommandWindows::showStatus(const QString& text) {
    // Every window built so far gets the same text.
    for (QLineEdit* field : statusFields_) field->setText(text);
}

void NxtCommandWindows::applyCaptions() {}

// A command window: its title, its place in the settings and the "Status:" field at the bottom
// (the window's last layout row).
QWidget* NxtCommandWindows::frame(const QString& name, int number) {
    // A top-level window with no parent; its owner is the windows_ map.
    auto* w = new QWidget(nullptr, Qt::Window);
    w->setObjectName(name);
    w->setWindowTitle(QStringLiteral(" ") + name);
    // Closing only hides the window, so the pointer in windows_ stays valid for the next open.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(w);
    auto* body = new QWidget(w);
    // Builders find this body by its name with findChild and put their own layout on it.
    body->setObjectName(QStringLiteral("inhalt"));
    layout->addWidget(body);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(toQt(session_.lists.caption(599)), w));
    auto* status = valueField(w);
    status->setObjectName(QStringLiteral("status"));
    // A new window starts out with the owner's last reply.
    status->setText(QStringLiteral(" ") + owner_.replyText());
    statusRow->addWidget(status, 1);
    layout->addLayout(statusRow);
    statusFields_.push_back(status);
    restoreWindowGeometry(*w, session_.settings, number);
    // Installed after the restore; it stores only while the window is visible.
    w->installEventFilter(new GeometryKeeper(*w, session_.settings, number));
    openBeside(*w, owner_);
    closeWithKeys(*w);
    return w;
}

QWidget* NxtCommandWindows::build(const QString& name) {
    if (name == QLatin1String("playtone")) return toneWindow();
    if (name == QLatin1String("setoutputstate")) return setOutputStateWindow();
    if (name == QLatin1String("getoutputstate")) return getOutputStateWindow();
    if (name == QLatin1String("setinputmode")) return setInputModeWindow();
    if (name == QLatin1String("nxtgetinputvalues")) return getInputValuesWindow();
    // Window numbers run from kNxtToneWindowNumber to +9, one per window, and mark each window's
    // place in the settings.
    if (name == QLatin1String("lsgetstatus"))
        return perSensorWindow(name, kNxtToneWindowNumber + 5, false);
    if (name == QLatin1String("lsread"))
        return perSensorWindow(name, kNxtToneWindowNumber + 6, false);
    if (name == QLatin1String("lswrite"))
        return perSensorWindow(name, kNxtToneWindowNumber + 7, true);
    if (name == QLatin1String("nxtmessagewrite")) return messageWriteWindow();
    if (name == QLatin1String("nxtmessageread")) return messageReadWindow();
    return nullptr;
}

QWidget* NxtCommandWindows::toneWindow() {
    QWidget* w = frame(QStringLiteral("playtone"), kNxtToneWindowNumber);
    auto* grid = new QGridLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    const auto& sliders = session_.settings.toneSliders;
    // The frequency runs from 10 to 10000 Hz and the duration from 100 to 10000 ms. The defaults
    // are 440 Hz and 500 ms when the settings hold no value.
    frequency_ = sliderWithEdit(grid, 0, 0, 10, 10000, sliders[0].value_or(440), w);
    frequency_->setObjectName(QStringLiteral("frequenz"));
    grid->addWidget(new QLabel(QStringLiteral("Hz"), w), 0, 2);
    duration_ = sliderWithEdit(grid, 1, 0, 100, 10000, sliders[1].value_or(500), w);
    duration_->setObjectName(QStringLiteral("dauer"));
    grid->addWidget(new QLabel(QStringLiteral("ms"), w), 1, 2);
    auto* buttons = new QHBoxLayout;
    for (const char* text : {"Spielen", "Tonleiter", "Lied"}) {
        auto* b = new QPushButton(QLatin1String(text), w);
        b->setObjectName(QLatin1String(text));
        buttons->addWidget(b);
        const QString which = QLatin1String(text);
        // Each button's own text decides what it does. Both edits are read at click time and
        // stored before anything is played.
        QObject::connect(b, &QPushButton::clicked, w, [this, which] {
            bool okF = false, okD = false;
            const int f = frequency_->text().trimmed().toInt(&okF);
            const int d = duration_->text().trimmed().toInt(&okD);
            session_.settings.toneSliders = {f, d};
            if (which == QLatin1String("Spielen")) {
                // A single tone is played only when both fields hold whole numbers.
                if (okF && okD) link_.playTone(f, d);
            } else {
                playSequence(which == QLatin1String("Lied"));
            }
        });
    }
    grid->addLayout(buttons, 2, 0, 1, 3);
    return w;
}

// The scale or the melody: each tone, then a wait of its length with events every 11 ms.
void NxtCommandWindows::playSequence(bool melody) {
    bool okF = false, okD = false;
    // Read as a real number because melodyTones takes the frequency as one.
    const double f = frequency_->text().trimmed().toDouble(&okF);
    const int d = duration_->text().trimmed().toInt(&okD);
    std::vector<Tone> tones;
    if (melody) {
        const auto song = readFileBytes(session_.programFolder() + "NXT/lied.txt");
        // The melody does not use the duration field. Without the song file, or a valid frequency,
        // nothing plays.
        if (!song || !okF) return;
        tones = melodyTones(*song, f);
    } else {
        if (!okF || !okD) return;
        // The scale takes the frequency as a whole number.
        tones = scaleTones(static_cast<int>(f), d);
    }
    for (const Tone& t : tones) {
        // Stops as soon as the link is no longer connected.
        if (!link_.connected()) return;
        link_.playTone(t.frequencyHz, t.durationMs);
        // Waits out the tone while handling events, so the next tone does not cut it off and the
        // window stays usable.
        owner_.waitResponsive(t.durationMs);
    }
}

QWidget* NxtCommandWindows::setOutputStateWindow() {
    QWidget* w = frame(QStringLiteral("setoutputstate"), kNxtToneWindowNumber + 1);
    auto* row = new QHBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    for (int m = 0; m < 3; ++m) {
        auto* box = new QGroupBox(QLatin1String(kMotors[m]), w);
        auto* grid = new QGridLayout(box);
        const auto& stored = session_.settings.outputStateSliders;
        const auto preset = [&](int i, int fallback) {
            // Three stored values per motor at 3m + i: power, ratio, limit. Motor C (m = 2) keeps
            // its power at index 6.
            return stored[static_cast<std::size_t>(3 * m + i)].value_or(fallback);
        };
        grid->addWidget(new QLabel(QStringLiteral("Leistung (in Prozent)"), box), 0, 0, 1, 2);
        QLineEdit* power = sliderWithEdit(grid, 1, 0, -100, 100, preset(0, 50), box);
        grid->addWidget(new QLabel(QStringLiteral("Leistungsverh\u00E4ltnis"), box), 2, 0, 1, 2);
        QLineEdit* ratio = sliderWithEdit(grid, 3, 0, -100, 100, preset(1, 0), box);
        grid->addWidget(new QLabel(QStringLiteral("Drehwinkel (in Grad)"), box), 4, 0, 1, 2);
        QLineEdit* limit = sliderWithEdit(grid, 5, 0, 0, 10000, preset(2, 360), box);
        auto* exact = new QCheckBox(QStringLiteral("exakt"), box);
        const auto mi = static_cast<std::size_t>(m);
        exact->setChecked(session_.settings.motorModes[mi] == MotorMode::Exact);
        auto* regulated = new QCheckBox(QStringLiteral("reguliert durch..."), box);
        grid->addWidget(exact, 6, 0, 1, 2);
        grid->addWidget(regulated, 7, 0, 1, 2);
        auto* regulation = new QComboBox(box);
        regulation->addItems(
            {QStringLiteral("aktuelle Geschwindigkeit"), QStringLiteral("Synchronisation")});
        regulation->setCurrentIndex(
            session_.settings.motorRegulations[mi] == MotorRegulation::Synchronisation ? 1 : 0);
        grid->addWidget(regulation, 8, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Motorlauf"), box), 9, 0, 1, 2);
        auto* run = new QComboBox(box);
        run->addItems({QStringLiteral("ansteigend"), QStringLiteral("gleichbleibend"),
                       QStringLiteral("abfallend")});
        run->setCurrentIndex(
            static_cast<int>(session_.settings.motorRuns[mi].value_or(MotorRun::Constant)));
        grid->addWidget(run, 10, 0, 1, 2);
        auto* send = new QPushButton(QStringLiteral("Motor an!"), box);
        // The object names motor0 to motor2 identify the buttons.
        send->setObjectName(QStringLiteral("motor%1").arg(m));
        grid->addWidget(send, 11, 0, 1, 2);
        QObject::connect(
            send, &QPushButton::clicked, box,
            [this, m, send, power, ratio, limit, exact, regulated, regulation, run] {
                bool okPower = false, okRatio = false, okLimit = false;
                const int p = power->text().trimmed().toInt(&okPower);
                if (!okPower) return;
                const int r = ratio->text().trimmed().toInt(&okRatio);
                const uint l = limit->text().trimmed().toUInt(&okLimit);
                // The button's text holds the on/off state. "Motor an!" means this click switches
                // the motor on, and the text then flips.
                const bool on = send->text() == QLatin1String("Motor an!");
                send->setText(on ? QStringLiteral("Motor aus!") : QStringLiteral("Motor an!"));
                if (!okRatio || !okLimit) return;
                OutputStateCommand c;
                c.port = m;
                c.power = p;
                // Mode bits: 1 on, 2 exact, 4 regulated. A motor switched on and regulated but not
                // exact sends 5.
                c.mode =
                    (on ? 1 : 0) | (exact->isChecked() ? 2 : 0) | (regulated->isChecked() ? 4 : 0);
                // The first regulation choice sends 1, the second 2.
                c.regulation = regulation->currentIndex() + 1;
                c.turnRatio = r;
                // Shifting 0x10 by the run index gives 0x10, 0x20 or 0x40 for ansteigend,
                // gleichbleibend and abfallend.
                c.runState = 0x10 << run->currentIndex();
                c.tachoLimit = l;
                link_.setOutputState(c);
            });
        row->addWidget(box);
    }
    return w;
}

// The output-state window's values and choices of a motor, kept in the settings.
void NxtCommandWindows::rememberOutputChoices(int motor, int power, int ratio, int limit,
                                              bool ratioOk, bool limitOk, bool exact,
                                              int regulation, int run) {
    Settings& s = session_.settings;
    const auto at = [motor](int i) { return static_cast<std::size_t>(3 * motor + i); };
    // Power is always stored; ratio and limit are stored only when their text parsed.
    s.outputStateSliders[at(0)] = power;
    if (ratioOk) s.outputStateSliders[at(1)] = ratio;
    if (limitOk) s.outputStateSliders[at(2)] = limit;
    const auto m = static_cast<std::size_t>(motor);
    // An unchecked "exakt" is stored as Regulated.
    s.motorModes[m] = exact ? MotorMode::Exact : MotorMode::Regulated;
    s.motorRegulations[m] =
        regulation == 0 ? MotorRegulation::Speed : MotorRegulation::Synchronisation;
    // The run is stored as the combo index, the same cast the window uses to preset it.
    s.motorRuns[m] = static_cast<MotorRun>(run);
}

QWidget* NxtCommandWindows::getOutputStateWindow() {
    QWidget* w = frame(QStringLiteral("getoutputstate"), kNxtToneWindowNumber + 2);
    auto* row = new QHBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    // Nine labels in the order the click handler fills the fields.
    static const char* kValues[] = {
        "Power",       "Mode",        "Regulation",        "Turn ratio",    "Run state",
        "Tacho limit", "Tacho count", "Block tacho count", "Rotation count"};
    for (int m = 0; m < 3; ++m) {
        auto* box = new QGroupBox(QLatin1String(kMotors[m]), w);
        auto* grid = new QGridLayout(box);
        std::vector<QLineEdit*> fields;
        for (int i = 0; i < 9; ++i) {
            grid->addWidget(new QLabel(QLatin1String(kValues[i]), box), i, 0);
            fields.push_back(valueField(box));
            grid->addWidget(fields.back(), i, 1);
        }
        auto* go = new QPushButton(QStringLiteral("Los!"), box);
        go->setObjectName(QStringLiteral("los%1").arg(m));
        grid->addWidget(go, 9, 0, 1, 2);
        QObject::connect(go, &QPushButton::clicked, box, [this, m, fields] {
            const auto s = link_.getOutputState(m);
            // When the link returns no state, the fields keep their old values.
            if (!s) return;
            const QString values[] = {
                QString::number(s->power),           toQt(motorModeWords(s->mode)),
                toQt(regulationWord(s->regulation)), QString::number(s->turnRatio),
                toQt(runStateWord(s->runState)),     QString::number(s->tachoLimit),
                QString::number(s->tachoCount),      QString::number(s->blockTachoCount),
                QString::number(s->rotationCount)};
            for (int i = 0; i < 9; ++i) fields[static_cast<std::size_t>(i)]->setText(values[i]);
        });
        row->addWidget(box);
    }
    return w;
}

QWidget* NxtCommandWindows::setInputModeWindow() {
    QWidget* w = frame(QStringLiteral("setinputmode"), kNxtToneWindowNumber + 3);
    auto* row = new QHBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    // The mode combo's index picks the code sent from this table, one entry for each name in the
    // list below.
    static const int kModes[] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0x1F, 0xE0};
    for (int port = 0; port < 4; ++port) {
        auto* box = new QGroupBox(QStringLiteral("Sensor %1").arg(port + 1), w);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new QLabel(QStringLiteral("Sensortyp"), box));
        auto* type = new QComboBox(box);
        // The combo index is the type code sent. Code 11 is shown under its own name instead of
        // sensorTypeName.
        for (int code = 0; code < 18; ++code)
            type->addItem(code == 11 ? QStringLiteral("lowspeed_9V") : toQt(sensorTypeName(code)));
        layout->addWidget(type);
        layout->addWidget(new QLabel(QStringLiteral("Sensormodus"), box));
        auto* mode = new QComboBox(box);
        mode->addItems({"rawmode", "booleanmode", "transitioncntmode", "periodcountermode",
                        "pctfullscalemode", "celsiusmode", "fahrenheitmode", "anglestepsmode",
                        "slopemask", "modemask"});
        layout->addWidget(mode);
        auto* go = new QPushButton(QStringLiteral("Los!"), box);
        layout->addWidget(go);
        QObject::connect(go, &QPushButton::clicked, box, [this, port, type, mode] {
            link_.setInputMode(port, type->currentIndex(), kModes[mode->currentIndex()]);
        });
        row->addWidget(box);
    }
    return w;
}

QWidget* NxtCommandWindows::getInputValuesWindow() {
    QWidget* w = frame(QStringLiteral("nxtgetinputvalues"), kNxtToneWindowNumber + 4);
    auto* row = new QHBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    static const char* kValues[] = {"Sensor type",          "Sensor mode",  "Raw A/D value",
                                    "Normalized A/D value", "Scaled value", "Calibrated value"};
    for (int port = 0; port < 4; ++port) {
        auto* box = new QGroupBox(QStringLiteral("Sensor %1").arg(port + 1), w);
        auto* grid = new QGridLayout(box);
        std::vector<QLineEdit*> fields;
        for (int i = 0; i < 6; ++i) {
            // Labels and fields alternate on rows 2i and 2i + 1, which leaves row 12 for the
            // button.
            grid->addWidget(new QLabel(QLatin1String(kValues[i]), box), 2 * i, 0);
            fields.push_back(valueField(box));
            grid->addWidget(fields.back(), 2 * i + 1, 0);
        }
        auto* go = new QPushButton(QStringLiteral("Los!"), box);
        go->setObjectName(QStringLiteral("los%1").arg(port));
        grid->addWidget(go, 12, 0);
        QObject::connect(go, &QPushButton::clicked, box, [this, port, fields] {
            const auto v = link_.getInputValues(port);
            // When the link returns no values, the fields stay as they were.
            if (!v) return;
            const QString values[] = {
                toQt(sensorTypeName(v->type)), toQt(sensorModeName(v->mode)),
                QString::number(v->raw),       QString::number(v->normalized),
                QString::number(v->scaled),    QString::number(v->calibratedValue)};
            for (int i = 0; i < 6; ++i) fields[static_cast<std::size_t>(i)]->setText(values[i]);
        });
        row->addWidget(box);
    }
    return w;
}

QWidget* NxtCommandWindows::perSensorWindow(const QString& name, int number, bool withMessage) {
    QWidget* w = frame(name, number);
    auto* layout = new QVBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    // Only lswrite gets the message edit, and only that branch reads it.
    QLineEdit* message = nullptr;
    if (withMessage) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Message:"), w));
        message = new QLineEdit(w);
        row->addWidget(message);
        layout->addLayout(row);
    }
    auto* buttons = new QHBoxLayout;
    // Four buttons, one per sensor port 0 to 3. The window's name decides which low-speed command
    // each sends.
    for (int port = 0; port < 4; ++port) {
        auto* go = new QPushButton(QStringLiteral("Sensor %1: Los!").arg(port + 1), w);
        buttons->addWidget(go);
        QObject::connect(go, &QPushButton::clicked, w, [this, name, port, message] {
            if (name == QLatin1String("lsgetstatus"))
                link_.lsGetStatus(port);
            else if (name == QLatin1String("lsread"))
                link_.lsRead(port);
            else
                link_.lsWrite(port, fromQt(message->text()));
        });
    }
    layout->addLayout(buttons);
    return w;
}

QWidget* NxtCommandWindows::messageWriteWindow() {
    QWidget* w = frame(QStringLiteral("nxtmessagewrite"), kNxtToneWindowNumber + 8);
    auto* layout = new QVBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Message:"), w));
    auto* message = new QLineEdit(w);
    row->addWidget(message);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Inbox number:"), w));
    auto* inboxes = new QHBoxLayout;
    // Ten buttons for inboxes 0 to 9; each sends the edit's current text to its inbox.
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::number(i), w);
        b->setMaximumWidth(30);
        inboxes->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, w,
                         [this, i, message] { link_.messageWrite(i, fromQt(message->text())); });
    }
    layout->addLayout(inboxes);
    return w;
}

QWidget* NxtCommandWindows::messageReadWindow() {
    QWidget* w = frame(QStringLiteral("nxtmessageread"), kNxtToneWindowNumber + 9);
    auto* layout = new QVBoxLayout(w->findChild<QWidget*>(QStringLiteral("inhalt")));
    layout->addWidget(new QLabel(QStringLiteral("Remote inbox number:"), w));
    auto* remote = new QHBoxLayout;
    // The local inbox number starts at 0. The message field is read-only.
    auto* local = new QLineEdit(QStringLiteral("0"), w);
    auto* message = valueField(w);
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::number(i), w);
        b->setMaximumWidth(30);
        remote->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, w, [this, i, local, message] {
            bool ok = false;
            const int l = local->text().trimmed().toInt(&ok);
            // Text that is not a number sends no request. Otherwise the message field is cleared
            // before the request is made.
            if (!ok) return;
            message->clear();
            link_.messageRead(i, l);
        });
    }
    layout->addLayout(remote);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Local inbox number:"), w));
    row->addWidget(local);
    layout->addLayout(row);
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(new QLabel(QStringLiteral("Message:"), w));
    messageRow->addWidget(message);
    layout->addLayout(messageRow);
    return w;
}

}  // namespace lumor
