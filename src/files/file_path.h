#pragma once

#include <filesystem>

namespace shareseek {

// A file's path as the platform's own bytes (UTF-8 on Linux), never converted: only the
// names the program makes from its texts are, each on its own (see fileNameOf).
using FilePath = std::filesystem::path;

} // namespace shareseek
