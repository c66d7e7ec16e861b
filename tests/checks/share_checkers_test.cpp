/*
 * Tests the request building and answer reading behind share checks, with no network.
 * readCheckAnswer turns a CheckAnswer for a given step into a verdict, a next request, or both. A
 * CheckAnswer holds a status, final address, body, or a failure. firstCheckRequest builds the
 * request of step 0. A parameterised table covers single-step readings per service, including
 * decoys where dead-sounding words sit in file names, titles, scripts or 5xx pages. Further tests
 * follow the two-step flows of quark, baidu and 123 against the `local` origins. The last test
 * pins each service's literal first request against its default origin.
 */
#include "checks/share_checkers.h"

#include "support/verdict_printing.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// Dereferences the recognised link unchecked. A non-empty `code` overrides the code the link
// carries; an empty one keeps it.
ShareLink shareOf(const char* address, const char* code = "") {
    ShareLink link = *recogniseShareLink(address);
    if (*code)
        link.code = code;
    return link;
}

// Status 200. finalAddress stays empty unless a row models being moved elsewhere, as baidu's
// verification page does.
CheckAnswer ok(std::string body, std::string finalAddress = {}) {
    return {.httpStatus = 200, .finalAddress = std::move(finalAddress), .body = std::move(body)};
}
// A status with a body and no final address, used for 4xx and 5xx answers.
CheckAnswer status(int code, std::string body) {
    return {.httpStatus = code, .body = std::move(body)};
}

// One row of the table: a link, the answer it gets at step 0, and the verdict that answer must
// give.
struct AnswerCase {
    const char* name;
    const char* link;
    CheckAnswer answer;
    Verdict verdict;
    const char* code = "";   // the row's code
    const char* reason = ""; // for a verdict other than unknown
};

// gtest prints a parameter through this, so a failing row is named by its name instead of its
// bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Checkers : public ::testing::TestWithParam<AnswerCase> {};

// Each answer the services are described to give still gives its verdict; answers that carry
// words of a share gone where the service does not say it (file names, titles, scripts, a 5xx
// page, a field of another meaning) are never dead; what is not recognised is unknown.
TEST_P(Checkers, ReadEachAnswerAsItsServiceMeansIt) {
    const AnswerCase& c = GetParam();
    // Every row is read as the answer to step 0, with the default origins.
    const CheckStep step = readCheckAnswer(shareOf(c.link, c.code), 0, c.answer);
    // Each row must end in a verdict at step 0. An answer that only leads to a next request, such
    // as quark's successful token, cannot be a row here.
    ASSERT_TRUE(step.verdict.has_value());
    EXPECT_EQ(step.verdict->verdict, c.verdict) << step.verdict->reason;
    // For unknown only the presence of a reason is checked, so its wording may change. Other
    // verdicts compare the reason exactly, and it is "" unless the row gives one.
    if (c.verdict == Verdict::unknown)
        EXPECT_FALSE(step.verdict->reason.empty());
    else
        EXPECT_EQ(step.verdict->reason, c.reason);
}

// The ids in these addresses reappear verbatim in the expected requests below. Baidu's 1AbCdEf,
// for example, is asked as surl=AbCdEf, without its leading 1.
const char* const baidu = "https://pan.baidu.com/s/1AbCdEf";
const char* const aliyun = "https://www.alipan.com/s/hN7sK2mQpLx";
const char* const quark = "https://pan.quark.cn/s/3f9a1c2b7d4e";
const char* const tianyi = "https://cloud.189.cn/t/ZbQvAfU7Bz2i";
const char* const pan123 = "https://www.123pan.com/s/abcd-EfGh";
const char* const lanzou = "https://www.lanzoui.com/iAbc12345";
const char* const pan115 = "https://115.com/s/sw3abcd1234";
const char* const uc = "https://drive.uc.cn/s/1a2b3c4d5e6f";
const char* const caiyun = "https://caiyun.139.com/w/i/0F5CJabcDEF";
// An HTML page full of dead-sounding phrases, with a div carrying both "error" and "off" classes.
// That div matches the dead signs of lanzou (div.off) and uc (the error block). Served with a 5xx
// status, it must still give unknown, showing the status is judged before any words.
const char* const downPage =
    "<html><title>分享不存在</title><div class=\"error off\">您访问的页面暂时不存在，"
    "分享的文件已经被取消了，文件取消分享了，分享已失效</div></html>";

// Rows are grouped by service. Within a group, decoy rows put the service's own dead words where
// the service does not use them to say a share is gone.
const AnswerCase answerCases[] = {
    // 百度网盘's list interface (asked first when the row has no code).
    {"baidu alive", baidu, ok(R"({"errno":0,"list":[{"server_filename":"a.mkv"}]})"),
     Verdict::alive},
    {"baidu alive, files named as if gone", baidu,
     ok(R"({"errno":0,"title":"分享已过期","list":[{"server_filename":"分享的文件已经被取消了.mkv"}]})"),
     Verdict::alive},
    {"baidu asks for the code", baidu, ok(R"({"errno":-12})"), Verdict::needsCode},
    {"baidu gone", baidu, ok(R"({"errno":-7})"), Verdict::dead},
    {"baidu gone (105)", baidu, ok(R"({"errno":105})"), Verdict::dead},
    {"baidu rate-limited", baidu, ok(R"({"errno":-62})"), Verdict::unknown},
    {"baidu errno never seen", baidu, ok(R"({"errno":-3})"), Verdict::unknown},
    {"baidu's old page with dead words", baidu, ok("<div>分享的文件已经被取消了</div>"),
     Verdict::unknown},
    {"baidu's 5xx page", baidu, status(503, downPage), Verdict::unknown},
    {"baidu moves to verification", baidu,
     ok("<title>百度安全验证</title>", "https://wappass.baidu.com/static/captcha/x"),
     Verdict::unknown},
    {"baidu's code is wrong", baidu, ok(R"({"errno":-9})"), Verdict::needsCode, "ab12",
     "提取码不对"},
    // 阿里云盘: 400 is how it says "gone", with a code naming why.
    {"aliyun alive", aliyun, ok(R"({"file_infos":[{"file_name":"a.mkv"}],"has_pwd":false})"),
     Verdict::alive},
    {"aliyun alive, named as if gone", aliyun,
     ok(R"({"share_name":"ShareLink.Cancelled 已删除","file_infos":[{"file_name":"已失效.mkv"}]})"),
     Verdict::alive},
    {"aliyun needs a code", aliyun, ok(R"({"file_infos":[],"has_pwd":true})"), Verdict::needsCode},
    {"aliyun needs a code the row has", aliyun, ok(R"({"has_pwd":true})"), Verdict::needsCode,
     "ab12", "提取码未能验证"},
    {"aliyun not found", aliyun, status(400, R"({"code":"NotFound.ShareLink","message":"x"})"),
     Verdict::dead},
    {"aliyun cancelled", aliyun, status(400, R"({"code":"ShareLink.Cancelled"})"), Verdict::dead},
    {"aliyun 400 naming something else", aliyun, status(400, R"({"code":"InvalidParameter"})"),
     Verdict::unknown},
    {"aliyun 5xx naming a gone share", aliyun, status(500, R"({"code":"NotFound.ShareLink"})"),
     Verdict::unknown},
    {"aliyun with no files", aliyun, ok(R"({"file_infos":[]})"), Verdict::dead},
    {"aliyun rate-limited", aliyun, status(429, "{}"), Verdict::unknown},
    {"aliyun answers HTML", aliyun, ok("<html><body>error</body></html>"), Verdict::unknown},
    {"aliyun's JSON is cut", aliyun, ok(R"({"file_infos":[{"file)"), Verdict::unknown},
    {"aliyun's JSON is a list", aliyun, ok("[1,2]"), Verdict::unknown},
    {"aliyun's has_pwd is a text", aliyun, ok(R"({"has_pwd":"yes","file_infos":7})"),
     Verdict::unknown},
    // 夸克网盘's token answer (its files are read on the second request).
    {"quark's code is wrong", quark, ok(R"({"code":41008,"message":"提取码错误"})"),
     Verdict::needsCode, "Qk8z", "提取码不对"},
    {"quark's 5xx page", quark, status(502, downPage), Verdict::unknown},
    // 天翼云盘
    {"tianyi alive", tianyi, ok(R"({"res_code":0,"shareId":12345})"), Verdict::alive},
    {"tianyi alive, named as if gone", tianyi,
     ok(R"({"res_code":0,"shareId":1,"fileName":"ShareNotFound 已过期.zip"})"), Verdict::alive},
    {"tianyi needs a code", tianyi, ok(R"({"res_code":0,"needAccessCode":1})"), Verdict::needsCode},
    {"tianyi not found", tianyi, ok(R"({"res_code":"ShareInfoNotFound"})"), Verdict::dead},
    {"tianyi expired", tianyi, ok(R"({"res_code":"ShareExpiredError"})"), Verdict::dead},
    {"tianyi's 404", tianyi, status(404, R"({"res_code":"ShareInfoNotFound"})"), Verdict::unknown},
    {"no answer at all", tianyi, {.failure = "connection refused"}, Verdict::unknown},
    // 123云盘
    {"123pan alive", pan123, ok(R"({"code":0,"data":{"HasPwd":false}})"), Verdict::alive},
    {"123pan needs a code", pan123, ok(R"({"code":0,"data":{"HasPwd":true}})"), Verdict::needsCode},
    {"123pan gone", pan123, ok(R"({"code":5103,"message":"分享页面不存在"})"), Verdict::dead},
    {"123pan answers HTML", pan123, ok("<!DOCTYPE html><html>分享页面不存在</html>"),
     Verdict::unknown},
    {"123pan's data is a list", pan123, ok(R"({"code":0,"data":[true]})"), Verdict::alive},
    // 蓝奏云: only its message element (div.off) says a share is gone.
    {"lanzou's page with no sign described", lanzou, ok("<div id=\"filename\">a.zip</div>"),
     Verdict::unknown},
    {"lanzou cancelled", lanzou,
     ok("<div class=\"off\"><div class=\"off0\"></div>来晚啦...文件取消分享了</div>"),
     Verdict::dead},
    {"lanzou's live share named as if gone", lanzou,
     ok("<title>不存在的房间.zip - 蓝奏云</title><div id=\"filename\">不存在的房间.zip</div>"
        "<script>var tip='文件取消分享了';</script>"),
     Verdict::unknown},
    {"lanzou's message holds only a script", lanzou,
     ok("<div class=\"off\"><script>var t='来晚啦';</script>a.zip</div>"), Verdict::unknown},
    {"lanzou's 5xx page", lanzou, status(503, downPage), Verdict::unknown},
    {"lanzou needs a code", lanzou, ok("<input type=\"text\" id=\"pwd\">"), Verdict::needsCode},
    {"lanzou's text asks for a password", lanzou, ok("<p>输入密码</p>"), Verdict::unknown},
    {"lanzou computes a cookie", lanzou, ok("<script>var arg1='3A7F';</script>"), Verdict::unknown},
    // 115: the share's state before its list.
    {"115 alive", pan115, ok(R"({"state":true,"data":{"shareinfo":{"share_state":"1"}}})"),
     Verdict::alive},
    {"115 expired but listing files", pan115,
     ok(R"({"state":true,"data":{"shareinfo":{"share_state":7},"list":[{"n":"a.mkv"}]}})"),
     Verdict::dead},
    {"115 needs a code", pan115, ok(R"({"state":false,"error":"请输入访问码"})"),
     Verdict::needsCode},
    {"115's code is wrong", pan115, ok(R"({"state":false,"error":"访问码错误"})"),
     Verdict::needsCode, "q1w2", "提取码不对"},
    {"115 cancelled", pan115, ok(R"({"state":false,"error":"分享已取消"})"), Verdict::dead},
    {"115 expired", pan115, ok(R"({"state":false,"error":"链接已过期"})"), Verdict::dead},
    {"115 error naming the link otherwise", pan115,
     ok(R"({"state":false,"error":"该链接访问过于频繁"})"), Verdict::unknown},
    {"115's state is a text", pan115, ok(R"({"state":"cloud.cnx"})"), Verdict::unknown},
    // UC网盘: only its error block says a share is gone.
    {"uc gone", uc, ok("<div class=\"error\">分享已失效</div>"), Verdict::dead},
    {"uc's live share with a file named as if gone", uc,
     ok("<title>UC网盘-违规内容已删除</title><div class=\"file\">误删除文件恢复工具.zip</div>"),
     Verdict::unknown},
    {"uc's 5xx page", uc, status(503, downPage), Verdict::unknown},
    {"uc needs a code", uc, ok("<input type=\"password\" name=\"c\">"), Verdict::needsCode},
    // 移动云盘
    {"caiyun alive", caiyun, ok(R"({"code":0,"data":{"isPasswd":"0"}})"), Verdict::alive},
    {"caiyun needs a code", caiyun, ok(R"({"code":0,"data":{"isPasswd":"1"}})"),
     Verdict::needsCode},
    {"caiyun refuses", caiyun, ok(R"({"code":9,"desc":"链接不存在"})"), Verdict::unknown},
};

// Each row becomes one test under the Services prefix.
INSTANTIATE_TEST_SUITE_P(Services, Checkers, ::testing::ValuesIn(answerCases));

// Port 8 on loopback. These origins only shape the expected addresses, since the tests build and
// read requests without sending them.
const CheckOrigins local{{ShareKind::quark, "http://127.0.0.1:8"},
                         {ShareKind::baidu, "http://127.0.0.1:8"},
                         {ShareKind::pan123, "http://127.0.0.1:8"}};

// Quark asks twice: a token (with the code), then the share's files with that token, which
// holds '+', '/' and '=' and goes percent-encoded.
TEST(TwoStepCheckers, QuarkAsksForATokenThenTheFiles) {
    const ShareLink share = shareOf(quark, "Qk8z");
    // With a code, quark's first request is a POST of pwd_id and passcode to the token path under
    // the given origin.
    const std::optional<CheckRequest> first = firstCheckRequest(share, local);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->post);
    EXPECT_EQ(first->address, "http://127.0.0.1:8/1/clouddrive/share/sharepage/token");
    EXPECT_EQ(first->body, R"({"pwd_id":"3f9a1c2b7d4e","passcode":"Qk8z"})");

    // A successful token answer gives no verdict, only the next request. Its stoken "T+1/a==" is
    // percent-encoded into the query as "T%2B1%2Fa%3D%3D".
    const CheckStep token =
        readCheckAnswer(share, 0, ok(R"({"code":0,"data":{"stoken":"T+1/a=="}})"), local);
    ASSERT_FALSE(token.verdict.has_value());
    ASSERT_TRUE(token.next.has_value());
    EXPECT_EQ(token.next->address,
              "http://127.0.0.1:8/1/clouddrive/share/sharepage/"
              "detail?pwd_id=3f9a1c2b7d4e&stoken=T%2B1%2Fa%3D%3D&pdir_fid=0&_page=1&_size=50");
    // `step` is the request whose answer `answer` is: 0 for the token, 1 for the file list.
    struct Case {
        int step;
        const char* answer;
        Verdict verdict;
    };
    // At step 1, file names do not matter, an empty list is dead, and data without a list is
    // unknown. At step 0, only the codes 41004 and 41011 are dead: code 5 with a dead-sounding
    // message stays unknown.
    for (const Case& c : {
             Case{1, R"({"code":0,"data":{"list":[{"file_name":"已失效.mkv"}]}})", Verdict::alive},
             Case{1, R"({"code":0,"data":{"list":[]}})", Verdict::dead},
             Case{1, R"({"code":0,"data":{}})", Verdict::unknown},
             Case{0, R"({"code":1,"message":"需要提取码"})", Verdict::needsCode},
             Case{0, R"({"code":41004})", Verdict::dead},
             Case{0, R"({"code":41011})", Verdict::dead},
             Case{0, R"({"code":0,"data":{}})", Verdict::unknown},
             Case{0, R"({"code":5,"message":"分享地址已失效"})", Verdict::unknown},
         }) {
        SCOPED_TRACE(c.answer);
        // Dereferences the verdict directly, so every case must end in a verdict.
        EXPECT_EQ(readCheckAnswer(share, c.step, ok(c.answer), local).verdict->verdict, c.verdict);
    }
}

// Baidu with a code tries it first and carries the key it answers to the file list.
TEST(TwoStepCheckers, BaiduTriesTheCodeThenListsWithItsKey) {
    // With a code, baidu first POSTs it to verify, with the id minus its leading 1 as surl.
    const ShareLink share = shareOf(baidu, "x7k2");
    const CheckRequest verify = *firstCheckRequest(share, local);
    EXPECT_TRUE(verify.post);
    EXPECT_EQ(verify.address, "http://127.0.0.1:8/share/verify?surl=AbCdEf");
    EXPECT_EQ(verify.body, "pwd=x7k2&vcode=&vcode_str=");
    // The randsk in the verify answer is carried unchanged, already encoded, as the BDCLND cookie
    // on a GET of the list.
    const CheckStep keyed =
        readCheckAnswer(share, 0, ok(R"({"errno":0,"randsk":"Rk%2B/x="})"), local);
    ASSERT_TRUE(keyed.next.has_value());
    EXPECT_EQ(keyed.next->address,
              "http://127.0.0.1:8/share/list?web=1&page=1&num=100&shorturl=AbCdEf&root=1");
    EXPECT_FALSE(keyed.next->post);
    EXPECT_NE(keyed.next->headers.find("Cookie: BDCLND=Rk%2B/x="), std::string::npos);
    // An empty list, whole: nothing in it, said.
    EXPECT_EQ(readCheckAnswer(share, 1, ok(R"({"errno":0,"list":[]})"), local).verdict,
              (CheckVerdict{Verdict::alive, "", ShareDetails{.size = 0, .fileCount = 0}}));
    // errno 0 without randsk leaves nothing to carry to the list, so it is unknown.
    EXPECT_EQ(readCheckAnswer(share, 0, ok(R"({"errno":0})"), local).verdict->verdict,
              Verdict::unknown)
        << "a right code without its key";
    // Without a code: the list at once.
    EXPECT_EQ(firstCheckRequest(shareOf(baidu), local)->address,
              "http://127.0.0.1:8/share/list?web=1&page=1&num=100&shorturl=AbCdEf&root=1");
}

// 123 behind a code asks for the files with the row's code; one without a code is alive from
// its information and asks for its files (an empty code) only to say what it holds.
TEST(TwoStepCheckers, Pan123TriesTheCodeOnTheFileList) {
    // An open share gives alive at step 0 and also a next list request with an empty SharePwd.
    // That request exists only to read what the share holds.
    const CheckStep open =
        readCheckAnswer(shareOf(pan123, ""), 0, ok(R"({"code":0,"data":{"HasPwd":false}})"), local);
    EXPECT_EQ(open.verdict, (CheckVerdict{Verdict::alive, ""}));
    ASSERT_TRUE(open.next.has_value());
    EXPECT_EQ(open.next->address,
              "http://127.0.0.1:8/api/share/get?limit=100&next=1&orderBy=file_name&"
              "orderDirection=asc&shareKey=abcd-EfGh&SharePwd=&ParentFileId=0&Page=1");

    // With the code 9x8y and HasPwd true, the next request puts the row's code into SharePwd.
    const ShareLink share = shareOf(pan123, "9x8y");
    const CheckStep more =
        readCheckAnswer(share, 0, ok(R"({"code":0,"data":{"HasPwd":true}})"), local);
    ASSERT_TRUE(more.next.has_value());
    EXPECT_EQ(more.next->address,
              "http://127.0.0.1:8/api/share/get?limit=100&next=1&orderBy=file_name&"
              "orderDirection=asc&shareKey=abcd-EfGh&SharePwd=9x8y&ParentFileId=0&Page=1");
    // An empty InfoList at step 1 is a whole list: alive, with size 0 and count 0.
    EXPECT_EQ(readCheckAnswer(share, 1, ok(R"({"code":0,"data":{"InfoList":[]}})"), local).verdict,
              (CheckVerdict{Verdict::alive, "", ShareDetails{.size = 0, .fileCount = 0}}));
    // On the list, 5104 means the row's code is wrong, so the verdict is needsCode.
    EXPECT_EQ(
        readCheckAnswer(share, 1, ok(R"({"code":5104,"message":"提取码错误"})"), local).verdict,
        (CheckVerdict{Verdict::needsCode, "提取码不对"}));
    // Any other list code is unknown.
    EXPECT_EQ(readCheckAnswer(share, 1, ok(R"({"code":1,"message":"?"})"), local).verdict->verdict,
              Verdict::unknown);
}

// Each service's first request, literally as it is described to be asked.
TEST(CheckRequests, AreWhatEachServiceIsAskedWith) {
    // `header` is searched for inside the request's headers, so an empty one always matches.
    struct Case {
        const char* link;
        const char* code;
        const char* address;
        bool post;
        const char* body;
        const char* header;
    };
    for (const Case& c : {
             Case{aliyun, "",
                  "https://api.aliyundrive.com/adrive/v3/share_link/"
                  "get_share_by_anonymous?share_id=hN7sK2mQpLx",
                  true, R"({"share_id":"hN7sK2mQpLx"})", "Content-Type: application/json"},
             Case{tianyi, "",
                  "https://cloud.189.cn/api/open/share/"
                  "getShareInfoByCodeV2.action?shareCode=ZbQvAfU7Bz2i",
                  false, "", "Accept: application/json"},
             Case{pan123, "", "https://www.123pan.com/api/share/info?shareKey=abcd-EfGh", false, "",
                  ""},
             Case{pan115, "q1w2",
                  "https://webapi.115.com/share/snap?share_code=sw3abcd1234&"
                  "receive_code=q1w2&offset=0&limit=20&cid=",
                  false, "", ""},
             Case{caiyun, "", "https://caiyun.139.com/stapi/custom/outlink/brief", true,
                  "linkId=0F5CJabcDEF", "application/x-www-form-urlencoded"},
             Case{uc, "", "https://drive.uc.cn/s/1a2b3c4d5e6f", false, "", "Mobile"},
             Case{"https://www.lanzoux.com/b0abc12", "", "https://www.lanzoux.com/b0abc12", false,
                  "", ""}, // on the link's own host
             Case{"wwx.lanzn.com/iAbc12345", "", "https://wwx.lanzn.com/iAbc12345", false, "", ""},
             Case{quark, "a\"b", "https://drive-h.quark.cn/1/clouddrive/share/sharepage/token",
                  true, R"({"pwd_id":"3f9a1c2b7d4e","passcode":"a\"b"})", ""},
         }) {
        SCOPED_TRACE(c.link);
        const CheckRequest request = *firstCheckRequest(shareOf(c.link, c.code));
        EXPECT_EQ(request.address, c.address);
        EXPECT_EQ(request.post, c.post);
        EXPECT_EQ(request.body, c.body);
        EXPECT_NE(request.headers.find(c.header), std::string::npos) << request.headers;
    }
    // A kind with no checker has no first request at all.
    EXPECT_FALSE(firstCheckRequest(shareOf("https://pan.xunlei.com/s/VNaBcDeFgH")).has_value());
}

} // namespace
} // namespace shareseek
