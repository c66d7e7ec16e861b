/*
 * Holds the fixed, compile-time table of engine profiles in the default fallback order, with
 * lookups over it. Each profile's verification lists are spans over the constexpr arrays defined
 * here, and `none` stands for a list with nothing in it. engineProfiles exposes the whole table,
 * and engineNamed finds one entry by name. Both hand out views or pointers into this static table,
 * so they stay valid for the whole run.
 */
#include "sources/engine_profiles.h"

#include "sources/xpath_class.h"
#include <array>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

// verificationOf matches these hosts and paths as prefixes of the answer's final authority and
// path.
constexpr std::array baiduHosts{"wappass.baidu.com"sv};
constexpr std::array baiduPaths{"/static/captcha/"sv};
constexpr std::array baiduTitles{"百度安全验证"sv, "登录百度账号"sv};
// An empty span, so the verification loops and holdsAny over it find nothing.
constexpr std::array<std::string_view, 0> none{};

constexpr std::array bingTitles{"验证码"sv, "人机验证"sv};

constexpr std::array sogouPaths{"/antispider"sv};
constexpr std::array sogouTexts{"请输入验证码"sv, "访问过于频繁"sv};

// pageCap times pageSize bounds how deep each engine is paged: 16 × 50 = 800 results for baidu, 20
// × 30 = 600 for bing, and 50 × 10 = 500 each for sogou and so360. The XPath strings are evaluated
// by readEngineHits: `hits` over the page, and the rest relative to each hit except nextPage. Only
// so360 sets emptyMeansRefused and cookieOnFirstVisit.
constexpr std::array profiles{
    EngineProfile{
        .name = "baidu",
        .caption = u8"百度",
        .host = "www.baidu.com",
        .path = "/s",
        .queryKey = "wd",
        .pageKey = "pn",
        .paging = Paging::offsetFromZero,
        .extra = "&rn=50&ie=utf-8",
        .pageSize = 50,
        .pageCap = 16, // past about 800 results it answers its first page again
        // Every heading whose first link has an address is a hit, wherever it stands: the
        // blocks around it change more often than the heading does.
        .hits = "//h3[(.//a)[1][@href]]",
        .titleLink = "(.//a)[1]",
        .target = "ancestor::*[@mu][1]/@mu",
        .snippet = "(ancestor::*[" XPATH_HAS_CLASS("c-container") "][1]//*[" XPATH_HAS_CLASS(
            "c-abstract") "])[1]",
        .nextPage = "//a[contains(., '下一页')]",
        .verificationHosts = baiduHosts,
        .verificationPaths = baiduPaths,
        .verificationTitles = baiduTitles,
        .verificationTexts = none,
    },
    EngineProfile{
        .name = "bing",
        .caption = u8"必应",
        .host = "cn.bing.com",
        .path = "/search",
        .queryKey = "q",
        .pageKey = "first",
        .paging = Paging::offsetFromOne,
        .extra = "&count=30",
        .pageSize = 30,
        .pageCap = 20,
        .headers = "Accept-Language: zh-CN,zh;q=0.9",
        .hits = "//ol[@id='b_results']/li[" XPATH_HAS_CLASS("b_algo") "]",
        .titleLink = "(.//h2/a[@href])[1]",
        .targetInLink = TargetInLink::bingBase64,
        .snippet = "(.//div[" XPATH_HAS_CLASS("b_caption") "]/p | .//p)[1]",
        .nextPage = "//a[" XPATH_HAS_CLASS("sb_pagN") "]",
        .verificationHosts = none,
        .verificationPaths = none,
        .verificationTitles = bingTitles,
        .verificationTexts = none,
        .verificationNodes =
            "//*[@id='b_captcha'] | //iframe[contains(@src, 'captcha')] | //form[contains(@action, "
            "'validate')]",
    },
    EngineProfile{
        .name = "sogou",
        .caption = u8"搜狗",
        .host = "www.sogou.com",
        .path = "/web",
        .queryKey = "query",
        .pageKey = "page",
        .paging = Paging::pageFromOne,
        .extra = "&ie=utf8",
        .pageSize = 10,
        .pageCap = 50,
        .hits = "//div[" XPATH_HAS_CLASS("vrwrap") " or " XPATH_HAS_CLASS("rb") "][.//h3/a]",
        .titleLink = "(.//h3/a[@href])[1]",
        .target = "(.//@data-url)[1]",
        .snippet = "(.//p)[1]",
        .nextPage = "//a[@id='sogou_next']",
        .verificationHosts = none,
        .verificationPaths = sogouPaths,
        .verificationTitles = none,
        .verificationTexts = sogouTexts,
    },
    EngineProfile{
        .name = "so360",
        .caption = u8"360搜索",
        .host = "www.so.com",
        .path = "/s",
        .queryKey = "q",
        .pageKey = "pn",
        .paging = Paging::pageFromOne,
        .pageSize = 10,
        .pageCap = 50,
        .hits = "//li[" XPATH_HAS_CLASS("res-list") "][.//h3/a]",
        .titleLink = "(.//h3[" XPATH_HAS_CLASS("res-title") "]/a[@href])[1]",
        .target = "(.//h3//a/@data-mdurl)[1]",
        .snippet = "(.//p | .//div[" XPATH_HAS_CLASS("res-desc") "])[1]",
        .nextPage = "//a[@id='snext']",
        .verificationHosts = none,
        .verificationPaths = none,
        .verificationTitles = none,
        .verificationTexts = none,
        .emptyMeansRefused = true,
        .cookieOnFirstVisit = true,
    },
};

} // namespace

// The span views the static array, so callers may keep it.
std::span<const EngineProfile> engineProfiles() {
    return profiles;
}

// Matches the name exactly and case-sensitively, taking the first profile in table order. An
// unknown name gives null.
const EngineProfile* engineNamed(std::string_view name) {
    for (const EngineProfile& profile : profiles)
        if (profile.name == name)
            return &profile;
    return nullptr;
}

} // namespace shareseek
