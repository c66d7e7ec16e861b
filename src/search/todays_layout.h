#pragma once

#include "sources/engine_page.h"
#include "text/text.h"

#include <string>
#include <string_view>
#include <vector>

// Today's results pages: each hit is a block whose heading (`<h3 ...>`) holds the hit's link.
// Read only when the fixed pattern finds nothing on a page.
namespace shareseek {

// One hit of a results page: the system's row (title and address as the page gives them),
// and what the page tells beside it.
struct Hit {
    Text title;
    Text address;
    Text realAddress; // the target the page names beside its own redirect address (`mu`)
    Text snippet;     // the hit's abstract as plain text
    // The page's own (UTF-8) text of the title and the snippet, with every character code
    // page 936 lacks; empty where it is not known (see keepPageTexts).
    std::string pageTitle, pageSnippet;
    // Where the source knows them: the code written beside the hit's own link (a channel's
    // message may hold several links, each with its code), and when it was posted.
    std::string code;
    std::string time;
    // The source has judged which code stands beside the hit's link (`code`, maybe none): a
    // code elsewhere in the title or snippet belongs to another link.
    bool codeJudged = false;
    // Where a search service tells them: the share's size as it writes it, and how many
    // files it holds (-1: not told).
    std::string size;
    int files = -1;
};

// Today's layout as the system engine's profile describes it: the first link of every
// heading, its address and its text (every tag removed, character references decoded, white
// space folded); beside each, the `mu` of its block (the real address) and its "c-abstract"
// (the snippet). `body` is the page as it came (UTF-8), read up to a zero byte as the
// system's decoding reads it; the texts are given in both forms.
std::vector<Hit> readTodaysLayout(std::string_view body);

// A hit an engine's profile read (UTF-8) in the system's texts, its own words kept beside.
Hit systemHit(EngineHit hit);

} // namespace shareseek
