/*
 * Maps between the program's Text and file paths on Linux: the program's directory from
 * /proc/self/exe, and names converted to UTF-8 one at a time.
 */
#include "files/run_directory.h"

#include "text/codepage.h"

namespace shareseek {

FilePath programDirectory() {
    std::error_code error;
    const FilePath executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current directory is used; when that fails as well,
    // current_path with an error code returns an empty path.
    return error ? std::filesystem::current_path(error) : executable.parent_path();
}

FilePath fileNameOf(const Text& name) {
    return FilePath(textToUtf8(name));
}

FilePath fileInRunDirectory(const FilePath& runDirectory, const Text& name) {
    return runDirectory / fileNameOf(name);
}

Text pathForMessage(const FilePath& path) {
    return utf8ToText(path.native());
}

} // namespace shareseek
