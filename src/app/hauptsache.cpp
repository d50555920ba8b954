// The lumor executable: the desktop application, the unattended run, the syntax check, help and
// version. Only the desktop application needs a display; all but help and version work in the
// program folder chosen at start (the current directory, or the personal one).
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/hauptfenster.h"
#include "app/qttext.h"
#include "core/textdatei.h"
#include "sitzung/kommandozeile.h"
#include "sitzung/persoenlicherordner.h"
#include "sitzung/sitzung.h"

namespace {

// Unexpected failures inside an event end the operation that met them; the general error display
// tells what happened and the application goes on.
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), QStringLiteral(" +++ Fehler"),
                                  QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

// The window needs a display. Without one the platform plugin would abort the process; the
// command line says instead what runs without a display.
constexpr const char* kNoDisplay =
    "lumor: das Fenster braucht eine Anzeige, und keine ist erreichbar (DISPLAY, "
    "WAYLAND_DISPLAY).\n"
    "Ohne Anzeige l\xC3\xA4uft ein Programm unbeaufsichtigt: lumor PROGRAMM [/p] [/s:N],\n"
    "oder es wird nur \xC3\xBC"
    "bersetzt: lumor --check PROGRAMM.\n";

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// A display that is named but cannot be reached still makes the platform plugin give up; its
// fatal message is followed by ours and the usage status instead of an abort.
void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::cerr << message.toLocal8Bit().constData() << "\n";
    if (type == QtFatalMsg) {
        std::cerr << kNoDisplay;
        std::_Exit(lumor::kExitUsage);
    }
}

// Qt's notices during an unattended run: only failures are told.
void quietQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toLocal8Bit().constData() << "\n";
}

// The caption that tells where the personal program folder was made (Windows-1252, "%1" for the
// folder).
constexpr int kPersonalFolderNotice = 309;

std::string shownFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The program folder of this start: the current directory when it is one, else the personal
// program folder, made or brought up to date from the bundled one. Whatever went wrong on the way
// goes to the error output; the process then works in the program folder.
lumor::StartFolder startFolder(const char* argv0) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    lumor::StartFolder start = lumor::chooseProgramFolder(
        current, lumor::bundledProgramFolder(lumor::runningExecutable(argv0 ? argv0 : "lumor")),
        lumor::personalProgramFolderPath());
    for (const std::string& failure : start.update.failures)
        std::cerr << "lumor: " << lumor::windows1252ToUtf8(failure) << "\n";
    if (!start.problem.empty())
        std::cerr << "lumor: " << lumor::windows1252ToUtf8(start.problem)
                  << "; Programmordner: " << start.programFolder << "\n";
    if (start.personal) std::filesystem::current_path(start.programFolder, error);
    return start;
}

// The notice of a new personal folder in the language of the settings, for the error output.
void tellPersonalFolder(const std::string& programFolder) {
    lumor::Settings settings;
    lumor::loadSettingsFile(lumor::settingsFolder(programFolder), settings);
    const lumor::LanguageLists lists = lumor::LanguageLists::load(programFolder, settings.language);
    std::string text = lumor::windows1252ToUtf8(lists.caption(kPersonalFolderNotice));
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, shownFolder(programFolder));
    std::cerr << text << "\n";
}

// Start-up: the settings, the language, the model (falling back to "modelle/modell1.txt") and the
// program (falling back to "programme/prog1.txt"), then the main window.
int runInteractive(int argc, char** argv, const lumor::StartFolder& start) {
    const std::string& programFolder = start.programFolder;
    qInstallMessageHandler(onQtMessage);
    Application application(argc, argv);
    qInstallMessageHandler(nullptr);
    // The installed menu entry and icon carry this name (see paket/); the desktop matches the
    // windows to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.lumor.Lumor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("de.lumor.Lumor")));
    lumor::Session session(programFolder, lumor::Random::fromEnvironment());
    lumor::loadSettingsFile(lumor::settingsFolder(programFolder), session.settings);
    session.loadLanguage();
    if (!session.loadStartModel())
        QMessageBox::critical(nullptr, QStringLiteral(" +++ Fehler"),
                              lumor::toQt("+++ Die Modelldatei l\xE4sst sich nicht anlegen: ") +
                                  QString::fromStdString(programFolder) +
                                  QStringLiteral("modelle/modell1.txt"));
    // Without a readable program the editor starts empty under the program's name.
    if (!session.loadStartProgram()) session.setProgramFile(session.settings.currentProgram);
    lumor::MainWindow window(session);
    window.show();
    // Once the main window shows: where the new personal folder is, or why there is none.
    QTimer::singleShot(0, &window, [&window, &session, &start] {
        if (start.update.created) {
            QString text = lumor::toQt(session.lists.caption(kPersonalFolderNotice));
            text.replace(QStringLiteral("%1"),
                         QString::fromLocal8Bit(shownFolder(start.programFolder)));
            QMessageBox::information(&window, QStringLiteral("Lumor"), text);
        } else if (!start.problem.empty()) {
            QMessageBox::warning(&window, QStringLiteral(" +++ Fehler"),
                                 lumor::toQt(start.problem) + QStringLiteral(": ") +
                                     QString::fromLocal8Bit(start.programFolder));
        }
    });
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    using lumor::CommandLine;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine line = lumor::parseCommandLine(arguments);
    // The modes that work in a program folder choose it first.
    const auto programFolderFor = [&](CommandLine& command) {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        const lumor::StartFolder start = startFolder(argv[0]);
        if (start.personal) {
            command.programFile = lumor::programArgument(command.programFile, current);
            if (start.update.created) tellPersonalFolder(start.programFolder);
        }
        return start.programFolder;
    };
    try {
        switch (line.mode) {
            case CommandLine::Mode::Help:
                lumor::printHelp(std::cout);
                return 0;
            case CommandLine::Mode::Version:
                lumor::printVersion(std::cout);
                return 0;
            case CommandLine::Mode::Check: {
                const std::string programFolder = programFolderFor(line);
                return lumor::checkProgram(line, programFolder, std::cout, std::cerr);
            }
            case CommandLine::Mode::Unattended: {
                const std::string programFolder = programFolderFor(line);
                // No window opens; the Turtle's texts still need fonts, which the offscreen
                // platform gives without a display. Qt's own notices stay out of the run's
                // messages.
                qputenv("QT_QPA_PLATFORM", "offscreen");
                qInstallMessageHandler(quietQtMessage);
                const QGuiApplication fonts(argc, argv);
                return lumor::runUnattended(line, programFolder, std::cerr);
            }
            case CommandLine::Mode::Invalid:
                lumor::printUsageError(line, std::cerr);
                return lumor::kExitUsage;
            case CommandLine::Mode::Interactive:
                if (!displayAvailable()) {
                    std::cerr << kNoDisplay;
                    return lumor::kExitUsage;
                }
                return runInteractive(argc, argv, startFolder(argv[0]));
        }
    } catch (const std::exception& e) {
        std::cerr << "+++ Fehler: " << e.what() << "\n";
        return lumor::kExitUnexpected;
    }
    return 0;
}
