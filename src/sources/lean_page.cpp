#include "sources/lean_page.h"

#include "text/ascii.h"

namespace shareseek {
namespace {

using std::string_view;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the tag opened at `at` ("<name ...") ends, past its '>'; a quoted value after '='
// may hold '>' and '<' (as the parser reads it). The page's end when it never ends.
std::size_t tagEnd(string_view page, std::size_t at) {
    for (std::size_t i = at + 1; i < page.size(); ++i) {
        if (page[i] == '>')
            return i + 1;
        if (page[i] != '=')
            continue;
        std::size_t value = i + 1;
        while (value < page.size() && isBlank(page[value]))
            ++value;
        if (value < page.size() && (page[value] == '"' || page[value] == '\'')) {
            const std::size_t close = page.find(page[value], value + 1);
            if (close == string_view::npos)
                return page.size();
            i = close;
        }
    }
    return page.size();
}

// The element whose contents are left out that the tag at `at` opens, if any.
string_view rawTextElement(string_view page, std::size_t at) {
    for (const string_view name : {string_view("script"), string_view("style")}) {
        const std::size_t after = at + 1 + name.size();
        if (after < page.size() && ascii::startsWithIgnoringCase(page.substr(at + 1), name) &&
            (isBlank(page[after]) || page[after] == '>' || page[after] == '/'))
            return name;
    }
    return {};
}

// Where the element `name` closes ("</name") from `from`; the page's end when it never does.
std::size_t closingTag(string_view page, string_view name, std::size_t from) {
    for (std::size_t at = page.find("</", from); at != string_view::npos;
         at = page.find("</", at + 2))
        if (ascii::startsWithIgnoringCase(page.substr(at + 2), name))
            return at;
    return page.size();
}

} // namespace

std::string leanPage(string_view page, std::size_t limit) {
    page = page.substr(0, limit);
    std::string out;
    out.reserve(page.size());
    std::size_t copied = 0; // page[copied, at) is still to be written out
    const auto leaveOut = [&](std::size_t from, std::size_t to, const char* instead) {
        out.append(page, copied, from - copied).append(instead);
        copied = to;
    };
    for (std::size_t at = 0; at < page.size();) {
        const char c = page[at];
        if (c == '<' && page.substr(at, 4) == "<!--") {
            const std::size_t end = page.find("-->", at + 4);
            at = end == string_view::npos ? page.size() : end + 3;
        } else if (c == '<' && at + 1 < page.size() && isLetter(page[at + 1])) {
            const std::size_t end = tagEnd(page, at);
            const string_view element = rawTextElement(page, at);
            if (element.empty() || end == page.size()) {
                at = end;
                continue;
            }
            const std::size_t close = closingTag(page, element, end);
            leaveOut(end, close, "");
            at = close;
        } else if (isBlank(c) && at + 1 < page.size() && isBlank(page[at + 1])) {
            std::size_t end = at;
            bool newline = false;
            for (; end < page.size() && isBlank(page[end]); ++end)
                newline = newline || page[end] == '\n';
            leaveOut(at, end, newline ? "\n" : " ");
            at = end;
        } else {
            ++at;
        }
    }
    return out.append(page, copied, string_view::npos);
}

} // namespace shareseek
