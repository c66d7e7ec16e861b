#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The fake engine's pages, in its own bytes: results pages in the fixed layout and in today's,
// the verification page, and the hostile pages the tests serve. Apart from the server and its
// gates, so that a test or a benchmark can render a page without serving it.
namespace shareseek::fake {

// The content of one results page, in the layout of the real engine.
struct PageContent {
    std::string shareHost;
    std::string keyword; // UTF-8
    int pageOffset = 0;
    int hits = 0;
    bool nextPage = false;
    std::size_t paddingBytes = 0; // markup around the results, as real pages carry
    bool otherLayout = false;
    std::string hitAddress; // when set, every hit's address
    std::string hitTitle;   // when set, every hit's title
    // When set, hit n's title is hitTitles[n % size], and on today's layout its abstract
    // is hitSnippets[n % size] (HTML, as the page writes it).
    std::vector<std::string> hitTitles, hitSnippets;
    std::string linkHost = "www.baidu.com"; // the host of the engine's redirect addresses
};

// The title (UTF-8, with the keyword wrapped in <em> and </em>) and address of hit `number`
// (from 0, counted across pages) of a host and keyword.
std::string fakeHitTitle(const std::string& shareHost, const std::string& keyword, int number);
std::string fakeHitAddress(const std::string& shareHost, int number,
                           const std::string& linkHost = "www.baidu.com");
// Where the engine's redirect address of hit `number` leads: a share link of the host
// ("https://<host>/s/Rd000001"), answered with a move for odd numbers and with a page that
// sends the browser on for even ones.
std::string fakeResolvedAddress(const std::string& shareHost, int number);
// The engine's answer to "/link?url=<host>-<n>" (an address of fakeHitAddress); "verify" for
// the host moves to the verification page.
std::string fakeRedirectAnswer(const std::string& url);
// On today's layout: the share link a hit's block names as its target ("mu"), on two hits of
// three ("https://<host>/s/Fk000001"), and the code its abstract writes ("提取码：c000"), on
// every other hit.
std::optional<std::string> fakeRealAddress(const std::string& shareHost, int number);
std::optional<std::string> fakeSnippetCode(int number);
// The title of hit `number` on today's layout, as the page writes it (tags, references and
// line breaks in it), and as a reader should give it (UTF-8).
std::string fakeTodaysTitleHtml(const std::string& shareHost, const std::string& keyword,
                                int number);
std::string fakeTodaysTitle(const std::string& shareHost, const std::string& keyword, int number);

std::string renderResultsPage(const PageContent& content);
// The same content in today's layout: every hit a block whose heading holds its link, with
// "<em>" and character references in the title, attributes in varied order, and many other
// links around.
std::string renderTodaysPage(const PageContent& content);
// The page the engine shows a client it takes for a robot, titled "百度安全验证" or `title`
// (UTF-8, written as it stands).
std::string renderVerificationPage(
    const std::string& title =
        "\xE7\x99\xBE\xE5\xBA\xA6\xE5\xAE\x89\xE5\x85\xA8\xE9\xAA\x8C\xE8\xAF\x81");
// The verification page with a heading and a link in it, as a portal's page might hold.
std::string renderVerificationPageWithHits(const std::string& shareHost);
// One hit whose title is 8 MB of '&', no character reference ever ended.
std::string renderUnendedReferencesPage(const std::string& shareHost);

} // namespace shareseek::fake
