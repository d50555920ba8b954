// A copy of the bundled program folder in a temporary folder, with the settings kept beside it,
// so a test can start, save and run as the application does without touching the real folders.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumor::test {

class ProgramFolderCopy {
  public:
    explicit ProgramFolderCopy(const std::string& purpose)
        : root_(std::filesystem::temp_directory_path() /
                ("lumor-" + purpose + "-" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(LUMOR_PROGRAM_FOLDER, root_ / "pf", fs::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    ~ProgramFolderCopy() { std::filesystem::remove_all(root_); }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The program folder, ending with "/".
    std::string folder() const { return (root_ / "pf").string() + "/"; }

  private:
    std::filesystem::path root_;
};

}  // namespace lumor::test
