#include "fake_engine/fake_json_services.h"
#include "search/service_results.h"
#include "sources/json_service.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

ServiceResults askFake(const JsonServiceProfile& profile, const fake::FakeJsonServices& services,
                       const std::string& keyword, int page = 1) {
    return fetchServicePage({.profile = &profile,
                             .host = services.host(),
                             .keyword = utf8ToText(keyword),
                             .page = page});
}

// Every built-in service, asked at the fake in its own form: a full first page whose rows
// carry their share address, code, time and file count, the keyword's marks out of the title.
TEST(JsonServices, EachBuiltInServiceGivesItsRowsWithCodeTimeAndFiles) {
    fake::FakeJsonServices services({.pages = 1, .perPage = 30, .lastPage = 4});
    ASSERT_EQ(builtInServices().size(), 5u);
    for (const JsonServiceProfile& profile : builtInServices()) {
        SCOPED_TRACE(profile.name);
        const ServiceResults first = askFake(profile, services, "电影");
        ASSERT_TRUE(first.page.status.succeeded());
        EXPECT_TRUE(first.readable);
        ASSERT_EQ(first.page.hits.size(), 30u);
        EXPECT_TRUE(first.page.nextPage);
        for (std::size_t i = 0; i < first.page.hits.size(); ++i) {
            const Hit& hit = first.page.hits[i];
            const int n = static_cast<int>(i) + 1;
            EXPECT_EQ(hit.address, Text(fake::fakeServiceLink(n)));
            EXPECT_EQ(hit.code, fake::fakeServiceCode(n));
            EXPECT_EQ(hit.time, fake::fakeServiceTime(n));
            EXPECT_EQ(hit.files, 3);
            EXPECT_EQ(hit.pageTitle, "电影 合集 " + std::to_string(n));
        }
        const ServiceResults last = askFake(profile, services, "电影", 2);
        EXPECT_EQ(last.page.hits.size(), 4u);
        EXPECT_FALSE(last.page.nextPage);
    }
}

// A refusal is the service's verification with its words; a body in no form of its own is
// unreadable; an answer past the body cap is a network failure; an empty list is the end.
TEST(JsonServices, RefusalsMalformedHugeAndEmptyAnswersAreTold) {
    fake::FakeJsonServices services;
    const JsonServiceProfile& profile = *builtInService("qkpanso.com");
    struct Case {
        std::string keyword;
        SiteEnd end;
    };
    for (const Case& c :
         {Case{"refuse", SiteEnd::verification}, Case{"malformed", SiteEnd::unreadablePage},
          Case{"huge", SiteEnd::networkFailure}, Case{"nothing", SiteEnd::noNextPage}}) {
        SCOPED_TRACE(c.keyword);
        ServiceResults read = askFake(profile, services, c.keyword);
        SitePager pager(profile.pageCap);
        pager.take(std::move(read.page));
        SiteOutcome outcome;
        judgeService(pager, read.readable, outcome);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_TRUE(pager.last().hits.empty());
    }
}

// The reader alone: the answer's own status, refusal texts, a list left out, lists by kind
// merged with "*", items without a share address left out, file counts of each kind.
TEST(JsonServices, TheReaderTakesOnlyWhatItsProfileDescribes) {
    JsonServiceProfile profile{.list = "data.items.*",
                               .title = "t",
                               .link = "u",
                               .size = "s",
                               .files = "f",
                               .status = "code",
                               .okStatus = {0},
                               .refusals = {"slow down"}};
    struct Case {
        std::string body;
        bool readable;
        std::size_t items;
        std::optional<std::string> refusal;
    };
    const std::string two =
        R"({"code":0,"data":{"items":{"a":[{"t":"<b>x</b>","u":"https://p/1","s":"1.5 GB",)"
        R"("f":7}],"b":[{"t":"y","u":"ftp://no"},{"t":"z","u":"http://p/2","f":[1,2]}]}}})";
    for (const Case& c :
         {Case{two, true, 2, std::nullopt},
          Case{R"({"code":0,"data":{"items":null}})", true, 0, {}},
          Case{R"({"code":0,"data":{}})", false, 0, {}},
          Case{R"({"code":3,"msg":"busy"})", false, 0, "code 3: busy"},
          Case{R"({"msg":"please slow down"})", false, 0, "slow down"}, Case{"[1,2]", false, 0, {}},
          Case{"", false, 0, {}}, Case{R"({"code":"0","data":{"items":{}}})", false, 0, {}}}) {
        SCOPED_TRACE(c.body);
        const JsonServicePage page = readJsonServicePage(profile, c.body);
        EXPECT_EQ(page.readable, c.readable);
        EXPECT_EQ(page.items.size(), c.items);
        EXPECT_EQ(page.refusal, c.refusal);
    }
    const JsonServicePage page = readJsonServicePage(profile, two);
    EXPECT_EQ(page.items[0].title, "x");
    EXPECT_EQ(page.items[0].size, "1.5 GB");
    EXPECT_EQ(page.items[0].files, 7);
    EXPECT_EQ(page.items[1].files, 2);
}

// A user's file: each service read over its form's fields; a file with any fault gives
// nothing and says what is wrong.
TEST(JsonServices, AUsersFileIsReadWholeOrNotAtAll) {
    const ServiceFile good = readServiceFile(
        R"({"services":[{"form":"merged","name":"mine","host":"127.0.0.1:1"},)"
        R"({"name":"other","host":"o.example","list":"r","link":"u","method":"POST",)"
        R"("body":{"q":"{keyword}","p":"{page}"},"page_size":10,"page_cap":2}]})");
    ASSERT_TRUE(good.error.empty()) << good.error;
    ASSERT_EQ(good.services.size(), 2u);
    EXPECT_EQ(good.services[0].list, "data.merged_by_type.*");
    EXPECT_FALSE(good.services[0].post);
    EXPECT_TRUE(good.services[1].post);
    EXPECT_EQ(jsonServiceBody(good.services[1], "a\"b", 2), R"({"p":"2","q":"a\"b"})");
    EXPECT_EQ(jsonServiceAddress(good.services[0], "127.0.0.1:1", "电 影", 1),
              "http://127.0.0.1:1/api/search?kw=%E7%94%B5%20%E5%BD%B1&res=merge");
    for (const std::string bad :
         {"", "[]", R"({"services":{}})", R"({"services":[{"name":"x"}]})",
          R"({"services":[{"form":"odd","name":"x","host":"h","list":"l","link":"u"}]})",
          R"({"services":[{"name":"x","host":"h","list":"l","link":"u","page_size":0}]})",
          R"({"services":[{"name":1,"host":"h","list":"l","link":"u"}]})"}) {
        SCOPED_TRACE(bad);
        const ServiceFile read = readServiceFile(bad);
        EXPECT_FALSE(read.error.empty());
        EXPECT_TRUE(read.services.empty());
    }
}

} // namespace
} // namespace shareseek
