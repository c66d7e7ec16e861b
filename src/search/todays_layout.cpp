#include "search/todays_layout.h"

#include "text/character_references.h"

#include <algorithm>
#include <optional>
#include <string_view>

// Markup is ASCII and a code page 936 trail byte is never below 0x40, so the page is read a
// byte at a time: no '<', '>', '&', quote or space byte can stand inside a Chinese character.
namespace shareseek {
namespace {

using std::string_view;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where `needle` (lower-case ASCII) next occurs in `hay` from `from`, ASCII case ignored.
std::size_t findIgnoringCase(string_view hay, string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(hay[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return string_view::npos;
}

// The tag that opens at `at` ('<'), up to its '>' outside quotes; npos when it never closes.
std::size_t tagEnd(string_view page, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return string_view::npos;
}

// The value of attribute `name` (lower case) inside one tag's text, quoted or bare.
std::optional<string_view> attribute(string_view tag, string_view name) {
    std::size_t i = 0;
    // Skip the tag's own name.
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>')
        ++i;
    while (i < tag.size()) {
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/'))
            ++i;
        const std::size_t nameBegin = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '>')
            ++i;
        const string_view attributeName = tag.substr(nameBegin, i - nameBegin);
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        string_view value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && isSpace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const char quote = tag[i++];
                const std::size_t end = tag.find(quote, i);
                value = tag.substr(i, end == string_view::npos ? string_view::npos : end - i);
                i = end == string_view::npos ? tag.size() : end + 1;
            } else {
                const std::size_t begin = i;
                while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>')
                    ++i;
                value = tag.substr(begin, i - begin);
            }
        }
        if (attributeName.size() == name.size() && findIgnoringCase(attributeName, name, 0) == 0)
            return value;
        if (attributeName.empty())
            ++i;
    }
    return std::nullopt;
}

// The text of `html` without its tags.
std::string withoutTags(string_view html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = tagEnd(html, i);
            if (end == string_view::npos)
                break;
            i = end;
            continue;
        }
        out += html[i];
    }
    return out;
}

// White-space runs made one space, none at either end.
std::string foldedWhiteSpace(string_view text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (isSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// A heading's text runs to its "</h3" or, where that is missing, up to the next "<h3": so
// every byte of the page is read by at most one heading, and the reading stays linear.
class Headings {
public:
    explicit Headings(string_view page) : page_(page) {}

    // The next "<h3" heading (its text up to where it ends); false when none is left.
    bool next(string_view& heading) {
        for (;;) {
            const std::size_t at = opening_;
            if (at == string_view::npos)
                return false;
            opening_ = findIgnoringCase(page_, "<h3", at + 3);
            if (at + 3 < page_.size() && !isSpace(page_[at + 3]) && page_[at + 3] != '>')
                continue; // another tag that begins so
            if (closing_ != string_view::npos && closing_ <= at)
                closing_ = findIgnoringCase(page_, "</h3", at);
            const std::size_t end = std::min({closing_, opening_, page_.size()});
            heading = page_.substr(at, end - at);
            return true;
        }
    }

private:
    string_view page_;
    std::size_t opening_ = findIgnoringCase(page_, "<h3", 0);
    std::size_t closing_ = 0; // the last "</h3" found; npos once there is none further
};

// The first "<a" tag of a heading whose "href" is given: the link's address and text.
std::optional<Hit> linkOf(string_view heading) {
    std::size_t link = findIgnoringCase(heading, "<a", 0);
    while (link != string_view::npos && link + 2 < heading.size() && !isSpace(heading[link + 2]))
        link = findIgnoringCase(heading, "<a", link + 2);
    if (link == string_view::npos)
        return std::nullopt;
    const std::size_t openEnd = tagEnd(heading, link);
    if (openEnd == string_view::npos)
        return std::nullopt;
    const std::optional<string_view> href =
        attribute(heading.substr(link + 1, openEnd - link - 1), "href");
    if (!href)
        return std::nullopt;
    const std::size_t close = findIgnoringCase(heading, "</a", openEnd);
    const string_view text = heading.substr(
        openEnd + 1, close == string_view::npos ? string_view::npos : close - openEnd - 1);
    // References are decoded before white space is folded: "&#10;" is white space too.
    const Text decoded = decodeCharacterReferences(Text(withoutTags(text)));
    return Hit{Text(foldedWhiteSpace(decoded.view())), Text(*href)};
}

} // namespace

std::vector<Hit> readTodaysLayout(const Text& page) {
    std::vector<Hit> hits;
    Headings headings(page.view());
    for (string_view heading; headings.next(heading);)
        if (std::optional<Hit> hit = linkOf(heading))
            hits.push_back(std::move(*hit));
    return hits;
}

} // namespace shareseek
