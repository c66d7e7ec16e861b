#include "checks/share_checkers.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

ShareLink shareOf(const char* address, const char* code = "") {
    ShareLink link = *recogniseShareLink(address);
    if (*code)
        link.code = code;
    return link;
}

CheckAnswer ok(std::string body, std::string finalAddress = {}) {
    return {.httpStatus = 200, .finalAddress = std::move(finalAddress), .body = std::move(body)};
}

struct AnswerCase {
    const char* name;
    const char* link;
    CheckAnswer answer;
    Verdict verdict;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Checkers : public ::testing::TestWithParam<AnswerCase> {};

// Each answer the services are described to give, and hostile ones: what is not recognised
// is unknown, never dead.
TEST_P(Checkers, ReadEachAnswerAsItsServiceMeansIt) {
    const AnswerCase& c = GetParam();
    const CheckStep step = readCheckAnswer(shareOf(c.link), 0, c.answer);
    ASSERT_TRUE(step.verdict.has_value());
    EXPECT_EQ(step.verdict->verdict, c.verdict) << step.verdict->reason;
    EXPECT_EQ(step.verdict->verdict == Verdict::unknown, !step.verdict->reason.empty());
}

const char* const baidu = "https://pan.baidu.com/s/1AbCdEf";
const char* const aliyun = "https://www.alipan.com/s/hN7sK2mQpLx";
const char* const tianyi = "https://cloud.189.cn/t/ZbQvAfU7Bz2i";
const char* const pan123 = "https://www.123pan.com/s/abcd-EfGh";
const char* const lanzou = "https://www.lanzoui.com/iAbc12345";
const char* const pan115 = "https://115.com/s/sw3abcd1234";
const char* const uc = "https://drive.uc.cn/s/1a2b3c4d5e6f";
const char* const caiyun = "https://caiyun.139.com/w/i/0F5CJabcDEF";
const std::string baiduPage = "https://pan.baidu.com/s/1AbCdEf";

const AnswerCase answerCases[] = {
    {"baidu alive", baidu, ok("<div>过期时间：永久有效</div>", baiduPage), Verdict::alive},
    {"baidu asks for the code", baidu, ok("<dd>请输入提取码</dd>", baiduPage), Verdict::needsCode},
    {"baidu cancelled", baidu, ok("啊哦，分享的文件已经被取消了", baiduPage), Verdict::dead},
    {"baidu expired", baidu, ok("分享已过期", baiduPage), Verdict::dead},
    {"baidu's error page", baidu, ok("", "https://pan.baidu.com/error/404.html"), Verdict::dead},
    {"baidu moves to verification", baidu,
     ok("<title>百度安全验证</title>", "https://wappass.baidu.com/static/captcha/x"),
     Verdict::unknown},
    {"baidu's page says nothing known", baidu, ok("<html>new layout</html>", baiduPage),
     Verdict::unknown},
    {"aliyun alive", aliyun, ok(R"({"file_infos":[{"file_name":"a.mkv"}],"has_pwd":false})"),
     Verdict::alive},
    {"aliyun needs a code", aliyun, ok(R"({"file_infos":[],"has_pwd":true})"), Verdict::needsCode},
    {"aliyun not found",
     aliyun,
     {.httpStatus = 400, .body = R"({"code":"NotFound.ShareLink","message":"x"})"},
     Verdict::dead},
    {"aliyun cancelled",
     aliyun,
     {.httpStatus = 400, .body = R"({"code":"ShareLink.Cancelled"})"},
     Verdict::dead},
    {"aliyun with no files", aliyun, ok(R"({"file_infos":[]})"), Verdict::dead},
    {"aliyun rate-limited", aliyun, {.httpStatus = 429, .body = "{}"}, Verdict::unknown},
    {"aliyun answers HTML", aliyun, ok("<html><body>error</body></html>"), Verdict::unknown},
    {"aliyun's JSON is cut", aliyun, ok(R"({"file_infos":[{"file)"), Verdict::unknown},
    {"aliyun's JSON is a list", aliyun, ok("[1,2]"), Verdict::unknown},
    {"tianyi alive", tianyi, ok(R"({"res_code":0,"shareId":12345})"), Verdict::alive},
    {"tianyi needs a code", tianyi, ok(R"({"res_code":0,"needAccessCode":1})"), Verdict::needsCode},
    {"tianyi not found", tianyi, ok(R"({"res_code":"ShareInfoNotFound"})"), Verdict::dead},
    {"tianyi expired", tianyi, ok(R"({"res_code":"ShareExpiredError"})"), Verdict::dead},
    {"123pan alive", pan123, ok(R"({"code":0,"data":{"HasPwd":false}})"), Verdict::alive},
    {"123pan needs a code", pan123, ok(R"({"code":0,"data":{"HasPwd":true}})"), Verdict::needsCode},
    {"123pan gone", pan123, ok(R"({"code":5103,"message":"分享页面不存在"})"), Verdict::dead},
    {"123pan answers HTML", pan123, ok("<!DOCTYPE html><html></html>"), Verdict::unknown},
    {"lanzou's page with no sign described", lanzou, ok("<div id=\"filename\">a.zip</div>"),
     Verdict::unknown},
    {"lanzou cancelled", lanzou, ok("文件取消分享了"), Verdict::dead},
    {"lanzou needs a code", lanzou, ok("<input id=\"pwd\">"), Verdict::needsCode},
    {"lanzou computes a cookie", lanzou, ok("<script>var arg1='3A7F';</script>"), Verdict::unknown},
    {"115 alive", pan115, ok(R"({"state":true,"data":{}})"), Verdict::alive},
    {"115 needs a code", pan115, ok(R"({"state":false,"error":"请输入访问码"})"),
     Verdict::needsCode},
    {"115 cancelled", pan115, ok(R"({"state":false,"error":"分享已取消"})"), Verdict::dead},
    {"uc gone", uc, ok("<div class=\"error\">分享已失效</div>"), Verdict::dead},
    {"caiyun alive", caiyun, ok(R"({"code":0,"data":{"isPasswd":"0"}})"), Verdict::alive},
    {"caiyun needs a code", caiyun, ok(R"({"code":0,"data":{"isPasswd":"1"}})"),
     Verdict::needsCode},
    {"caiyun refuses", caiyun, ok(R"({"code":9,"desc":"?"})"), Verdict::unknown},
    {"no answer at all", tianyi, {.failure = "connection refused"}, Verdict::unknown},
    // Fields of another type than described: read as absent, never thrown over.
    {"115's state is a text", pan115, ok(R"({"state":"cloud.cnx"})"), Verdict::unknown},
    {"aliyun's has_pwd is a text", aliyun, ok(R"({"has_pwd":"yes","file_infos":7})"),
     Verdict::unknown},
    {"123pan's data is a list", pan123, ok(R"({"code":0,"data":[true]})"), Verdict::alive},
};

INSTANTIATE_TEST_SUITE_P(Services, Checkers, ::testing::ValuesIn(answerCases));

// Quark asks twice: a token (with the code), then the share's files with that token.
TEST(QuarkChecker, AsksForATokenThenTheFiles) {
    const ShareLink share = shareOf("https://pan.quark.cn/s/3f9a1c2b7d4e", "Qk8z");
    const CheckOrigins local{{ShareKind::quark, "http://127.0.0.1:8"}};
    const std::optional<CheckRequest> first = firstCheckRequest(share, local);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->post);
    EXPECT_EQ(first->address, "http://127.0.0.1:8/1/clouddrive/share/sharepage/token");
    EXPECT_EQ(first->body, R"({"pwd_id":"3f9a1c2b7d4e","passcode":"Qk8z"})");

    const CheckStep token =
        readCheckAnswer(share, 0, ok(R"({"code":0,"data":{"stoken":"T1"}})"), local);
    ASSERT_FALSE(token.verdict.has_value());
    ASSERT_TRUE(token.next.has_value());
    EXPECT_EQ(
        token.next->address,
        "http://127.0.0.1:8/1/clouddrive/share/sharepage/detail?pwd_id=3f9a1c2b7d4e&stoken=T1");
    EXPECT_EQ(readCheckAnswer(share, 1, ok(R"({"code":0,"data":{"list":[{"fid":"1"}]}})"), local)
                  .verdict->verdict,
              Verdict::alive);
    EXPECT_EQ(
        readCheckAnswer(share, 1, ok(R"({"code":0,"data":{"list":[]}})"), local).verdict->verdict,
        Verdict::dead);

    struct Case {
        const char* answer;
        Verdict verdict;
    };
    for (const Case& c :
         {Case{R"({"code":41008,"message":"x"})", Verdict::needsCode},
          Case{R"({"code":1,"message":"需要提取码"})", Verdict::needsCode},
          Case{R"({"code":41004})", Verdict::dead}, Case{R"({"code":41011})", Verdict::dead},
          Case{R"({"code":0,"data":{}})", Verdict::unknown}}) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(readCheckAnswer(share, 0, ok(c.answer), local).verdict->verdict, c.verdict);
    }
}

TEST(CheckRequests, AreWhatEachServiceIsAskedWith) {
    EXPECT_EQ(firstCheckRequest(shareOf(baidu))->address, "https://pan.baidu.com/s/1AbCdEf");
    const CheckRequest ali = *firstCheckRequest(shareOf(aliyun));
    EXPECT_TRUE(ali.post);
    EXPECT_EQ(ali.body, R"({"share_id":"hN7sK2mQpLx"})");
    EXPECT_EQ(firstCheckRequest(shareOf(pan115, "q1w2"))->address,
              "https://webapi.115.com/share/snap?share_code=sw3abcd1234&receive_code=q1w2&offset=0"
              "&limit=20&cid=");
    EXPECT_EQ(firstCheckRequest(shareOf(caiyun))->body, "linkId=0F5CJabcDEF");
    EXPECT_FALSE(firstCheckRequest(shareOf("https://pan.xunlei.com/s/VNaBcDeFgH")).has_value());
}

} // namespace
} // namespace shareseek
