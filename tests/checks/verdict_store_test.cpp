/*
 * Exercises the verdict store on disk through the rules its users rely on. Verdicts outlive a
 * restart and each expires after a time set by its kind and reason. A damaged or foreign file is
 * set aside while a new store starts. Several processes opening and writing one file at once lose
 * nothing and never mistake another's lock for damage. Each test works in its own temporary folder
 * and builds quark share links from bare ids.
 */
#include "checks/verdict_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace shareseek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of its own, removed at the end.
struct Folder {
    // mkdtemp fills in the XXXXXX in place. When it fails, path stays empty.
    Folder() {
        std::string name = (fs::temp_directory_path() / "shareseek-verdicts-XXXXXX").native();
        path = ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
    }
    // Removal errors are swallowed, so a failed cleanup never fails or throws from the destructor.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The id is appended to a quark address, and the code is then set directly, so one id with two
// codes gives two distinct links.
ShareLink share(const std::string& id, const std::string& code = "") {
    std::string address = "https://pan.quark.cn/s/";
    address += id;
    ShareLink link = *recogniseShareLink(address);
    link.code = code;
    return link;
}

TEST(VerdictStore, VerdictsSurviveARestartAndHoldTheirTime) {
    Folder folder;
    // The cache folder does not exist yet, so the store must create the parent folders itself.
    const fs::path file = folder.path / "cache" / "verdicts.sqlite";
    std::int64_t now = 1'000'000;
    // The clock reads now by reference, so changing now later moves the time the store sees.
    const auto clock = [&] { return now; };
    {
        VerdictStore store(file, clock);
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.remember(share("alive01"), {Verdict::alive, ""}));
        EXPECT_TRUE(store.remember(share("dead001"), {Verdict::dead, ""}));
        EXPECT_TRUE(store.remember(share("code001", "ab12"), {Verdict::needsCode, ""}));
        EXPECT_TRUE(store.remember(share("unknown"), {Verdict::unknown, "无法识别的回答"}));
        EXPECT_TRUE(store.remember(share("limited"), {Verdict::unknown, "请求过于频繁"}));
        EXPECT_TRUE(store.remember(share("verify1"), {Verdict::unknown, "要求安全验证"}));
    }
    VerdictStore again(file, clock);
    EXPECT_EQ(again.holding(share("alive01")), (CheckVerdict{Verdict::alive, ""}));
    EXPECT_EQ(again.holding(share("limited")), (CheckVerdict{Verdict::unknown, "请求过于频繁"}));
    EXPECT_FALSE(again.holding(share("code001")).has_value()) << "another code, another row";
    EXPECT_TRUE(again.holding(share("code001", "ab12")).has_value());
    EXPECT_FALSE(again.holding(share("never00")).has_value());

    struct Case {
        const char* id;
        std::chrono::seconds holds;
    };
    // How long each verdict holds: a plain unknown 30 minutes, alive a day, dead a week, and
    // rate-limited or verification answers 5 minutes. Each verdict is still held one second before
    // its time and gone exactly at it.
    for (const Case& c : {Case{"unknown", 30min}, Case{"alive01", 24h}, Case{"dead001", 7 * 24h},
                          Case{"limited", 5min}, Case{"verify1", 5min}}) {
        SCOPED_TRACE(c.id);
        now = 1'000'000 + c.holds.count() - 1;
        EXPECT_TRUE(again.holding(share(c.id)).has_value());
        now = 1'000'000 + c.holds.count();
        EXPECT_FALSE(again.holding(share(c.id)).has_value());
    }
    EXPECT_FALSE(again.setAside().has_value());
}

// A damaged file and someone else's database are set aside, never deleted, and a new store
// starts; nothing crashes.
TEST(VerdictStore, ADamagedOrForeignFileIsSetAside) {
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "foreign" : "damaged");
        Folder folder;
        const fs::path file = folder.path / "verdicts.sqlite";
        if (foreign) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            std::ofstream(file) << std::string(5000, 'x');
        }
        // The store opens anyway, and setAside reports the path of the moved file, which must
        // still exist.
        VerdictStore store(file);
        ASSERT_TRUE(store.isOpen());
        ASSERT_TRUE(store.setAside().has_value());
        EXPECT_TRUE(fs::exists(*store.setAside()));
        EXPECT_TRUE(store.remember(share("alive01"), {Verdict::alive, ""}));
        EXPECT_TRUE(store.holding(share("alive01")).has_value());
    }
}

// The window and shareseek-cli may write at once: two processes, nothing lost.
// The share id of verdict `i` of writer `writer`.
std::string writtenId(int writer, int i) {
    // Writer 1, verdict 12 gives "w1x12", so the writers' ids never collide.
    std::string id = "w";
    id += std::to_string(writer);
    id += 'x';
    id += std::to_string(i);
    return id;
}

TEST(VerdictStore, TwoProcessesWriteAtOnceWithoutLoss) {
    Folder folder;
    const fs::path file = folder.path / "verdicts.sqlite";
    { VerdictStore first(file); } // made once, as by the program that came first
    constexpr int each = 200;
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        // Each child opens its own store after the fork, and the parent's store was closed before
        // it, so no SQLite connection crosses a fork. Each child leaves through _exit, skipping
        // the test framework's exit handlers.
        children[writer] = ::fork();
        if (children[writer] == 0) {
            VerdictStore store(file);
            bool all = store.isOpen();
            for (int i = 0; i < each; ++i)
                all = store.remember(share(writtenId(writer, i)), {Verdict::alive, ""}) && all;
            ::_exit(all ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer lost a verdict";
    }
    VerdictStore store(file);
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < each; ++i)
            ASSERT_TRUE(store.holding(share(writtenId(writer, i)))) << writer << " " << i;
}

// Programs started together on one cache folder (the window and several command lines): each
// opens the store while the others create and write it; a lock held by another is waited for,
// never taken for damage. Round after round, nothing is set aside and nothing is lost.
TEST(VerdictStore, ProgramsStartedTogetherShareOneFile) {
    for (const int programs : {2, 6}) {
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(std::to_string(programs) + " programs, round " + std::to_string(round));
            Folder folder;
            const fs::path file = folder.path / "verdicts.sqlite";
            // Each child closes its copy of the write end, then blocks on read until end-of-file.
            // That comes only once the parent closes its own write end after forking every child,
            // so all children open the store at nearly the same moment.
            int gate[2];
            ASSERT_EQ(::pipe(gate), 0);
            std::vector<pid_t> children;
            for (int writer = 0; writer < programs; ++writer) {
                const pid_t child = ::fork();
                if (child == 0) {
                    ::close(gate[1]);
                    char go;
                    (void)!::read(gate[0], &go, 1); // all start when the gate closes
                    VerdictStore store(file);
                    bool all = store.isOpen() && !store.setAside();
                    for (int i = 0; i < 5; ++i)
                        all =
                            store.remember(share(writtenId(writer, i)), {Verdict::dead, ""}) && all;
                    ::_exit(all ? 0 : 1);
                }
                children.push_back(child);
            }
            ::close(gate[0]);
            ::close(gate[1]);
            for (const pid_t child : children) {
                int status = 0;
                ::waitpid(child, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            // A name containing ".broken-" marks a file the store set aside.
            for (const auto& entry : fs::directory_iterator(folder.path))
                ASSERT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
                    << "set aside: " << entry.path();
            // The last verdict of each writer proves its writes all reached the file.
            VerdictStore store(file);
            for (int writer = 0; writer < programs; ++writer)
                ASSERT_TRUE(store.holding(share(writtenId(writer, 4))));
        }
    }
}

} // namespace
} // namespace shareseek
