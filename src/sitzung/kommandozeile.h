// The command line: "lumor PROGRAM [/p] [/s:N]" runs a program unattended and leaves its
// protocol beside it; "lumor --check PROGRAM" only translates and lists the errors.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumor {

struct CommandLine {
    enum class Mode { Interactive, Unattended, Check, Help, Version, Invalid };
    Mode mode = Mode::Interactive;
    std::string programFile;                 // relative to the program folder
    bool protocol = false;                   // "/p"
    std::optional<std::int64_t> cycleLimit;  // "/s:N", taken only when N is a valid number
    std::string problem;                     // for Mode::Invalid
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The whole unattended run in the program folder: start-up, "Start", the protocol written to
// program folder + program file + ".prot". Writes only real failures to err. Returns the exit
// status: 0, or 1 when the program cannot be read or the model cannot be made.
int runUnattended(const CommandLine& line, const std::string& programFolder, std::ostream& err);

// Translates the program as the syntax check does and writes every error message, one per line
// (UTF-8), to out. Returns 1 when there is any error or the program cannot be read, else 0.
int checkProgram(const CommandLine& line, const std::string& programFolder, std::ostream& out,
                 std::ostream& err);

void printHelp(std::ostream& out);
void printVersion(std::ostream& out);

}  // namespace lumor
