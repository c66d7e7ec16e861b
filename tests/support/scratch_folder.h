#pragma once

#include "files/file_path.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace shareseek::testing {

// A folder of the test's own under the system's temporary folder, empty at the start and gone
// at the end, whichever way the test ends.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               std::string(name).append("-").append(std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    FilePath path;
};

} // namespace shareseek::testing
