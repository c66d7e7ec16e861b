#include "search/page_texts.h"

#include "search/html_text.h"
#include "text/codepage.h"
#include "text/text_ops.h"

#include <algorithm>

namespace shareseek {
namespace {

using std::string_view;

// How far after its address a hit's texts are looked for, at most.
constexpr std::size_t hitReach = 8192;

// The text of the element that `marker` opens in `segment` (from `from`), up to "</div".
string_view elementAfter(string_view segment, string_view marker, std::size_t from) {
    const std::size_t at = html::findIgnoringCase(segment, marker, from);
    const std::size_t open = at == string_view::npos ? at : segment.find('>', at);
    if (open == string_view::npos)
        return {};
    const std::size_t close = html::findIgnoringCase(segment, "</div", open);
    return segment.substr(open + 1, close == string_view::npos ? close : close - open - 1);
}

// The fixed pattern's title: the link text without "<em>" and "</em>", nothing else changed.
std::string withoutEmphasis(string_view text) {
    const SubstituteOptions exact{.matchCase = true};
    return substitute(substitute(Text(text), Text("<em>"), Text(), exact), Text("</em>"), Text(),
                      exact)
        .bytes();
}

// `utf8` when it reads as `system` in code page 936; else nothing is known.
std::string agreeing(std::string utf8, const Text& system) {
    return utf8ToText(utf8) == system ? utf8 : std::string();
}

void readTexts(string_view segment, Hit& hit) {
    // The link's tag goes on after the address, past its closing quote if it has one, to its
    // '>' (tagEnd reads from the byte after the one it is given).
    const bool quoted = !segment.empty() && (segment[0] == '"' || segment[0] == '\'');
    const std::size_t tagClose = html::tagEnd(segment, quoted ? 0 : string_view::npos);
    if (tagClose == string_view::npos)
        return;
    const std::size_t linkClose = html::findIgnoringCase(segment, "</a", tagClose);
    if (linkClose == string_view::npos)
        return;
    const string_view link = segment.substr(tagClose + 1, linkClose - tagClose - 1);
    hit.pageTitle = agreeing(withoutEmphasis(link), hit.title);
    const string_view abstract = elementAfter(segment, "<div", linkClose);
    hit.pageSnippet = agreeing(html::plainTextUtf8(abstract), hit.snippet);
}

} // namespace

void keepPageTexts(string_view body, std::vector<Hit>& hits) {
    body = body.substr(0, body.find('\0')); // as the page is decoded
    std::vector<std::size_t> at(hits.size(), string_view::npos);
    std::size_t from = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const std::string address = textToUtf8(hits[i].address);
        at[i] = address.empty() ? string_view::npos : body.find(address, from);
        if (at[i] != string_view::npos)
            from = at[i] += address.size(); // where the address ends
    }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (at[i] == string_view::npos)
            continue;
        const auto next = std::find_if(at.begin() + static_cast<std::ptrdiff_t>(i) + 1, at.end(),
                                       [](std::size_t a) { return a != string_view::npos; });
        const std::size_t end = next == at.end() ? body.size() : *next;
        readTexts(body.substr(at[i], std::min(end - at[i], hitReach)), hits[i]);
    }
}

} // namespace shareseek
