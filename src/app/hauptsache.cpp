// The lumor executable: the desktop application, the unattended run, the syntax check, help and
// version. Only the desktop application needs a display.
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/hauptfenster.h"
#include "app/qttext.h"
#include "sitzung/kommandozeile.h"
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

// Start-up: the settings, the language, the model (falling back to "modelle/modell1.txt") and the
// program (falling back to "programme/prog1.txt"), then the main window.
int runInteractive(int argc, char** argv, const std::string& programFolder) {
    qInstallMessageHandler(onQtMessage);
    Application application(argc, argv);
    qInstallMessageHandler(nullptr);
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
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    using lumor::CommandLine;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLine line = lumor::parseCommandLine(arguments);
    std::error_code error;
    std::string programFolder = std::filesystem::current_path(error).string();
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    try {
        switch (line.mode) {
            case CommandLine::Mode::Help:
                lumor::printHelp(std::cout);
                return 0;
            case CommandLine::Mode::Version:
                lumor::printVersion(std::cout);
                return 0;
            case CommandLine::Mode::Check:
                return lumor::checkProgram(line, programFolder, std::cout, std::cerr);
            case CommandLine::Mode::Unattended: {
                // The serial link of the NXT robot needs Qt's core application, no display.
                QCoreApplication app(argc, argv);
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
                return runInteractive(argc, argv, programFolder);
        }
    } catch (const std::exception& e) {
        std::cerr << "+++ Fehler: " << e.what() << "\n";
        return lumor::kExitUnexpected;
    }
    return 0;
}
