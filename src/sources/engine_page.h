#pragma once

#include "sources/engine_profiles.h"
#include "sources/html_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Asking an engine described by a profile for one page of a share host's results, and reading
// its answer. All texts are UTF-8.
namespace shareseek {

struct EngineHit {
    std::string title;   // the title link's text
    std::string address; // its href: often the engine's own redirect address
    std::string target;  // the real target, where the page names it; else empty
    std::string snippet;
};

// Hits read from one page at most: an engine gives 50; a hostile page may hold 160,000.
inline constexpr std::size_t maxHitsPerPage = 200;

struct EnginePage {
    std::vector<EngineHit> hits;
    bool nextPage = false;
    // What the verification answer said of itself (its title, or the engine's name).
    std::optional<std::string> verification;
};

// The results-page address of page `pageIndex` (from 0) of "site:<shareHost> <keyword>".
// `host` is the profile's own (asked over https) or one a test names ("http://" is taken
// unless it says otherwise).
std::string engineResultsAddress(const EngineProfile& engine, std::string_view host,
                                 std::string_view shareHost, std::string_view keyword,
                                 int pageIndex);

// Reads an answer: `finalAddress` is where its redirects ended, `body` the page.
EnginePage readEnginePage(const EngineProfile& engine, std::string_view body,
                          std::string_view finalAddress);

// The same without judging whether it is a verification answer: its hits and next page.
EnginePage readEngineHits(const EngineProfile& engine, const HtmlDocument& page);

// The target of a Bing link "...&u=a1<base64url>&...", nothing when it holds none.
std::optional<std::string> bingLinkTarget(std::string_view href);

} // namespace shareseek
