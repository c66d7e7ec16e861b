#include "search/page_extraction.h"

#include "search/html_text.h"
#include "text/codepage.h"
#include "text/text_ops.h"

namespace shareseek {

Text decodePage(const Bytes& body) {
    const std::string_view bytes(body.data(), std::min(body.find('\0'), body.size()));
    return utf8ToText(bytes);
}

const Text& extractionPattern() {
    static const Text pattern("href=\"(.*?)\""
                              "\n"
                              "\t\t"
                              "\n"
                              "\t\t"
                              "            "
                              "target=\"_blank\""
                              "\n"
                              "        "
                              "\t\t"
                              "\n"
                              "\t\t"
                              ">(.*?)</a></h3><div");
    return pattern;
}

const Text& nextPageMarker() {
    static const Text marker = literal(u8"class=\"n\">下一页");
    return marker;
}

int extractHits(RegexMatcher& matcher, const Text& page) {
    matcher.create(extractionPattern(), page);
    return matcher.matchCount();
}

Text hitTitle(const RegexMatcher& matcher, int hit) {
    const SubstituteOptions exact{.matchCase = true};
    const Text withoutOpening =
        substitute(matcher.submatchText(hit, 2), Text("<em>"), Text(), exact);
    return substitute(withoutOpening, Text("</em>"), Text(), exact);
}

Text hitAddress(const RegexMatcher& matcher, int hit) {
    return matcher.submatchText(hit, 1);
}

bool hasNextPage(const Text& page) {
    return searchForward(page, nextPageMarker()) > 0;
}

namespace {

// An abstract is short: looking no further keeps a page of many hits without one linear.
constexpr std::size_t abstractReach = 4096;

// The text after a hit's link (from `after`, the end of its match), up to the end of the
// element the pattern ends in (the fixed layout's abstract), as plain text.
Text snippetAfter(const Text& page, std::size_t after) {
    const std::string_view rest = page.view().substr(std::min(after, page.size()), abstractReach);
    const std::size_t open = rest.find('>'); // the pattern ends inside a "<div" tag
    const std::size_t close = html::findIgnoringCase(rest, "</div", 0);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return Text();
    return html::plainText(rest.substr(open + 1, close - open - 1));
}

} // namespace

std::vector<Hit> readHits(RegexMatcher& matcher, const Text& page) {
    const int count = extractHits(matcher, page);
    std::vector<Hit> hits;
    hits.reserve(static_cast<std::size_t>(count));
    // Each match is found again in the page from where the one before it ended, so that the
    // text after it is known: once through the page, however many hits.
    std::size_t from = 0;
    for (int hit = 1; hit <= count; ++hit) {
        const Text match = matcher.matchText(hit);
        const std::size_t at = page.view().find(match.view(), from);
        Text snippet;
        if (at != std::string_view::npos) {
            from = at + match.size();
            snippet = snippetAfter(page, from);
        }
        hits.push_back(
            {hitTitle(matcher, hit), hitAddress(matcher, hit), Text(), std::move(snippet)});
    }
    return hits;
}

bool looksLikeResultsPage(const Text& page) {
    return hasNextPage(page) || searchForward(page, Text("id=\"content_left\"")) > 0 ||
           searchForward(page, literal(u8"没有找到")) > 0;
}

} // namespace shareseek
