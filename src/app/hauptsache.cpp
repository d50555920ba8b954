// The lumor executable: the unattended run, the syntax check, help and version.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sitzung/kommandozeile.h"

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
                std::cerr << "lumor: ohne Programmdatei gibt es noch nichts zu tun; "
                             "siehe lumor --help\n";
                return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "+++ Fehler: " << e.what() << "\n";
        return 3;
    }
    return 0;
}
