/*
 * Checks where the program keeps its host list, channel list, settings, exports and cache: beside
 * the program when portable, else in the user's XDG or home folders, chosen from a program folder
 * and an environment given as a lookup function. A program folder under a package manager's prefix
 * is never portable, and then the list beside it is still kept as hostListBeside. The last tests
 * run Startup, SiteSelection and ResultListCommands over one UserFiles: reading falls back to the
 * list beside the program while the user has no copy, and saving and exporting go to the user's
 * folders.
 */
#include "files/user_files.h"

#include "files/whole_file.h"
#include "ui/result_list_commands.h"
#include "ui/site_selection.h"
#include "ui/startup.h"

#include "fake_engine/loopback_server.h"
#include "support/fake_controls.h"
#include "support/fake_desktop.h"
#include "support/text_printing.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <map>

namespace shareseek {
namespace {

using namespace control;
using testing::FakeControls;
using testing::FakeDesktop;
using testing::L;
using testing::T;

// An environment of the given variables only.
auto environmentOf(std::map<std::string, std::string> variables) {
    // Copies the map into the lambda; a name not in it reads as an empty string, which the
    // defaults case shows is taken as unset.
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

TEST(UserFiles, PortableKeepsEverythingBesideTheProgram) {
    // Portable is asked for outright, so HOME is given yet none of its folders appear in the
    // result.
    const UserFiles files = userFilesFor("/opt/ss", true, environmentOf({{"HOME", "/home/ana"}}));
    EXPECT_EQ(files.hostList, FilePath("/opt/ss/_url_.txt"));
    EXPECT_EQ(files.exportFolder, FilePath("/opt/ss"));
    EXPECT_EQ(files.settingsFile, FilePath("/opt/ss/shareseek.ini"));
    EXPECT_EQ(files.verdictFile(), FilePath("/opt/ss/shareseek-checks.sqlite"));
    EXPECT_EQ(files.channelList(), FilePath("/opt/ss/_channels_.txt"));
    // A portable run has no second list to fall back on.
    EXPECT_FALSE(files.hostListBeside.has_value());
}

// Root may write /usr/bin, yet a program installed there keeps the user's files in the user's
// folders, whoever runs it; a copy unpacked elsewhere stays portable.
TEST(UserFiles, AProgramUnderAPackageManagersPrefixIsNeverPortable) {
    for (const char* folder :
         {"/usr/bin", "/usr/local/bin", "/opt/shareseek/bin", "/usr/../usr/bin"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(underPackagePrefix(folder));
        // The user's list is kept elsewhere, but the path beside the program is still remembered
        // for reading.
        EXPECT_NE(userFilesOfThisRun(folder).hostList, FilePath(folder) / "_url_.txt");
        EXPECT_TRUE(userFilesOfThisRun(folder).hostListBeside.has_value());
    }
    for (const char* folder : {"/home/ana/shareseek", "/usrdata/bin", "/tmp", "/", "usr/bin"})
        EXPECT_FALSE(underPackagePrefix(folder)) << folder;
    // The test's temporary folder lies under no package prefix, so a copy there keeps its list
    // beside it.
    const FilePath unpacked = ::testing::TempDir();
    EXPECT_EQ(userFilesOfThisRun(unpacked).hostList, unpacked / "_url_.txt");
}

TEST(UserFiles, AnInstalledProgramUsesTheUsersFolders) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* hostList;
        const char* exportFolder;
        const char* settingsFile;
        const char* cacheFolder;
    };
    // Each case checks every path at once; in the last, each relative XDG value falls back to its
    // HOME default on its own, as does the unset XDG_CONFIG_HOME.
    const Case cases[] = {
        {"defaults",
         {{"HOME", "/home/ana"}},
         "/home/ana/.local/share/shareseek/_url_.txt",
         "/home/ana/shareseek",
         "/home/ana/.config/shareseek/shareseek.ini",
         "/home/ana/.cache/shareseek"},
        {"XDG folders set",
         {{"HOME", "/home/ana"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_DOCUMENTS_DIR", "/docs"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_CACHE_HOME", "/k"}},
         "/d/shareseek/_url_.txt",
         "/docs/shareseek",
         "/c/shareseek/shareseek.ini",
         "/k/shareseek"},
        {"relative XDG folders are not used",
         {{"HOME", "/home/ana"},
          {"XDG_DATA_HOME", "d"},
          {"XDG_DOCUMENTS_DIR", "docs"},
          {"XDG_CACHE_HOME", "k"}},
         "/home/ana/.local/share/shareseek/_url_.txt",
         "/home/ana/shareseek",
         "/home/ana/.config/shareseek/shareseek.ini",
         "/home/ana/.cache/shareseek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserFiles files = userFilesFor("/usr/bin", false, environmentOf(c.environment));
        EXPECT_EQ(files.hostList, FilePath(c.hostList));
        EXPECT_EQ(files.exportFolder, FilePath(c.exportFolder));
        EXPECT_EQ(files.settingsFile, FilePath(c.settingsFile));
        EXPECT_EQ(files.cacheFolder, FilePath(c.cacheFolder));
        // The channel list always sits in the host list's folder, for XDG and default folders
        // alike.
        EXPECT_EQ(files.channelList(), FilePath(c.hostList).parent_path() / "_channels_.txt");
        EXPECT_EQ(files.hostListBeside, FilePath("/usr/bin/_url_.txt"));
    }
}

TEST(UserFiles, TheDocumentsFolderOfUserDirs) {
    // XDG_CONFIG_HOME points at this scratch folder, so documentsFolder reads the user-dirs.dirs
    // written below.
    const FilePath config = std::filesystem::temp_directory_path() / "shareseek-user-dirs";
    std::filesystem::create_directories(config);
    ASSERT_TRUE(
        writeWholeFile(config / "user-dirs.dirs",
                       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                       "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n"));
    // $HOME inside the quoted value becomes the HOME variable, giving /home/ana/文档; the comment
    // line and the desktop entry play no part.
    EXPECT_EQ(documentsFolder(
                  environmentOf({{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config.native()}})),
              FilePath("/home/ana/文档"));
    std::filesystem::remove_all(config);
}

// Installed: the list saved beside the program is read while the user has no copy, and
// confirming writes the user's copy, which the next start reads.
TEST(UserFiles, AListBesideTheProgramIsReadUntilTheUserHasACopy) {
    // The user's list path, the export folder and the list beside the program, which at first is
    // the only one that exists.
    const UserFiles files("/home/ana/.local/share/shareseek/_url_.txt", "/home/ana/shareseek",
                          FilePath("/usr/bin/_url_.txt"));
    FakeDesktop desktop;
    desktop.files[FilePath("/usr/bin/_url_.txt")] = "old.com";
    auto controls = std::make_shared<FakeControls>();
    auto session = std::make_shared<SearchSession>(controls);
    struct NoSkins : SkinLibrary {
        void attachRes(const unsigned char*, int, const Text&, int, int, int) override {}
        void setAero(int) override {}
    } skins;
    // A server whose handler does nothing, so Startup has an address to reach and gets no forum
    // reply.
    fake::LoopbackServer noForum([](fake::Connection&) {});
    const auto start = [&] {
        Startup(session, desktop, skins, noForum.hostAndPort(), files).run();
    };
    start();
    EXPECT_EQ(session->extraHosts, T("old.com"));

    struct Window : ExtraSitesOpener, ExtraSitesWindow {
        // Confirms at once with a fixed list, so otherSites saves without any scripted user step.
        void openModal(SiteSelection& handlers) override { handlers.confirm(*this); }
        Text hostListText() override { return T("new.com;b.com"); }
        void setHostListText(const Text&) override {}
        void close() override {}
    } window;
    SiteSelection sites(session, desktop, window, files);
    controls->setTicked(选择框1, true);
    sites.otherSites();
    EXPECT_EQ(desktop.files[files.hostList], "new.com;b.com");
    // The list beside the program is only read, never written.
    EXPECT_EQ(desktop.files[FilePath("/usr/bin/_url_.txt")], "old.com");
    // The second start finds the user's copy and reads it instead of the one beside the program.
    start();
    EXPECT_EQ(session->extraHosts, T("new.com;b.com"));

    ResultListCommands commands(*controls, desktop, files, "forum.example");
    controls->setText(编辑框1, L(u8"电影"));
    commands.exportAll();
    // The export lands in exportFolder, named by the keyword in 编辑框1, and the file manager is
    // shown that file.
    const FilePath exported("/home/ana/shareseek/电影_导出.txt");
    EXPECT_EQ(desktop.files.count(exported), 1u);
    EXPECT_EQ(desktop.fileManagerPaths.back(), exported);
}

TEST(UserFiles, TheUsersFoldersAreMadeOnFirstUse) {
    const FilePath home = std::filesystem::temp_directory_path() / "shareseek-home";
    // Removed first so that no folder on the path exists: writeWholeFile has to make all of them.
    std::filesystem::remove_all(home);
    const FilePath file = home / ".local/share/shareseek/_url_.txt";
    ASSERT_TRUE(writeWholeFile(file, "a.com"));
    EXPECT_EQ(readWholeFile(file), Bytes("a.com"));
    std::filesystem::remove_all(home);
}

} // namespace
} // namespace shareseek
