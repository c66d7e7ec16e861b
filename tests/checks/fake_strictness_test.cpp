// The fake services answer only the requests their services are described to take, so that a
// checker asking the wrong path, method, field, header or code is caught; and codes are used.
#include "checks/link_checker.h"

#include "fake_engine/fake_share_services.h"
#include "web/http_exchange.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;

// One raw request and the HTTP status the fake is expected to give; each case is either a
// service's described request or differs from one in a single respect.
struct RawCase {
    const char* name;
    ShareKind kind;
    const char* path; // after the service's origin
    // True sends a POST carrying the body; false a GET.
    bool post;
    // One header line, or an empty one for none.
    const char* headers;
    const char* body;
    int status;
};

// Header lines the cases share.
constexpr const char* json = "Content-Type: application/json";
constexpr const char* form = "Content-Type: application/x-www-form-urlencoded";
// The uc fake answers a phone's agent and gives 400 to a request without it.
constexpr const char* mobile = "User-Agent: Mozilla/5.0 (iPhone) Mobile/15E148";

// The statuses follow a pattern: 200 for the described form, 404 for a wrong path or method, and
// 400 for the right path and method with a wrong or missing header, field, body or encoding. The
// quark token "St+Fk000001/k==" must be sent percent-encoded as in the 200 case; sent as it stands
// it gets 400.
const RawCase rawCases[] = {
    {"tianyi as described", ShareKind::tianyi,
     "/api/open/share/getShareInfoByCodeV2.action?shareCode=Fk000001", false,
     "Accept: application/json", "", 200},
    {"tianyi on another path", ShareKind::tianyi,
     "/api/open/share/getShareInfoByCodeV9.action?shareCode=Fk000001", false,
     "Accept: application/json", "", 404},
    {"tianyi not asking for JSON", ShareKind::tianyi,
     "/api/open/share/getShareInfoByCodeV2.action?shareCode=Fk000001", false, "", "", 400},
    {"123 as described", ShareKind::pan123, "/api/share/info?shareKey=Fk000001", false, "", "",
     200},
    {"123 on another path", ShareKind::pan123, "/api/shareX/info?shareKey=Fk000001", false, "", "",
     404},
    {"123 posted", ShareKind::pan123, "/api/share/info?shareKey=Fk000001", true, form, "a=1", 404},
    {"aliyun as described", ShareKind::aliyun,
     "/adrive/v3/share_link/get_share_by_anonymous?share_id=Fk000001", true, json,
     R"({"share_id":"Fk000001"})", 200},
    {"aliyun asked with GET", ShareKind::aliyun,
     "/adrive/v3/share_link/get_share_by_anonymous?share_id=Fk000001", false, "", "", 404},
    {"aliyun without its body", ShareKind::aliyun,
     "/adrive/v3/share_link/get_share_by_anonymous?share_id=Fk000001", true, json, "{}", 400},
    {"quark's token as a form", ShareKind::quark, "/1/clouddrive/share/sharepage/token", true, form,
     "pwd_id=Fk000001&passcode=", 400},
    {"quark's detail with the token encoded", ShareKind::quark,
     "/1/clouddrive/share/sharepage/detail?pwd_id=Fk000001&stoken=St%2BFk000001%2Fk%3D%3D&"
     "pdir_fid=0&_page=1&_size=50",
     false, "", "", 200},
    {"quark's detail with the token as it stands", ShareKind::quark,
     "/1/clouddrive/share/sharepage/detail?pwd_id=Fk000001&stoken=St+Fk000001/k==&pdir_fid=0&"
     "_page=1&_size=50",
     false, "", "", 400},
    {"baidu's list without root", ShareKind::baidu,
     "/share/list?web=1&page=1&num=100&shorturl=Fk000001", false, "", "", 400},
    {"baidu's verify asked with GET", ShareKind::baidu, "/share/verify?surl=Fk000001", false, "",
     "", 404},
    {"115 without the code's field", ShareKind::pan115,
     "/share/snap?share_code=Fk000001&offset=0&limit=20&cid=", false, "", "", 400},
    {"uc as a phone asks", ShareKind::uc, "/s/Fk000001", false, mobile, "", 200},
    {"uc as a desktop asks", ShareKind::uc, "/s/Fk000001", false, "", "", 400},
    {"caiyun asked with GET", ShareKind::caiyun, "/stapi/custom/outlink/brief?linkId=Fk000001",
     false, "", "", 404},
    {"lanzou posted", ShareKind::lanzou, "/Fk000001", true, form, "a=1", 404},
};

// Each case goes straight through performExchange, not through a checker, so only what the fake
// accepts is tested.
TEST(FakeServices, AnswerOnlyTheRequestsTheirServicesTake) {
    fake::FakeShareServices services;
    const auto origins = services.origins();
    for (const RawCase& c : rawCases) {
        SCOPED_TRACE(c.name);
        // Method 1 for a posted case, 0 otherwise; the cookie text is empty, so no cookies go with
        // the request.
        ExchangeParameters exchange{.address = Text(origins.at(c.kind) + c.path),
                                    .method = c.post ? 1 : 0,
                                    .cookieText = Text(),
                                    .extraHeaders = Text(c.headers),
                                    .bodyBytes = c.body};
        // The outcome is read back from exchange.status after the call, not from a returned value.
        performExchange(exchange, {.connectTimeout = 2000ms});
        EXPECT_EQ(exchange.status.httpStatus, c.status);
    }
}

// A verdict and its reason, without what the share holds.
std::pair<Verdict, std::string> said(const CheckVerdict& verdict) {
    // Only the verdict and reason are compared, so what the share holds does not enter.
    return {verdict.verdict, verdict.reason};
}

// Whatever code the link carried is replaced, with an empty one if that is given.
ShareLink withCode(const std::string& link, const std::string& code) {
    ShareLink share = *recogniseShareLink(link);
    share.code = code;
    return share;
}

// A share behind a code is alive with the right code, and needs one without it or with a
// wrong one ("提取码不对"); where the service's described requests take no code, the row's
// code could not be tried. A live share asked with a code is alive.
TEST(Codes, TheRowsCodeIsSentAndDecides) {
    fake::FakeShareServices services;
    LinkChecker checker(nullptr, {.gap = 0ms}, {.connectTimeout = 2000ms}, services.origins());
    // Pins the fake's right code for Fk000003, so that each case's right code below matches it.
    ASSERT_EQ(fake::fakeRightCode("Fk000003"), "c002");
    struct Case {
        const char* link; // of a share behind a code (Fk000003)
        // Null where the service's requests take no code, so no right code can make the share
        // alive and that check is skipped.
        const char* rightCode;
        // The reason expected when a wrong code is sent.
        const char* wrongCode;
    };
    for (const Case& c : {
             Case{"https://pan.baidu.com/s/1Fk000003", "c002", "提取码不对"},
             Case{"https://pan.quark.cn/s/Fk000003", "c002", "提取码不对"},
             Case{"https://www.123pan.com/s/Fk000003", "c002", "提取码不对"},
             Case{"https://115.com/s/Fk000003", "c002", "提取码不对"},
             Case{"https://www.alipan.com/s/Fk000003", nullptr, "提取码未能验证"},
             Case{"https://cloud.189.cn/t/Fk000003", nullptr, "提取码未能验证"},
             Case{"https://caiyun.139.com/w/i/Fk000003", nullptr, "提取码未能验证"},
         }) {
        SCOPED_TRACE(c.link);
        // What the shares hold is shown by the tests of details.
        if (c.rightCode) {
            EXPECT_EQ(said(checker.check(withCode(c.link, c.rightCode))),
                      said({Verdict::alive, ""}));
        }
        // A wrong code gives needsCode, with the case's reason.
        EXPECT_EQ(said(checker.check(withCode(c.link, "zz99"))),
                  said({Verdict::needsCode, c.wrongCode}));
        // No code at all gives needsCode with an empty reason.
        EXPECT_EQ(said(checker.check(withCode(c.link, ""))), said({Verdict::needsCode, ""}));
    }
    // A live share asked with a stray code stays alive: the code changes nothing there.
    for (const char* alive : {"https://pan.baidu.com/s/1Fk000001", "https://115.com/s/Fk000001",
                              "https://pan.quark.cn/s/Fk000001"})
        EXPECT_EQ(checker.check(withCode(alive, "zz99")).verdict, Verdict::alive) << alive;
    // No request was refused, so every request, including those carrying codes, was of its
    // service's form.
    EXPECT_EQ(services.refused(), 0);
}

} // namespace
} // namespace shareseek
