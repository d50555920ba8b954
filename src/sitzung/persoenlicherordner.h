// Which program folder Lumor starts in, and the learner's own copy of the bundled one.
//
// Started in a program folder (one with "modelle/" and "listen/"), Lumor works there, as it always
// has. Started anywhere else (from the desktop menu, from a home folder), it works in the learner's
// personal program folder, "~/Lumor": made on the first start as a copy of the program folder that
// comes with the installation, and brought up to date on every later start. Nothing the learner
// changed is ever overwritten: a bundled file is copied only where there is none yet, and replaced
// by a newer bundled version only while it still holds what was copied. A record of what was
// copied, ".lumor-vorlage" in the personal folder, tells the two apart; a file the learner deleted
// stays deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumor {

// Where the bundled program folder lies: below the installation's prefix (the executable in
// "bin/"), or beside the executable, which is how a build folder offers it.
inline constexpr std::string_view kBundledBelowPrefix = "share/lumor/programmordner";
inline constexpr std::string_view kBundledBesideExecutable = "programmordner";
// The personal program folder's name in the home folder.
inline constexpr std::string_view kPersonalFolderName = "Lumor";
// The record of the copied files in the personal folder: one line per file, the content's
// check value in hexadecimal, a blank and the path relative to the folder.
inline constexpr std::string_view kCopyRecordName = ".lumor-vorlage";

// True for a folder that has the folders "modelle" and "listen".
bool isProgramFolder(const std::filesystem::path& folder);

// The running executable (from /proc, else the name it was started under, made absolute).
std::filesystem::path runningExecutable(std::string_view argv0);

// The bundled program folder that belongs to the executable, when there is one.
std::optional<std::filesystem::path> bundledProgramFolder(const std::filesystem::path& executable);

// "Lumor" in the home folder ($HOME, else the user's entry in the password database); nothing
// when there is no home folder.
std::optional<std::filesystem::path> personalProgramFolderPath();

// What bringing the personal folder up to date did; names are relative to the folder.
struct FolderUpdate {
    bool created = false;               // the folder was not there before
    std::vector<std::string> added;     // bundled files copied in
    std::vector<std::string> updated;   // unchanged copies replaced by a newer bundled version
    std::vector<std::string> kept;      // copies the learner changed, left as they are
    std::vector<std::string> failures;  // what could not be copied, with the reason
};

// Makes the personal folder when it is missing and copies into it what the bundled folder has
// and it lacks, under the rules above. Never removes or overwrites a file the learner changed.
FolderUpdate updatePersonalFolder(const std::filesystem::path& bundled,
                                  const std::filesystem::path& personal);

// The program folder for this start.
struct StartFolder {
    std::string programFolder;  // ends with "/"
    bool personal = false;      // the personal folder is used
    FolderUpdate update;        // what was done to it
    std::string problem;        // why the current directory is used although it is none
};

// The current directory when it is a program folder; otherwise the personal folder, brought up
// to date from the bundled one. Without a personal folder (no home, it cannot be made, nothing
// bundled and no copy yet), the current directory after all, with the reason in problem.
StartFolder chooseProgramFolder(const std::filesystem::path& currentDirectory,
                                const std::optional<std::filesystem::path>& bundled,
                                const std::optional<std::filesystem::path>& personal);

// A program named on the command line while the personal folder is used: a relative name that
// names a file in the current directory means that file (as a shell user expects); any other name
// stays relative to the program folder.
std::string programArgument(const std::string& programFile,
                            const std::filesystem::path& currentDirectory);

}  // namespace lumor
