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
    std::string programFile;                 // a full name, or relative to the program folder
    bool protocol = false;                   // "/p"
    std::optional<std::int64_t> cycleLimit;  // "/s:N", N a whole number from 1 on
    std::string problem;                     // for Mode::Invalid (Windows-1252)
};

// The exit status of the command line's modes.
inline constexpr int kExitOk = 0;
// Nothing was run or checked, or what the run should leave is missing: the program or the model
// cannot be read, the model cannot run unattended, translation stopped, the protocol or a data
// file could not be written.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;  // the command line is wrong, or no display for the window
inline constexpr int kExitUnexpected = 3;  // an unexpected failure
// The run went through, but the program had translation errors (listed on the error output).
inline constexpr int kExitTranslationErrors = 4;
// A run stopped by SIGINT or SIGTERM ends with 128 + the signal's number, as shells count.

// The arguments: "--help", "--version", "--check PROGRAM"; "/p" and "/s:N" (in either case);
// every other argument is the program file, a full name or relative to the program folder.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The whole unattended run in the program folder: start-up, "Start", the protocol written to
// the program file + ".prot" while the run goes on (it replaces the old protocol when the run
// ends). SIGINT and SIGTERM stop the run before its next cycle; the protocol then ends with the
// end line as after "Stopp". Writes only messages to err: failures, translation errors, data
// files that could not be written. Returns one of the exit statuses above.
int runUnattended(const CommandLine& line, const std::string& programFolder, std::ostream& err);

// Translates the program as the syntax check does, in the model that its "::" line names, and
// writes every error message, one per line (UTF-8), to out; an error in an included or
// subroutine file names that file and counts its lines. Returns 1 when there is any error or
// the program or its model cannot be read, else 0.
int checkProgram(const CommandLine& line, const std::string& programFolder, std::ostream& out,
                 std::ostream& err);

void printHelp(std::ostream& out);
void printVersion(std::ostream& out);
// "lumor: " and the problem, then the help; for Mode::Invalid.
void printUsageError(const CommandLine& line, std::ostream& err);

}  // namespace lumor
