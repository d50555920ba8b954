// The NXT window (" LEGO Mindstorms NXT"): the robot's link fields (port, probe time, lamp,
// reply, battery), the paint area with the random paper, the delay slider, the run buttons and
// the menus "Programm", "Roboter", "NXT Direct Commands", "Zendrabox" and "Extras". It owns the
// link, the robot model, its executor (nxt/nxtbefehle.h) and the random field; its runs go
// through the one run loop with that executor, hosted like every model window's.
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/menuebeschriftung.h"
#include "app/modellfenster.h"
#include "nxt/nbchochladen.h"
#include "nxt/nxt.h"
#include "nxt/nxtbefehle.h"
#include "nxt/nxtdirect.h"
#include "nxt/zufallspapier.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QSlider;

namespace lumor {

class NxtCommandWindows;
class ProtocolWindow;
class Session;

// The questions the window asks. Tests replace them; the defaults show the real dialogs.
struct NxtDialogs {
    // The text-input window " Eingabe " with a label and the recent names; nothing when cancelled.
    std::function<std::optional<QString>(const QString& label, const QStringList& recent)> askName;
    // "COM-Port eingeben" / "Gib COM-Port:" with "com10" preset.
    std::function<std::optional<QString>()> askPortName;
    std::function<void(const QString& title, const QString& text)> showInfo;
    // Makes the printer ready for one page: the default printer, else a PDF file the user names.
    std::function<bool(QPrinter& printer)> preparePrinter;
    // A field file in "zufallspapier" to write (save) or read; nothing when cancelled.
    std::function<std::optional<QString>(bool save)> chooseFieldFile;
    // The random paper settings window; false when cancelled.
    std::function<bool()> paperSettings;
};

class NxtWindow : public ModelWindow {
    Q_OBJECT
  public:
    NxtWindow(Session& session, ProtocolWindow& protocol, QWidget* parent = nullptr);
    ~NxtWindow() override;

    NxtDialogs dialogs;

    NxtLink& link() { return link_; }
    NxtModel& model() { return model_; }
    RandomField& field() { return field_; }
    NxtCommandWindows& commandWindows() { return *commandWindows_; }

    // Shows the window; the first time it also opens the port and probes for the brick.
    void showWindow();
    // "Start": nothing while a run goes on or when no program is entered. A run before the
    // port was ever opened opens it first.
    void run() override;
    // (Re)opens the port of the settings' port name and probes; the lamp follows.
    void connectPort();
    void choosePort(const QString& name);

    // The fields as the window shows them.
    QString replyText() const;
    QString batteryText() const;
    QString portTimeText() const;
    bool lampConnected() const;

    // Menu actions.
    void showBattery();
    void startProgramByName();  // "startprogram"
    void playOtherSound();      // "playsoundfile" > "andere"
    void uploadMotionPrograms();
    void newRandomField();
    void loadRandomField();
    void showRandomField();
    void printRandomField();
    void printCalibration(bool squares);
    void calibrate(bool white);
    void showSensors();  // "schaue" in the menu
    void showMotorSettings();

    // A wait that keeps the window responsive (events at least every 51 ms).
    void waitResponsive(int ms);
    void applyCaptions();
    QImage paintAreaImage() const { return picture_; }

    // The page of the printer for the random paper: the default printer, else a PDF printer at
    // 600 dpi on A4.
    static std::unique_ptr<QPrinter> paperPrinter();

    // RunWindow
    void askContinue(const std::string& text) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    void installDefaultDialogs();
    void refreshLinkFields();
    void refreshPortChecks();
    void setNoStopCheck(bool on);
    void clearPaintArea();
    void syncModel();
    void movementFromMenu(Movement movement);
    std::optional<std::string> askRecentName(std::vector<std::string>& recent);
    std::vector<FieldColour> calibrationPalette(int least);
    QString mailboxReport(bool ok);

    NxtLink link_;
    NxtModel model_;
    NxtCommands commands_;
    RandomField field_;
    NbcUpload upload_;
    bool connectedOnce_ = false;
    std::unique_ptr<NxtCommandWindows> commandWindows_;

    QMenuBar* menuBar_ = nullptr;
    MenuCaptions captions_;
    QAction* noStopAction_ = nullptr;
    std::vector<QAction*> portActions_;
    QMenu* portMenu_ = nullptr;
    QWidget* paintArea_ = nullptr;
    QImage picture_;
    QLabel* delayLabel_ = nullptr;
    QSlider* delay_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QLineEdit* portName_ = nullptr;
    QLineEdit* portTime_ = nullptr;
    QFrame* lamp_ = nullptr;
    QLabel* replyLabel_ = nullptr;
    QLineEdit* reply_ = nullptr;
    QLabel* batteryLabel_ = nullptr;
    QLineEdit* battery_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* protocolButton_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace lumor
