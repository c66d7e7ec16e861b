#pragma once

#include "text/text.h"

#include <string>
#include <vector>

// Today's results pages: each hit is a block whose heading (`<h3 ...>`) holds the hit's link,
// with attributes in any order and any white space. Read only when the fixed pattern finds
// nothing on a page.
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
};

// The first link of every `<h3` heading: its href as written (the address), and its text
// with every tag removed, character references decoded and white-space runs made one space
// (the title). Headings without a link, or whose link has no href, give no hit. Beside each:
// the `mu` attribute of the hit's block (the real address) and its "c-abstract" (the snippet).
std::vector<Hit> readTodaysLayout(const Text& page);

} // namespace shareseek
