// The lumor executable: the desktop application, the unattended run, the syntax check, help and
// version. Only the desktop application needs a display.
#include <QApplication>
#include <QMessageBox>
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

// Start-up: the settings, the language, the model (falling back to "modelle/modell1.txt") and the
// program (falling back to "programme/prog1.txt"), then the main window.
int runInteractive(int argc, char** argv, const std::string& programFolder) {
    Application application(argc, argv);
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
            case CommandLine::Mode::Unattended:
                return lumor::runUnattended(line, programFolder, std::cerr);
            case CommandLine::Mode::Invalid:
                std::cerr << "lumor: " << line.problem << "\n";
                lumor::printHelp(std::cerr);
                return 2;
            case CommandLine::Mode::Interactive:
                return runInteractive(argc, argv, programFolder);
        }
    } catch (const std::exception& e) {
        std::cerr << "+++ Fehler: " << e.what() << "\n";
        return 3;
    }
    return 0;
}
