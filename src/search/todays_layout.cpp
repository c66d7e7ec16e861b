#include "search/todays_layout.h"

#include "search/html_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

// Markup is ASCII and a code page 936 trail byte is never below 0x40, so the page is read a
// byte at a time: no '<', '>', '&', quote or space byte can stand inside a Chinese character.
namespace shareseek {
namespace {

using std::string_view;
using namespace html;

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

    // Where the next heading opens; the page's end when none is left.
    std::size_t nextOpening() const { return std::min(opening_, page_.size()); }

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
    return Hit{plainText(text), Text(*href)};
}

// The `mu` attributes of the page in order: a hit's is the last one between the heading
// before it and its own. Read once from the start, so the reading stays linear.
class RealAddresses {
public:
    explicit RealAddresses(string_view page) : page_(page) {}

    Text between(std::size_t from, std::size_t to) {
        Text last;
        for (; next_ < to; next_ = find(next_ + 3))
            if (next_ >= from)
                last = valueAt(next_);
        return last;
    }

private:
    // The next " mu=" (any white space before it) from `at`.
    std::size_t find(std::size_t at) const {
        for (at = findIgnoringCase(page_, "mu=", at); at != string_view::npos;
             at = findIgnoringCase(page_, "mu=", at + 3))
            if (at > 0 && isSpace(page_[at - 1]))
                return at;
        return page_.size();
    }
    Text valueAt(std::size_t at) const {
        const std::size_t tagClose = std::min(page_.find('>', at), page_.size());
        const std::optional<string_view> value =
            attribute(page_.substr(at - 1, tagClose - at + 1), "mu");
        return value ? Text(*value) : Text();
    }

    string_view page_;
    std::size_t next_ = find(0);
};

// The text of the first "c-abstract" element in `segment` (what follows a heading up to the
// next one).
Text abstractIn(string_view segment) {
    const std::size_t marker = findIgnoringCase(segment, "c-abstract", 0);
    if (marker == string_view::npos)
        return Text();
    const std::size_t open = segment.find('>', marker);
    if (open == string_view::npos)
        return Text();
    const std::size_t close = findIgnoringCase(segment, "</div", open);
    return plainText(
        segment.substr(open + 1, close == string_view::npos ? close : close - open - 1));
}

} // namespace

std::vector<Hit> readTodaysLayout(const Text& page) {
    const string_view s = page.view();
    std::vector<Hit> hits;
    Headings headings(s);
    RealAddresses realAddresses(s);
    std::size_t previous = 0;
    for (string_view heading; headings.next(heading);) {
        const std::size_t at = static_cast<std::size_t>(heading.data() - s.data());
        std::optional<Hit> hit = linkOf(heading);
        if (!hit)
            continue;
        hit->realAddress = realAddresses.between(previous, at);
        const std::size_t end = at + heading.size();
        hit->snippet = abstractIn(s.substr(end, headings.nextOpening() - end));
        previous = at;
        hits.push_back(std::move(*hit));
    }
    return hits;
}

} // namespace shareseek
