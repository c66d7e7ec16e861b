/*
 * Runs LinkChecker end to end against loopback HTTP servers that answer in place of share
 * services. Each test builds a checker with a zero gap between requests and a 2-second connect
 * timeout, and maps a ShareKind to a local origin. It then asserts verdicts, reasons and the
 * running request count. The first test backs the checker with a VerdictStore file in the temp
 * directory: a remembered verdict costs no request, and a 429 pauses the service. The second shows
 * that 123's follow-up file-list request only adds details to an alive verdict. The third points
 * at a loopback port where no server is set up, to get the network-error reason.
 */
#include "checks/link_checker.h"

#include "fake_engine/loopback_server.h"

#include "support/verdict_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using fake::Connection;
using fake::httpResponse;

// A share service on loopback answering as aliyun's interface is described to: by the share
// id in the body ("alive…", "gone…", "limit…").
class FakeAliyun {
public:
    // The handler serves every request on a connection until readRequest returns nothing. It picks
    // the answer by substring on the raw request, so only the share id's prefix matters. For
    // example, "alive0001" gets a one-file list, "gone00001" gets a 400 with NotFound.ShareLink,
    // and "limit0001", like any other id, gets a 429.
    FakeAliyun()
        : server_([](Connection& c) {
              while (const auto request = c.readRequest()) {
                  const std::string json = "Content-Type: application/json\r\n";
                  // The match expects the JSON body to be written with no space after the colon,
                  // as "share_id":"…". A body formatted otherwise falls through to the 429 branch.
                  if (request->find("\"share_id\":\"alive") != std::string::npos)
                      c.send(httpResponse(R"({"file_infos":[{"file_name":"a.mkv"}]})", json));
                  else if (request->find("\"share_id\":\"gone") != std::string::npos)
                      c.send(httpResponse(R"({"code":"NotFound.ShareLink"})", json,
                                          "400 Bad Request"));
                  else
                      c.send(httpResponse("{}", json, "429 Too Many Requests"));
              }
          }) {}
    // url("") is the server's base address. The test passes it as the origin for
    // ShareKind::aliyun, so the checker asks this server instead of the service's own host.
    std::string origin() const { return server_.url(""); }

private:
    // The server answers only while this object lives, so the test keeps `service` in scope around
    // every check.
    fake::LoopbackServer server_;
};

// Dereferences the optional unchecked: the alipan /s/ address must always be recognised as a share
// link.
ShareLink aliyunShare(const std::string& id) {
    return *recogniseShareLink("https://www.alipan.com/s/" + id);
}

TEST(LinkChecker, AsksOnceRemembersAndPausesAServiceThatRefuses) {
    FakeAliyun service;
    // The process id in the name keeps concurrent runs apart. The file is removed before use so a
    // verdict left by an earlier run cannot answer without a request.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("shareseek-checker-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    {
        // The inner scope destroys the checker and store before the file is removed at the end.
        VerdictStore store(file);
        // A gap of 0ms lets checks follow each other without waiting. The last argument replaces
        // aliyun's origin with the loopback server.
        LinkChecker checker(&store, {.gap = 0ms}, {.connectTimeout = 2000ms},
                            {{ShareKind::aliyun, service.origin()}});
        EXPECT_EQ(checker.check(aliyunShare("alive0001")).verdict, Verdict::alive);
        EXPECT_EQ(checker.check(aliyunShare("gone00001")).verdict, Verdict::dead);
        // Two distinct shares, one request each.
        EXPECT_EQ(checker.requests(), 2);
        EXPECT_EQ(checker.check(aliyunShare("alive0001")).verdict, Verdict::alive);
        // The same alive share again is answered from what the checker holds, so the count stays
        // at 2.
        EXPECT_EQ(checker.requests(), 2) << "a verdict that holds asks nothing";

        // The 429 gives unknown with the rate-limit reason and makes the third request.
        const CheckVerdict limited = checker.check(aliyunShare("limit0001"));
        EXPECT_EQ(limited, (CheckVerdict{Verdict::unknown, "请求过于频繁"}));
        // The service is now paused: another alive id is not sent, and its reason contains 暂停.
        const CheckVerdict paused = checker.check(aliyunShare("alive0002"));
        EXPECT_EQ(paused.verdict, Verdict::unknown);
        EXPECT_NE(paused.reason.find("暂停"), std::string::npos);
        EXPECT_EQ(checker.requests(), 3) << "a paused service is not asked";

        // A share kind with no checker is answered unknown with a fixed reason.
        EXPECT_EQ(checker.check(*recogniseShareLink("https://pan.xunlei.com/s/VNaBcDeFgH")),
                  (CheckVerdict{Verdict::unknown, "不支持检查"}));
    }
    std::filesystem::remove(file);
}

// 123's file list, asked after its information found the share alive, only adds what the share
// holds: a refusal of it leaves the share alive (without details) and pauses the service, an
// answer of another verdict does not overrule the first.
TEST(LinkChecker, AFurtherRequestOnlyAddsWhatTheShareHolds) {
    // Any request to the info path says the share has no password. File-list requests are answered
    // by the shareKey prefix: limit gives 429, coded gives code 5104, anything else gives one file
    // of size 1.
    fake::LoopbackServer service([](Connection& c) {
        while (const auto request = c.readRequest()) {
            const std::string json = "Content-Type: application/json\r\n";
            if (request->find("/api/share/info") != std::string::npos)
                c.send(httpResponse(R"({"code":0,"data":{"HasPwd":false}})", json));
            else if (request->find("shareKey=limit") != std::string::npos)
                c.send(httpResponse("{}", json, "429 Too Many Requests"));
            else if (request->find("shareKey=coded") != std::string::npos)
                c.send(httpResponse(R"({"code":5104,"message":"提取码错误"})", json));
            else
                c.send(httpResponse(
                    R"({"code":0,"data":{"InfoList":[{"FileName":"a","Size":1,"Type":0}]}})",
                    json));
        }
    });
    // Runs with no VerdictStore at all.
    LinkChecker checker(nullptr, {.gap = 0ms}, {.connectTimeout = 2000ms},
                        {{ShareKind::pan123, service.url("")}});
    const auto share = [](const char* id) {
        return *recogniseShareLink(std::string("https://www.123pan.com/s/") + id);
    };
    // The info request and then the list request, two requests, give alive plus the listed file's
    // details.
    EXPECT_EQ(checker.check(share("files-1")),
              (CheckVerdict{Verdict::alive,
                            "",
                            {.size = 1, .fileCount = 1, .files = {{.name = "a", .size = 1}}}}));
    // The list's code 5104 does not overrule alive from the info request. Only the details are
    // lost. This brings the count to 4.
    EXPECT_EQ(checker.check(share("coded-1")), (CheckVerdict{Verdict::alive, ""}));
    EXPECT_EQ(checker.requests(), 4);
    // The list's 429 still leaves alive (two more requests, 6 in all) and pauses the service.
    EXPECT_EQ(checker.check(share("limit-1")), (CheckVerdict{Verdict::alive, ""}));
    // files-2 is paused before its info request, so the count stays at 6.
    EXPECT_NE(checker.check(share("files-2")).reason.find("暂停"), std::string::npos)
        << "the refusal paused the service";
    EXPECT_EQ(checker.requests(), 6);
}

// Nothing is served on port 9 here. The connection failure becomes unknown rather than dead.
TEST(LinkChecker, ANetworkFailureIsUnknownWithItsReason) {
    LinkChecker checker(nullptr, {.gap = 0ms}, {.connectTimeout = 2000ms},
                        {{ShareKind::aliyun, "http://127.0.0.1:9"}});
    const CheckVerdict verdict = checker.check(aliyunShare("alive0001"));
    EXPECT_EQ(verdict.verdict, Verdict::unknown);
    // rfind with position 0 is a starts-with test: the reason must begin with the network-error
    // prefix followed by the failure's text.
    EXPECT_EQ(verdict.reason.rfind("网络错误：", 0), 0u) << verdict.reason;
}

} // namespace
} // namespace shareseek
