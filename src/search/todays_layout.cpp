/*
 * Reads a results page in today's layout with the system engine's profile and turns each hit it
 * finds into a system row that keeps the page's own UTF-8 words beside it.
 */
#include "search/todays_layout.h"

#include "sources/html_document.h"
#include "sources/lean_page.h"
#include "text/codepage.h"

namespace shareseek {

std::vector<Hit> readTodaysLayout(std::string_view body) {
    // When there is no zero byte, find gives npos and substr keeps the whole body.
    const HtmlDocument page(leanPage(body.substr(0, body.find('\0')), HtmlDocument::maxBytes));
    EnginePage read = readEngineHits(*engineNamed("baidu"), page);
    std::vector<Hit> hits;
    hits.reserve(read.hits.size());
    for (EngineHit& hit : read.hits)
        hits.push_back(systemHit(std::move(hit)));
    return hits;
}

Hit systemHit(EngineHit hit) {
    // Members are set in declaration order, so title and snippet are converted before they are
    // moved into pageTitle and pageSnippet.
    return {.title = utf8ToText(hit.title),
            .address = utf8ToText(hit.address),
            .realAddress = utf8ToText(hit.target),
            .snippet = utf8ToText(hit.snippet),
            .pageTitle = std::move(hit.title),
            .pageSnippet = std::move(hit.snippet)};
}

} // namespace shareseek
