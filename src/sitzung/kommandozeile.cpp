#include "sitzung/kommandozeile.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <thread>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"
#include "nxt/nxtbefehle.h"
#include "sitzung/sitzung.h"
#include "sound/stummgeraet.h"
#include "worlds/homunkulus.h"
#include "worlds/robot.h"
#include "worlds/turtle.h"

namespace lumor {

namespace {

// Nobody watches an unattended run: no window, no pause. The protocol goes to its file as the
// run goes, so an endless run needs no more memory than a short one.
class UnattendedHost : public MachineHost {
  public:
    UnattendedHost(AtomicFileWriter& protocol, std::ostream& err)
        : protocol_(protocol), err_(err) {}
    // Nothing to pump: no window ever queues events here.
    void pumpEvents() override {}
    std::int64_t nowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Waits and pauses take no time, so an unattended run goes at full speed.
    void sleepMs(int) override {}
    // Every single-step question is answered Yes, so the run never stops to wait for someone.
    StepAnswer askSingleStep() override { return StepAnswer::Yes; }
    // The flag is only remembered for protocolVisible; protocolLine writes every line to the file
    // whatever it says.
    void startProtocol(bool show) override { visible_ = show; }
    bool protocolVisible() override { return visible_; }
    // Each line goes to the writer with its own newline; the file only replaces the old protocol
    // when runUnattended commits it.
    void protocolLine(const std::string& line) override {
        protocol_.append(line);
        protocol_.append("\n");
    }
    // Any message counts as a failure: runUnattended reads this flag and then ends with
    // kExitFailure unless a signal stopped the run.
    void showMessage(const std::string& message) override {
        err_ << windows1252ToUtf8(message) << "\n";
        messages = true;
    }

    bool messages = false;

  private:
    AtomicFileWriter& protocol_;
    std::ostream& err_;
    bool visible_ = false;
};

// The world models that run without a window; their file messages go where the run's go.
class UnattendedWorlds : public HomunculusView {
  public:
    // The Homunkulus world is built on the session's codes and takes its maze and coding files
    // from the settings, as a window would start it.
    UnattendedWorlds(Session& session, MachineHost& host)
        : homunculus_(session.codes), host_(host) {
        // Pointing the world's view at this object routes the world's file messages through
        // fileMessage to the host.
        homunculus_.view = this;
        homunculus_.mazeFile = session.settings.mazeFile;
        homunculus_.codingFile = session.settings.homunculusCodingFile;
    }
    // Only the Homunkulus world lives here; any other kind gives nullptr, and the session's
    // worldFor lambda checks Turtle, Nxt and Robot before asking.
    ModelExecutor* worldFor(ModelKind kind) {
        return kind == ModelKind::Homunkulus ? &homunculus_ : nullptr;
    }
    // The file names the worlds ended with, kept for the next start.
    void keepNames(Session& session) const {
        session.settings.mazeFile = homunculus_.mazeFile;
        session.settings.homunculusCodingFile = homunculus_.codingFile;
    }
    // Goes through the host, so the message reaches the error output and sets the host's failure
    // flag.
    void fileMessage(const std::string& message) override { host_.showMessage(message); }

  private:
    HomunculusWorld homunculus_;
    MachineHost& host_;
};

// Every text of the program is Windows-1252; the streams get UTF-8.
std::string utf8(std::string_view text) {
    return windows1252ToUtf8(text);
}

// A world without a window: its file messages go to the error output.
template <class View>
class UnattendedView : public View {
  public:
    explicit UnattendedView(std::ostream& err) : err_(err) {}
    // Each message is written converted to UTF-8 and sets the flag that runUnattended counts as a
    // failure.
    void fileMessage(const std::string& message) override {
        err_ << windows1252ToUtf8(message) << "\n";
        messages = true;
    }
    bool messages = false;

  private:
    std::ostream& err_;
};

// SIGINT and SIGTERM stop the unattended run; the handlers live while the run does.
std::atomic<bool> stopSignalled{false};
// The handler records the signal's number in this sig_atomic_t and sets stopSignalled, the flag
// the session polls through control.stopSignal.
volatile std::sig_atomic_t stopSignal = 0;

// Only stores to a volatile sig_atomic_t and a lock-free atomic, the kinds of access a signal
// handler may make.
extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
    stopSignalled.store(true, std::memory_order_relaxed);
}

class StopSignals {
  public:
    // Both flags are reset before the handlers go in, so a signal from an earlier run cannot stop
    // this one.
    StopSignals() {
        stopSignalled.store(false);
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls that the signal interrupts resume instead of failing.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
    }
    // Puts back whatever handlers were there before, so a signal after the run acts as it did
    // before it.
    ~StopSignals() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Zero while no signal came, otherwise the number of the last one.
    int signal() const { return stopSignal; }

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// The start-up sequence up to the translated program in the model its "::" line names; nothing
// when the program or that model cannot be read.
std::unique_ptr<Session> startSession(const CommandLine& line, const std::string& programFolder,
                                      std::ostream& err) {
    // The order matters: settings, then language, then the start model, then the program, then the
    // model its "::" line names. Each failure writes its message to err and returns nullptr.
    auto session = std::make_unique<Session>(programFolder, Random::fromEnvironment());
    loadSettingsFile(settingsFolder(programFolder), session->settings);
    session->loadLanguage();
    if (!session->loadStartModel()) {
        err << utf8("+++ Die Modelldatei l\xE4sst sich nicht anlegen: ") << programFolder
            << "modelle/modell1.txt\n";
        return nullptr;
    }
    if (!session->loadProgram(line.programFile)) {
        const std::string path = session->pathOf(line.programFile);
        err << utf8("+++ Datei l\xE4sst sich nicht lesen: " + path + " (" + unreadableReason(path) +
                    ")")
            << "\n";
        return nullptr;
    }
    if (const auto error = session->switchToNamedModel()) {
        err << utf8(*error) << "\n";
        return nullptr;
    }
    // The model's notices are only reported; they do not stop the start.
    for (const std::string& message : session->modelMessages()) err << utf8(message) << "\n";
    return session;
}

// The translation's messages, each pointing at the file and line it belongs to.
void writeErrors(const Session& session, Translator& t, std::ostream& out) {
    // Messages go to whichever stream the caller passes: err in a run, out in a check.
    for (const ErrorReport& e : t.errors())
        out << utf8(locatedMessage(e, session.lists, session.settings.language)) << "\n";
}

// Takes the lower-cased argument, so "/S:5" matches as well as "/s:5"; a bare "/s" matches too and
// is then rejected for its missing number.
bool isCycleLimitOption(std::string_view lower) {
    return lower == "/s" || startsWith(lower, "/s:");
}

CommandLine invalid(std::string problem) {
    CommandLine line;
    line.mode = CommandLine::Mode::Invalid;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

// Goes through the arguments once. "--help" or "--version" returns at once, unless an earlier
// argument was already rejected. The mode is only chosen after the loop: Check if "--check" came,
// else Unattended if there is a program file, else Interactive, even when "/p" or "/s:N" was
// given.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool check = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const std::string lower = lowerAscii(a);
        // Only these exact spellings count; the case-insensitive comparison is kept for "/p" and
        // "/s".
        if (a == "--help" || a == "-h") {
            CommandLine help;
            help.mode = CommandLine::Mode::Help;
            return help;
        }
        if (a == "--version") {
            CommandLine version;
            version.mode = CommandLine::Mode::Version;
            return version;
        }
        if (a == "--check") {
            // The next argument is taken as the program file as it stands, even if it looks like
            // an option such as "/p".
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return invalid("--check braucht eine Programmdatei");
            check = true;
            if (!line.programFile.empty())
                return invalid("mehr als eine Programmdatei: " + line.programFile + ", " +
                               arguments[i + 1]);
            // The pre-increment consumes the file name, so the loop does not read it again as an
            // argument of its own.
            line.programFile = arguments[++i];
        } else if (lower == "/p") {
            line.protocol = true;
        } else if (isCycleLimitOption(lower)) {
            // Parses from the fourth character of the original argument: "/s:12" gives 12. "/s:"
            // is too short and gives nothing, and "/s:0" fails the check below, so both are
            // rejected.
            const std::optional<long long> limit =
                a.size() > 3 ? wholeNumber(std::string_view(a).substr(3)) : std::nullopt;
            if (!limit || *limit < 1)
                return invalid("ung\xFCltige Zyklengrenze '" + a +
                               "': erwartet /s:N mit einer ganzen Zahl N ab 1");
            line.cycleLimit = *limit;
        } else if (a.empty()) {
            return invalid("ein leeres Argument ist keine Programmdatei");
        } else if (a.front() == '-' && a.size() > 1) {
            return invalid("unbekannte Option '" + a + "'");
        } else {
            if (!line.programFile.empty())
                return invalid("mehr als eine Programmdatei: " + line.programFile + ", " + a);
            line.programFile = a;
        }
    }
    // Check wins over Unattended, since "--check" also sets programFile.
    if (check)
        line.mode = CommandLine::Mode::Check;
    else if (!line.programFile.empty())
        line.mode = CommandLine::Mode::Unattended;
    return line;
}

int runUnattended(const CommandLine& line, const std::string& programFolder, std::ostream& err) {
    const std::unique_ptr<Session> session = startSession(line, programFolder, err);
    if (!session) return kExitFailure;
    Translator& t = session->translator();
    // A stopped translation ends the run before its errors are listed or anything is run.
    if (t.abortMessage()) {
        err << utf8(*t.abortMessage()) << "\n";
        return kExitFailure;
    }
    writeErrors(*session, t, err);
    const bool translationErrors = !t.errors().empty();
    // Only these five model kinds have an executor below; any other is refused before any file is
    // opened.
    const ModelKind kind = modelKindOf(session->params.name);
    if (kind != ModelKind::Durovu9 && kind != ModelKind::Robot && kind != ModelKind::Turtle &&
        kind != ModelKind::Homunkulus && kind != ModelKind::Nxt) {
        err << "+++ Das Modell '" << utf8(session->params.name) << "' ("
            << utf8(session->settings.currentModel) << ") kann nicht unbeaufsichtigt laufen\n";
        return kExitFailure;
    }
    session->settings.currentProgram = session->programFile();

    // The protocol's name is the program's resolved path with ".prot" appended.
    const std::string protocolFile = session->pathOf(session->programFile()) + ".prot";
    AtomicFileWriter protocol(protocolFile);
    if (!protocol.ok()) {
        err << utf8("+++ Datei l\xE4sst sich nicht schreiben: ") << utf8(protocolFile) << "\n";
        return kExitFailure;
    }
    // The stored protocol setting is saved here and restored before the settings are written, so
    // "/p" does not carry over to later starts.
    const bool protocolSetting = session->settings.protocol;
    session->settings.protocol = line.protocol;
    session->control.cycleLimit = line.cycleLimit;
    session->control.pauses = false;
    // The session polls this flag between cycles; the handlers that set it are only installed
    // around session->start.
    session->control.stopSignal = &stopSignalled;
    UnattendedHost host(protocol, err);
    // The Robot's world with the files the settings name, as its window would start it.
    Settings& settings = session->settings;
    RobotWorld robot(session->codes);
    UnattendedView<RobotView> robotView(err);
    robot.view = &robotView;
    robot.fieldFile = settings.robotFieldFile;
    robot.pathFile = settings.robotPathFile;
    robot.codingFile = settings.robotCodingFile;
    robot.analyse = settings.analyseCoding;
    // The NXT robot on the port the settings name, with the movement amounts of the settings;
    // without a robot its words do nothing and the notice goes to the error output.
    NxtLink nxtLink;
    NxtModel nxt(nxtLink);
    NxtCommands nxtCommands(nxt, session->codes);
    // The serial port is only opened when the program's model is the NXT model; the other models
    // never touch it.
    if (kind == ModelKind::Nxt) {
        nxt.amounts = movementAmounts(settings.nxtMoves);
        // Unlike the host's sleepMs, the NXT's waits really sleep, which gives the robot time to
        // carry out its moves.
        nxt.wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        // A missing robot is reported with the link's reply text, if any; it does not set a
        // failure flag.
        nxtCommands.notConnected = [&err, &nxtLink](const std::string& message) {
            err << windows1252ToUtf8(message) << "\n";
            if (!nxtLink.replyText().empty()) err << windows1252ToUtf8(nxtLink.replyText()) << "\n";
        };
        nxtLink.setPortName(settings.serialPort);
        nxtLink.connectPort();
    }
    // The Turtle draws on its pictures without a display; nobody listens, so it speaks to no
    // sound device and hears empty recordings.
    SpeechFile speech;
    SilentSoundDevice silence;
    TurtleWorld turtle(speech, silence);
    UnattendedView<TurtleView> turtleView(err);
    turtle.view = &turtleView;
    turtle.codingFile = settings.turtleCodingFile;
    turtle.textsIntoDrawing = settings.textsIntoDrawing;
    UnattendedWorlds worlds(*session, host);
    // The lambda holds references to the locals above, so it must be cleared before they go out of
    // scope.
    session->worldFor = [&robot, &turtle, &worlds, &nxtCommands](ModelKind k) -> ModelExecutor* {
        if (k == ModelKind::Turtle) return &turtle;
        if (k == ModelKind::Nxt) return &nxtCommands;
        return k == ModelKind::Robot ? &robot : worlds.worldFor(k);
    };
    int signal = 0;
    {
        // The handlers are installed only for the run itself, and the signal is read before the
        // destructor restores the old ones.
        const StopSignals stopSignals;
        session->start(host);
        signal = stopSignals.signal();
    }
    // Both are cleared while the flag and the worlds still exist, so the session keeps no dangling
    // pointer or lambda.
    session->control.stopSignal = nullptr;
    session->worldFor = nullptr;
    if (kind == ModelKind::Robot) {
        settings.robotFieldFile = robot.fieldFile;
        settings.robotPathFile = robot.pathFile;
        settings.robotCodingFile = robot.codingFile;
    }
    if (kind == ModelKind::Turtle) settings.turtleCodingFile = turtle.codingFile;
    if (kind == ModelKind::Homunkulus) worlds.keepNames(*session);
    // A file message from any world, or any message shown by the host, marks the run as failed.
    bool failed = host.messages || robotView.messages || turtleView.messages;
    if (!protocol.commit()) {
        err << utf8("+++ Datei l\xE4sst sich nicht schreiben: ") << utf8(protocolFile) << "\n";
        failed = true;
    }

    session->settings.protocol = protocolSetting;
    releaseMatrixSet(session->matrices);
    if (!saveSettingsFile(settingsFolder(programFolder), session->settings, programFolder))
        err << utf8(std::string(kSettingsNotWritable)) << "\n";
    // A signal decides the status first, for example SIGINT (2) gives 130; then failure; then
    // translation errors. The protocol was committed in every case.
    if (signal != 0) return 128 + signal;
    if (failed) return kExitFailure;
    return translationErrors ? kExitTranslationErrors : kExitOk;
}

int checkProgram(const CommandLine& line, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    // Unlike runUnattended, a stopped translation is not an early exit here: the errors are listed
    // first and the abort message after them, all on out.
    const std::unique_ptr<Session> session = startSession(line, programFolder, err);
    if (!session) return 1;
    Translator& t = session->translator();
    writeErrors(*session, t, out);
    if (t.abortMessage()) out << utf8(*t.abortMessage()) << "\n";
    // Any listed error or a stop gives 1, so a failing start and a faulty program end with the
    // same status.
    return t.errors().empty() && !t.abortMessage() ? 0 : 1;
}

void printHelp(std::ostream& out) {
    // The literals are split after "\xF6", "\xFC" and "\xDC" because the letters that follow, 'f'
    // and 'b', are hex digits and would otherwise become part of the escape.
    out << utf8(
        "Aufruf: lumor [PROGRAMM [/p] [/s:N]]\n"
        "        lumor --check PROGRAMM\n"
        "\n"
        "Lumor simuliert einen Rechner, dessen einziger Speicher aus bin\xE4ren\n"
        "Assoziativmatrizen besteht. Der Programmordner ist das aktuelle Verzeichnis.\n"
        "Ohne Argumente \xF6"
        "ffnet sich das Fenster; das braucht eine Anzeige.\n"
        "\n"
        "  PROGRAMM        l\xE4sst das Programm unbeaufsichtigt laufen und schreibt das\n"
        "                  Protokoll nach PROGRAMM.prot (voller Pfad oder relativ zum\n"
        "                  Programmordner)\n"
        "  /p              schreibt die Ausgaben ins Protokoll\n"
        "  /s:N            h\xE4lt jeden Lauf nach N Zyklen an (N ab 1)\n"
        "  --check PROGRAMM  \xFC"
        "bersetzt nur und gibt jede Fehlermeldung aus\n"
        "                  (Ende mit Status 1, wenn es Fehler gibt)\n"
        "  --help          diese Hilfe\n"
        "  --version       die Version\n"
        "\n"
        "Status eines unbeaufsichtigten Laufs: 0 gelaufen; 1 Programm, Modell oder\n"
        "Protokoll nicht lesbar oder schreibbar, \xDC"
        "bersetzung abgebrochen; 2 falscher\n"
        "Aufruf; 4 gelaufen, aber mit \xDC"
        "bersetzungsfehlern; 128+N durch Signal N\n"
        "(SIGINT, SIGTERM) angehalten, das Protokoll ist geschrieben.\n"
        "\n"
        "LUMOR_SEED=N     wiederholt einen Lauf mit denselben Zufallscodes\n");
}

// The problem text is Windows-1252, like every message here, and is converted before the help
// follows on the same stream.
void printUsageError(const CommandLine& line, std::ostream& err) {
    err << "lumor: " << utf8(line.problem) << "\n";
    printHelp(err);
}

void printVersion(std::ostream& out) {
    out << "Lumor 5.15\n";
}

}  // namespace lumor
