/*
 * Works out where a run keeps the user's files on Linux, from a variable reader passed in so that
 * tests can supply their own environment. A portable run keeps everything in the program's folder.
 * An installed run takes the XDG data, configuration, cache and documents folders, each falling
 * back to a folder under HOME. The documents folder is looked up in order: the variable, then the
 * user-dirs.dirs file, then home.
 */
#include "files/user_files.h"

#include "files/whole_file.h"

#include <cstdlib>

namespace shareseek {
namespace {

FilePath homeFolder(const std::function<std::string(const char*)>& environment) {
    // An unset or empty HOME gives "/", so the paths built from it stay absolute.
    const std::string home = environment("HOME");
    return home.empty() ? FilePath("/") : FilePath(home);
}

// An XDG base folder: the variable when it names an absolute path, else home/`fallback`.
FilePath baseFolder(const std::function<std::string(const char*)>& environment,
                    const char* variable, const char* fallback) {
    // A relative value is ignored, as if the variable were unset.
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/')
        return FilePath(value);
    return homeFolder(environment) / fallback;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" as user-dirs.dirs writes it; nothing when it is not there.
std::optional<FilePath>
documentsFromUserDirs(const std::function<std::string(const char*)>& environment) {
    const auto file =
        readWholeFile(baseFolder(environment, "XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    if (!file)
        return std::nullopt;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // Only the first occurrence is looked at, and it must start the file or a line. If that first
    // hit sits mid-line, the result is nothing, even when a later line holds the key.
    const std::size_t at = file->find(key);
    if (at == std::string::npos || (at > 0 && (*file)[at - 1] != '\n'))
        return std::nullopt;
    const std::size_t begin = at + key.size();
    const std::size_t end = file->find('"', begin);
    if (end == std::string::npos)
        return std::nullopt;
    std::string value = file->substr(begin, end - begin);
    // "$HOME/Documents" with HOME=/home/u becomes "/home/u/Documents"; 5 is the length of "$HOME".
    if (value.starts_with("$HOME"))
        value = homeFolder(environment).native() + value.substr(5);
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    return FilePath(value);
}

} // namespace

FilePath documentsFolder(const std::function<std::string(const char*)>& environment) {
    // The variable, when absolute, wins over the user-dirs.dirs file.
    const std::string set = environment("XDG_DOCUMENTS_DIR");
    if (!set.empty() && set.front() == '/')
        return FilePath(set);
    return documentsFromUserDirs(environment).value_or(homeFolder(environment));
}

UserFiles userFilesFor(const FilePath& programFolder, bool portable,
                       const std::function<std::string(const char*)>& environment) {
    if (portable)
        return UserFiles(programFolder);
    // The third argument keeps the old portable host list beside the program, so it can be read
    // until the user has their own.
    UserFiles files(baseFolder(environment, "XDG_DATA_HOME", ".local/share") / "shareseek" /
                        "_url_.txt",
                    documentsFolder(environment) / "shareseek", programFolder / "_url_.txt");
    files.settingsFile =
        baseFolder(environment, "XDG_CONFIG_HOME", ".config") / "shareseek" / "shareseek.ini";
    files.cacheFolder = baseFolder(environment, "XDG_CACHE_HOME", ".cache") / "shareseek";
    return files;
}

bool underPackagePrefix(const FilePath& folder) {
    const FilePath normal = folder.lexically_normal();
    auto part = normal.begin();
    // A relative path, or "/" alone, is never under a prefix. For example, /usr/local/bin
    // normalises to "/", "usr", "local", "bin" and counts, while /home/u/app does not.
    if (part == normal.end() || *part != "/" || ++part == normal.end())
        return false;
    return *part == "usr" || *part == "opt"; // /usr/local lies under /usr
}

std::string processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
}

UserFiles userFilesOfThisRun(const FilePath& programFolder) {
    // The function is wrapped into the std::function parameter at the call below.
    const auto environment = processEnvironment;
    // Root may write /usr/bin, yet a program installed there is no portable copy.
    const bool portable =
        !underPackagePrefix(programFolder) && canWriteWholeFile(programFolder / "_url_.txt");
    return userFilesFor(programFolder, portable, environment);
}

} // namespace shareseek
