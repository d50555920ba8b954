// A scratch folder for the fuzz targets' files, made once per process.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lumor::fuzz {

// A folder made once per process and removed with everything in it at the end.
class ScratchFolderOnce {
  public:
    explicit ScratchFolderOnce(const char* pattern) {
        std::string name = (std::filesystem::temp_directory_path() / pattern).string();
        if (::mkdtemp(name.data()) != nullptr) path = name;
    }
    ~ScratchFolderOnce() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolderOnce(const ScratchFolderOnce&) = delete;
    ScratchFolderOnce& operator=(const ScratchFolderOnce&) = delete;
    std::string path;
};

}  // namespace lumor::fuzz
