/*
 * Checks share details end to end against the fake share services over loopback. A test sets what
 * a share holds, and a LinkChecker backed by a verdict store checks one link per service,
 * comparing each check's details and its count of requests. A second checker opened on the same
 * store file must then give the same verdicts without asking any service, so the store keeps
 * details across runs. A second test, with no store, checks that the fake services' default shares
 * list files.
 */
#include "checks/link_checker.h"

#include "fake_engine/fake_share_services.h"

#include "support/verdict_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using fake::FakeFile;

// A fixed expiry instant in seconds, set on the first share and expected back only from services
// whose answers give an expiry.
constexpr std::int64_t at2030 = 1893456000;

// An expected top-level entry; the size stays empty where the service's answer gives none.
SharedFile file(const char* name, std::optional<std::int64_t> size = std::nullopt) {
    return {.name = name, .size = size};
}
SharedFile folder(const char* name) {
    return {.name = name, .folder = true};
}

// Every service asked over loopback for a share whose files a test set: each check gives what
// the service's answer says, and the verdict store gives the same details back without asking.
TEST(DetailsEndToEnd, EachServiceGivesWhatItsAnswerSaysAndTheStoreKeepsIt) {
    fake::FakeShareServices services;
    services.setContent("Fk000001",
                        {.title = "合集 🎬",
                         .files = {{.name = "目录", .folder = true, .files = {{"c.mp4", 4096}}},
                                   {.name = "a.mkv", .size = 1024},
                                   {.name = "b.txt", .size = 2048, .sizeAsText = true},
                                   {.name = "无大小.rar"}},
                         .sharedAt = 1700000000,
                         .expiresAt = at2030});
    services.setContent("Fk000009", {.title = "单个.zip",
                                     .files = {{.name = "单个.zip", .size = 1536}},
                                     .sharedAt = 1700000000});
    // Only the four top-level entries are listed, not the folder's c.mp4, and b.txt, whose size
    // the fake sends as text, is still expected as the number 2048.
    const std::vector<SharedFile> listed{folder("目录"), file("a.mkv", 1024), file("b.txt", 2048),
                                         file("无大小.rar")};
    // The same entries without sizes, as the aliyun case expects them.
    const std::vector<SharedFile> named{folder("目录"), file("a.mkv"), file("b.txt"),
                                        file("无大小.rar")};
    struct Case {
        const char* link;
        ShareDetails details;
        // How many requests this check makes; quark and 123pan take two each.
        int requests;
    };
    // Services differ in what they give: tianyi only a name and expiry, 115 a total size of 4096 +
    // 1024 + 2048 = 7168 that counts the nested c.mp4 and nothing for the sizeless rar.
    const Case cases[] = {
        {"https://pan.baidu.com/s/1Fk000001",
         {.name = "合集 🎬", .fileCount = 4, .files = listed, .sharedAt = 1700000000},
         1},
        {"https://pan.quark.cn/s/Fk000001",
         {.name = "合集 🎬", .fileCount = 4, .files = listed, .sharedAt = 1700000000},
         2},
        {"https://www.alipan.com/s/Fk000001",
         {.name = "合集 🎬", .fileCount = 4, .files = named, .expiresAt = at2030},
         1},
        {"https://cloud.189.cn/t/Fk000001", {.name = "合集 🎬", .expiresAt = at2030}, 1},
        {"https://115.com/s/Fk000001",
         {.name = "合集 🎬",
          .size = 4096 + 1024 + 2048,
          .fileCount = 4,
          .files = listed,
          .sharedAt = 1700000000},
         1},
        {"https://www.123pan.com/s/Fk000001", {.fileCount = 4, .files = listed}, 2},
        {"https://cloud.189.cn/t/Fk000009",
         {.name = "单个.zip", .size = 1536, .fileCount = 1, .files = {file("单个.zip", 1536)}},
         1},
    };
    // The process id keeps the file apart from other runs of the test.
    const std::filesystem::path store = std::filesystem::temp_directory_path() /
                                        ("shareseek-details-" + std::to_string(::getpid()));
    std::filesystem::remove(store);
    {
        // This checker lives only in the block, so it is gone before a second one opens the same
        // store.
        const auto checker =
            makeLinkChecker(store, {.gap = 0ms}, {.connectTimeout = 2000ms}, services.origins());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.link);
            const ShareLink share = *recogniseShareLink(c.link);
            const int before = services.requests();
            // The whole verdict is compared: alive, an empty reason and exactly these details.
            EXPECT_EQ(checker->check(share), (CheckVerdict{Verdict::alive, "", c.details}));
            EXPECT_EQ(services.requests() - before, c.requests);
        }
    }
    // Another run: the verdicts and their details come from the store.
    const auto checker =
        makeLinkChecker(store, {.gap = 0ms}, {.connectTimeout = 2000ms}, services.origins());
    // Counted after the second checker exists, so any request from here on would be a check that
    // missed the store.
    const int before = services.requests();
    for (const Case& c : cases)
        EXPECT_EQ(checker->check(*recogniseShareLink(c.link)),
                  (CheckVerdict{Verdict::alive, "", c.details}))
            << c.link;
    EXPECT_EQ(services.requests(), before) << "answered from the store";
    // The empty suffix removes the store itself, then its -wal and -shm companions.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(store.string() + suffix);
}

// The fake services' own shares hold something to show by default, in every service that
// says it.
TEST(DetailsEndToEnd, TheDefaultSharesHoldFiles) {
    fake::FakeShareServices services;
    // No store: nothing is remembered, so each check asks its service.
    LinkChecker checker(nullptr, {.gap = 0ms}, {.connectTimeout = 2000ms}, services.origins());
    for (const char* link :
         {"https://pan.baidu.com/s/1Fk000001", "https://pan.quark.cn/s/Fk000001",
          "https://www.alipan.com/s/Fk000001", "https://115.com/s/Fk000001",
          "https://www.123pan.com/s/Fk000001", "https://www.123pan.com/s/Fk000004"}) {
        const CheckVerdict verdict = checker.check(*recogniseShareLink(link));
        EXPECT_EQ(verdict.verdict, Verdict::alive) << link;
        EXPECT_FALSE(verdict.details.files.empty()) << link;
    }
    // No request was refused, so each one was of a form its fake service takes.
    EXPECT_EQ(services.refused(), 0);
}

} // namespace
} // namespace shareseek
