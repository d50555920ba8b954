#include "sitzung/kommandozeile.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Nobody watches an unattended run: no window, no pause, the protocol kept for the file.
class UnattendedHost : public MachineHost {
  public:
    void pumpEvents() override {}
    std::int64_t nowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepMs(int) override {}
    StepAnswer askSingleStep() override { return StepAnswer::Yes; }
    void startProtocol(bool show) override {
        lines.clear();
        visible = show;
    }
    bool protocolVisible() override { return visible; }
    void protocolLine(const std::string& line) override { lines.push_back(line); }

    bool visible = false;
    std::vector<std::string> lines;
};

std::string utf8(std::string_view text) {
    return windows1252ToUtf8(text);
}

// The start-up sequence up to the translated program; nothing when the program cannot be read.
std::unique_ptr<Session> startSession(const CommandLine& line, const std::string& programFolder,
                                      std::ostream& err) {
    auto session = std::make_unique<Session>(programFolder, Random::fromEnvironment());
    loadSettingsFile(settingsFolder(programFolder), session->settings);
    session->loadLanguage();
    if (!session->loadStartModel()) {
        err << utf8("+++ Die Modelldatei l\xE4sst sich nicht anlegen: ") << programFolder
            << "modelle/modell1.txt\n";
        return nullptr;
    }
    for (const std::string& message : session->modelMessages()) err << utf8(message) << "\n";
    if (!session->loadProgram(line.programFile)) {
        err << utf8("+++ Datei l\xE4sst sich nicht lesen: ") << line.programFile << "\n";
        return nullptr;
    }
    session->settings.currentProgram = session->programFile();
    return session;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") return {CommandLine::Mode::Help, {}, false, {}, {}};
        if (a == "--version") return {CommandLine::Mode::Version, {}, false, {}, {}};
        if (a == "--check") {
            if (i + 1 >= arguments.size())
                return {CommandLine::Mode::Invalid,
                        {},
                        false,
                        {},
                        "--check braucht eine Programmdatei"};
            line.mode = CommandLine::Mode::Check;
            line.programFile = arguments[++i];
        } else if (startsWith(a, "--")) {
            return {CommandLine::Mode::Invalid, {}, false, {}, "unbekannte Option " + a};
        } else if (lowerAscii(a) == "/p") {
            line.protocol = true;
        } else if (a.size() >= 2 && a[0] == '/' && (a[1] == 's' || a[1] == 'S')) {
            const std::size_t colon = a.find(':');
            if (colon != std::string::npos)
                if (const auto limit = wholeNumber(std::string_view(a).substr(colon + 1)))
                    line.cycleLimit = *limit;
        } else if (!startsWith(a, "/")) {
            if (line.mode != CommandLine::Mode::Check) line.mode = CommandLine::Mode::Unattended;
            if (line.programFile.empty()) line.programFile = a;
        }
    }
    return line;
}

int runUnattended(const CommandLine& line, const std::string& programFolder, std::ostream& err) {
    const std::unique_ptr<Session> session = startSession(line, programFolder, err);
    if (!session) return 1;
    const bool protocolSetting = session->settings.protocol;
    session->settings.protocol = line.protocol;
    session->control.cycleLimit = line.cycleLimit;
    session->control.pauses = false;
    UnattendedHost host;
    if (!session->start(host)) {
        err << "+++ Das Modell '" << utf8(session->params.name)
            << "' kann nicht unbeaufsichtigt laufen\n";
    }
    for (const std::string& message : session->modelMessages()) err << utf8(message) << "\n";
    for (const std::string& message : session->enterMessages()) err << utf8(message) << "\n";

    std::string protocol;
    for (const std::string& l : host.lines) protocol.append(l).append("\n");
    const std::string protocolFile = programFolder + session->programFile() + ".prot";
    if (!writeFileAtomically(protocolFile, protocol))
        err << utf8("+++ Datei l\xE4sst sich nicht schreiben: ") << protocolFile << "\n";

    session->settings.protocol = protocolSetting;
    releaseMatrixSet(session->matrices);
    if (!saveSettingsFile(settingsFolder(programFolder), session->settings, programFolder))
        err << utf8(std::string(kSettingsNotWritable)) << "\n";
    return 0;
}

int checkProgram(const CommandLine& line, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    const std::unique_ptr<Session> session = startSession(line, programFolder, err);
    if (!session) return 1;
    const Translator& t = session->translator();
    for (const ErrorReport& e : t.errors()) out << utf8(e.message) << "\n";
    if (t.abortMessage()) out << utf8(*t.abortMessage()) << "\n";
    return t.errors().empty() && !t.abortMessage() ? 0 : 1;
}

void printHelp(std::ostream& out) {
    out << "Aufruf: lumor [PROGRAMM [/p] [/s:N]]\n"
           "        lumor --check PROGRAMM\n"
           "\n"
           "Lumor simuliert einen Rechner, dessen einziger Speicher aus bin\xC3\xA4ren\n"
           "Assoziativmatrizen besteht. Der Programmordner ist das aktuelle Verzeichnis.\n"
           "\n"
           "  PROGRAMM        l\xC3\xA4sst das Programm unbeaufsichtigt laufen und schreibt das\n"
           "                  Protokoll nach PROGRAMM.prot\n"
           "  /p              schreibt die Ausgaben ins Protokoll\n"
           "  /s:N            h\xC3\xA4lt jeden Lauf nach N Zyklen an\n"
           "  --check PROGRAMM  \xC3\xBC"
           "bersetzt nur und gibt jede Fehlermeldung aus\n"
           "                  (Ende mit Status 1, wenn es Fehler gibt)\n"
           "  --help          diese Hilfe\n"
           "  --version       die Version\n"
           "\n"
           "LUMOR_SEED=N     wiederholt einen Lauf mit denselben Zufallscodes\n";
}

void printVersion(std::ostream& out) {
    out << "Lumor 5.15\n";
}

}  // namespace lumor
