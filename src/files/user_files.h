#pragma once

#include "files/file_path.h"

#include <functional>
#include <optional>
#include <string>

// Where the user's own files live: the saved host list, the exports, the settings and the
// remembered link checks. A portable program (its folder writable) keeps them in its folder;
// an installed one (its folder read-only) keeps the host list in the user's data folder, the
// exports in the documents folder, the settings in the configuration folder and the checks in
// the cache folder.
namespace shareseek {

// The file of the remembered link checks in a cache folder.
inline FilePath verdictFileIn(const FilePath& cacheFolder) {
    return cacheFolder / "shareseek-checks.sqlite";
}

struct UserFiles {
    // Portable: both in the run directory.
    UserFiles(const FilePath& runDirectory)
        : hostList(runDirectory / "_url_.txt"), exportFolder(runDirectory),
          settingsFile(runDirectory / "shareseek.ini"), cacheFolder(runDirectory) {}
    UserFiles(FilePath list, FilePath exports, std::optional<FilePath> beside)
        : hostList(std::move(list)), exportFolder(std::move(exports)),
          hostListBeside(std::move(beside)) {}

    // The user's channel list ("_channels_.txt"), beside the host list.
    FilePath channelList() const { return hostList.parent_path() / "_channels_.txt"; }

    FilePath hostList;     // "_url_.txt"
    FilePath exportFolder; // where "<keyword>_导出.txt" is written
    FilePath settingsFile; // the window's own settings ("shareseek.ini")
    FilePath cacheFolder;  // what may be lost: the remembered link checks
    FilePath verdictFile() const { return verdictFileIn(cacheFolder); }
    // A host list saved beside an installed program by an earlier portable use: read while
    // the user has no copy of their own yet.
    std::optional<FilePath> hostListBeside;
};

// The files of a program that runs from `programFolder`, portable when `portable`.
// `environment` reads a variable (empty when unset): HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_DOCUMENTS_DIR.
UserFiles userFilesFor(const FilePath& programFolder, bool portable,
                       const std::function<std::string(const char*)>& environment);

// Whether `folder` lies where package managers install programs (/usr, /usr/local, /opt).
bool underPackagePrefix(const FilePath& folder);

// A variable of this process's environment, empty when unset.
std::string processEnvironment(const char* name);

// The files of this run: portable when the program's folder takes a new file and lies under
// no package manager's prefix.
UserFiles userFilesOfThisRun(const FilePath& programFolder);

// The user's documents folder: XDG_DOCUMENTS_DIR, else the one named in user-dirs.dirs,
// else the home folder.
FilePath documentsFolder(const std::function<std::string(const char*)>& environment);

} // namespace shareseek
