/*
 * Checks how share links and their access codes are recognised. A table of addresses drives a
 * parameterised test: each address must be recognised as a share of the expected kind, with its
 * canonical address and code, or not recognised at all. Further tests check that openingAddress
 * puts a code back into the address only where the service takes it there, that codeBesideLink
 * picks the nearest labelled code within reach of a link, and that codeMentions lists every
 * labelled code in order.
 */
#include "shares/share_codes.h"
#include "shares/share_link.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// An empty kind means the address is not a share. An empty canonical or code means the address has
// none.
struct LinkCase {
    const char* address;
    std::optional<ShareKind> kind; // nothing: no share
    const char* canonical = "";
    const char* code = "";
};

// gtest finds this function by argument lookup and uses it to name a failing case by its address.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.address;
}

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, AreRecognisedByHostAndForm) {
    const LinkCase& c = GetParam();
    const std::optional<ShareLink> link = recogniseShareLink(c.address);
    // Recognition must match the table in both directions: no share for a row without a kind, and
    // a share for every row with one.
    ASSERT_EQ(link.has_value(), c.kind.has_value());
    if (!link)
        return;
    EXPECT_EQ(link->kind, *c.kind);
    EXPECT_EQ(link->canonical, c.canonical);
    EXPECT_EQ(link->code, c.code);
}

const LinkCase linkCases[] = {
    // Every kind, its forms and alternate domains.
    {"https://pan.baidu.com/s/1AbC-d_9xYz", ShareKind::baidu,
     "https://pan.baidu.com/s/1AbC-d_9xYz"},
    {"http://pan.baidu.com/s/1AbCdEf?pwd=x7k2", ShareKind::baidu, "https://pan.baidu.com/s/1AbCdEf",
     "x7k2"},
    {"pan.baidu.com/share/init?surl=AbCdEf&pwd=ab12", ShareKind::baidu,
     "https://pan.baidu.com/s/1AbCdEf", "ab12"},
    {"https://PAN.BAIDU.COM/s/1AbCdEf", ShareKind::baidu, "https://pan.baidu.com/s/1AbCdEf"},
    {"https://www.alipan.com/s/hN7sK2mQpLx", ShareKind::aliyun,
     "https://www.alipan.com/s/hN7sK2mQpLx"},
    {"https://www.aliyundrive.com/t/hN7sK2mQpLx", ShareKind::aliyun,
     "https://www.alipan.com/t/hN7sK2mQpLx"},
    {"https://pan.quark.cn/s/3f9a1c2b7d4e#/list/share", ShareKind::quark,
     "https://pan.quark.cn/s/3f9a1c2b7d4e"},
    {"https://pan.quark.cn/s/3f9a1c2b7d4e?passcode=Qk8z", ShareKind::quark,
     "https://pan.quark.cn/s/3f9a1c2b7d4e", "Qk8z"},
    {"https://cloud.189.cn/t/ZbQvAfU7Bz2i", ShareKind::tianyi,
     "https://cloud.189.cn/t/ZbQvAfU7Bz2i"},
    {"https://cloud.189.cn/web/share?code=ZbQvAfU7Bz2i", ShareKind::tianyi,
     "https://cloud.189.cn/t/ZbQvAfU7Bz2i"},
    {"https://h5.cloud.189.cn/share.html#/t/ZbQvAfU7Bz2i", ShareKind::tianyi,
     "https://cloud.189.cn/t/ZbQvAfU7Bz2i"},
    {"https://www.123pan.com/s/abcd-EfGh?pwd=9x8y", ShareKind::pan123,
     "https://www.123pan.com/s/abcd-EfGh", "9x8y"},
    {"https://www.123865.com/s/abcd-EfGh", ShareKind::pan123, "https://www.123pan.com/s/abcd-EfGh"},
    {"https://wwi.lanzoui.com/iAbc12345", ShareKind::lanzou, "https://www.lanzoui.com/iAbc12345"},
    {"https://www.lanzoux.com/b0abcd1234", ShareKind::lanzou, "https://www.lanzoui.com/b0abcd1234"},
    {"https://lanzn.com/s/xyz123", ShareKind::lanzou, "https://www.lanzoui.com/s/xyz123"},
    {"https://115.com/s/sw3abcd1234?password=q1w2", ShareKind::pan115,
     "https://115.com/s/sw3abcd1234", "q1w2"},
    {"https://anxia.com/s/sw3abcd1234", ShareKind::pan115, "https://115.com/s/sw3abcd1234"},
    {"https://pan.xunlei.com/s/VNaBcDeFgH?pwd=ab3d", ShareKind::xunlei,
     "https://pan.xunlei.com/s/VNaBcDeFgH", "ab3d"},
    {"https://fast.uc.cn/s/1a2b3c4d5e6f", ShareKind::uc, "https://drive.uc.cn/s/1a2b3c4d5e6f"},
    {"https://caiyun.139.com/m/i?0F5CJabcDEF", ShareKind::caiyun,
     "https://caiyun.139.com/w/i/0F5CJabcDEF"},
    {"https://yun.139.com/shareweb/#/w/i/0F5CJabcDEF", ShareKind::caiyun,
     "https://caiyun.139.com/w/i/0F5CJabcDEF"},
    // A code the service cannot have is no code.
    {"https://pan.baidu.com/s/1AbCdEf?pwd=toolong1", ShareKind::baidu,
     "https://pan.baidu.com/s/1AbCdEf"},
    // Known hosts, no share.
    {"https://pan.baidu.com/", std::nullopt},
    {"https://pan.baidu.com/disk/home", std::nullopt},
    {"https://pan.quark.cn/s/", std::nullopt},
    {"https://www.lanzoui.com/help.php", std::nullopt},
    {"https://www.lanzoui.com/account", std::nullopt},
    {"https://www.lanzoui.com/u/abc123x/more", std::nullopt},
    {"https://cloud.189.cn/web/main/", std::nullopt},
    // Hostile or foreign addresses.
    {"https://pan.baidu.com@evil.example/s/1AbCdEf", std::nullopt},
    {"https://evil.example/pan.baidu.com/s/1AbCdEf", std::nullopt},
    {"https://pan.baidu.com.evil.example/s/1AbCdEf", std::nullopt},
    {"https://notpan.baidu.com.cn/s/1AbCdEf", std::nullopt},
    {"https://lanzou1.com/iAbc12345", std::nullopt},
    {"javascript:alert(1)//pan.baidu.com/s/1AbCdEf", std::nullopt},
    {"https://pan.baidu.com/s/1Ab<script>", std::nullopt},
    {"http://www.baidu.com/link?url=pan.baidu.com-1", std::nullopt},
    {"", std::nullopt},
};

// Each table row runs as its own AreRecognisedByHostAndForm case.
INSTANTIATE_TEST_SUITE_P(Shares, Links, ::testing::ValuesIn(linkCases));

// Baidu takes its code in the address as pwd, so the code recognised from the address is put back
// in.
TEST(ShareLinks, OpenWithTheCodeWhereTheServiceTakesIt) {
    EXPECT_EQ(openingAddress(*recogniseShareLink("https://pan.baidu.com/s/1AbCdEf?pwd=x7k2")),
              "https://pan.baidu.com/s/1AbCdEf?pwd=x7k2");
    ShareLink aliyun = *recogniseShareLink("https://www.alipan.com/s/hN7sK2mQpLx");
    aliyun.code = "ab12"; // written beside it: the service takes it on its page, not in the address
    EXPECT_EQ(openingAddress(aliyun), "https://www.alipan.com/s/hN7sK2mQpLx");
}

// The link is given as its start and end offsets in the text, and the code must lie within reach
// before or after it.
TEST(ShareCodes, TheNearestCodeWithinReachIsTheLinks) {
    struct Case {
        const char* name;
        std::string text;
        std::string link;
        std::optional<std::string> code;
    };
    const std::string link = "https://pan.quark.cn/s/3f9a1c2b7d4e";
    const Case cases[] = {
        {"after, full-width colon", link + " 提取码：Qk8z", link, "Qk8z"},
        {"before, ASCII colon and spaces", "访问码 : 7h3k " + link, link, "7h3k"},
        {"密码 in a parenthesis", link + "（密码：ab1）", link, "ab1"},
        {"pwd in any case", link + " PWD: 8k2m", link, "8k2m"},
        {"nearest wins", "提取码：far1 资源 " + link + " 提取码：near", link, "near"},
        {"too far after", link + " 这是一段很长很长的说明文字 提取码：late", link, std::nullopt},
        {"too far before", "提取码：aaaa 一二三四五六七八九十一二三四五六七八九十一二 " + link,
         link, std::nullopt},
        {"no colon, no code", link + " 提取码 abcd", link, std::nullopt},
        {"a run too long is none", link + " 提取码：abcdefghijk", link, std::nullopt},
        {"pwd inside a word is none", link + " xpwd:abcd", link, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case contains its link, so find never returns npos here.
        const std::size_t at = c.text.find(c.link);
        EXPECT_EQ(codeBesideLink(c.text, at, at + c.link.size()), c.code);
    }
}

// Both colon widths are read, and mentions come back in the order they appear in the text.
TEST(ShareCodes, EveryMentionIsFoundInOrder) {
    const auto mentions = codeMentions("提取码:ab12 和 访问码：cd34，密码: ef5");
    ASSERT_EQ(mentions.size(), 3u);
    EXPECT_EQ(mentions[0].code, "ab12");
    EXPECT_EQ(mentions[1].code, "cd34");
    EXPECT_EQ(mentions[2].code, "ef5");
}

} // namespace
} // namespace shareseek
