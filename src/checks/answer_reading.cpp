/*
 * Builds the verdict steps every checker returns, reads fields of a parsed JSON answer with type
 * checks so that a missing or mistyped field gives an empty value or a caller's default, and scans
 * raw HTML text for marked elements without a parser. The element path runs through eachElement,
 * which finds start tags by name, finds each tag's end with tagEnd and tests its attributes with
 * matches and attributeOf, then hands the start tag's end offset to a callback. innerText reads
 * from that offset to the matching end tag, leaving out markup and script or style bodies.
 * holdsElement, elementTexts and elementSays are thin callers of that path.
 */
#include "checks/answer_reading.h"

#include "text/holds_any.h"

#include <algorithm>
#include <optional>

namespace shareseek {
namespace {

// A page has one message; a few elements of its kind are plenty, and each text is short.
constexpr std::size_t elementsRead = 8;
// Bounds the text kept per element; innerText trims to it after its loop.
constexpr std::size_t textRead = 4096;

// ASCII only: bytes of multi-byte UTF-8 are never in A–Z, so they compare as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sizes are compared first so std::equal never reads past the end of b.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Whether a tag named `name` (any letter case) begins at `at`, just after its '<'.
bool tagNamed(std::string_view page, std::size_t at, std::string_view name) {
    // The bounds check comes before substr, so a name running past the page end is rejected rather
    // than compared cut short.
    if (at + name.size() > page.size() || !sameIgnoringCase(page.substr(at, name.size()), name))
        return false;
    const std::size_t after = at + name.size();
    // A space, '>', '/' or the page end must follow, so the name "b" does not match the tag
    // "<body".
    return after == page.size() || isSpace(page[after]) || page[after] == '>' || page[after] == '/';
}

// The end of the tag whose name begins at `at` (just past its '>'), quotes respected.
std::size_t tagEnd(std::string_view page, std::size_t at) {
    // quote holds the quote character now open, 0 when none, so a '>' inside a quoted value does
    // not end the tag.
    char quote = 0;
    for (; at < page.size(); ++at) {
        const char c = page[at];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at + 1;
        }
    }
    // A tag with no '>' runs to the page end, and callers then take the rest of the page as its
    // attributes.
    return page.size();
}

// The value of attribute `name` in the attributes text of a start tag.
std::optional<std::string_view> attributeOf(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && (isSpace(tag[at]) || tag[at] == '/'))
            ++at;
        const std::size_t nameStart = at;
        while (at < tag.size() && !isSpace(tag[at]) && tag[at] != '=' && tag[at] != '>')
            ++at;
        const std::string_view found = tag.substr(nameStart, at - nameStart);
        // An empty name means an '=' or '>' sits where a name should start; without this return
        // the loop would not advance past it.
        if (found.empty())
            return std::nullopt;
        std::string_view value;
        if (at < tag.size() && tag[at] == '=') {
            ++at;
            if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
                const char quote = tag[at++];
                // With no closing quote the value runs to the tag's end, and at then passes the
                // size, which ends the loop.
                const std::size_t end = std::min(tag.find(quote, at), tag.size());
                value = tag.substr(at, end - at);
                at = end + 1;
            } else {
                const std::size_t start = at;
                while (at < tag.size() && !isSpace(tag[at]) && tag[at] != '>')
                    ++at;
                value = tag.substr(start, at - start);
            }
        }
        // The first attribute of that name is returned; a later duplicate is never looked at.
        if (sameIgnoringCase(found, name))
            return value;
    }
    return std::nullopt;
}

bool matches(std::string_view attributes, const ElementMark& mark) {
    const std::optional<std::string_view> value = attributeOf(attributes, mark.attribute);
    if (!value)
        return false;
    // Any other attribute must match its whole value, letter case included.
    if (mark.attribute != "class")
        return *value == mark.value;
    // The value splits on white space: for "msg  error" and the mark value "error", the first word
    // "msg" fails, the spaces are skipped, then "error" matches.
    for (std::size_t at = 0; at < value->size();) { // any one of its classes
        while (at < value->size() && isSpace((*value)[at]))
            ++at;
        std::size_t end = at;
        while (end < value->size() && !isSpace((*value)[end]))
            ++end;
        if (value->substr(at, end - at) == mark.value)
            return true;
        at = end;
    }
    return false;
}

// Calls `found(end of start tag)` for each element of `mark`, the first few only.
template <class Found>
void eachElement(std::string_view page, const ElementMark& mark, Found found) {
    // seen counts only matching elements, so up to elementsRead matches are reported however many
    // other tags come first.
    std::size_t seen = 0;
    for (std::size_t at = page.find('<'); at != std::string_view::npos && seen < elementsRead;
         at = page.find('<', at + 1)) {
        if (!tagNamed(page, at + 1, mark.tag))
            continue;
        // The attributes text starts right after the tag name, which tagNamed has just checked.
        const std::size_t attributes = at + 1 + mark.tag.size();
        const std::size_t end = tagEnd(page, attributes);
        if (matches(page.substr(attributes, end - attributes), mark)) {
            ++seen;
            found(end);
        }
        // The next search starts at this tag's '>', so a '<' inside a quoted attribute value is
        // never taken for a tag; when tagEnd reached the page end, the search finds nothing.
        at = end - 1;
    }
}

// The text inside the element whose start tag ends at `at`, up to its own end tag.
std::string innerText(std::string_view page, std::size_t at, std::string_view tag) {
    std::string text;
    // depth counts open elements of the same tag: for "<div>a<div>b</div>c</div>" the text is
    // "abc", the inner end tag only bringing depth back to 1.
    int depth = 1;
    while (at < page.size() && text.size() < textRead) {
        const std::size_t open = page.find('<', at);
        text.append(page.substr(at, std::min(open, page.size()) - at));
        if (open == std::string_view::npos)
            break;
        if (page.substr(open + 1, 1) == "/" && tagNamed(page, open + 2, tag) && --depth == 0)
            break;
        if (tagNamed(page, open + 1, tag))
            ++depth;
        at = tagEnd(page, open + 1);
        // For a script or style start tag, at jumps past its end tag, so their bodies never enter
        // the text; with no such end tag the rest of the page is left out.
        for (const std::string_view hidden : {"script", "style"}) {
            if (!tagNamed(page, open + 1, hidden))
                continue;
            std::size_t close = page.find("</", at);
            while (close != std::string_view::npos && !tagNamed(page, close + 2, hidden))
                close = page.find("</", close + 2);
            at = close == std::string_view::npos ? page.size() : tagEnd(page, close + 2);
        }
    }
    // The size is checked only before each append, so one run of text can overshoot; substr trims
    // it back to textRead.
    return text.substr(0, textRead);
}

} // namespace

CheckStep decided(Verdict verdict) {
    return {CheckVerdict{verdict, {}}, std::nullopt};
}
CheckStep undecided(std::string reason) {
    return {CheckVerdict{Verdict::unknown, std::move(reason)}, std::nullopt};
}
CheckStep askNext(CheckRequest request) {
    return {std::nullopt, std::move(request)};
}
// The reason is empty when the row carried no code, as there was no code to be wrong.
CheckStep codeRefused(const ShareLink& share) {
    return {CheckVerdict{Verdict::needsCode, share.code.empty() ? "" : std::string(wrongCode)},
            std::nullopt};
}
CheckStep codeNotTried(const ShareLink& share) {
    return {CheckVerdict{Verdict::needsCode, share.code.empty() ? "" : "提取码未能验证"},
            std::nullopt};
}

std::string textAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// JSON floats are neither integers nor strings, so they give otherwise.
long long numberAt(const json& object, const char* key, long long otherwise) {
    const auto found = object.find(key);
    if (found == object.end())
        return otherwise;
    if (found->is_number_integer())
        return found->get<long long>();
    if (!found->is_string()) // some interfaces write numbers as text
        return otherwise;
    const std::string text = found->get<std::string>();
    long long value = 0;
    // Text is read as an optional '-' then digits only: "-42" gives -42, while "", "-", "+5", " 5"
    // and "1e3" give otherwise.
    std::size_t at = text.starts_with('-') ? 1 : 0;
    // At most 18 characters means at most 18 digits, below 10^18, so value cannot overflow a long
    // long.
    if (at == text.size() || text.size() > 18)
        return otherwise;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return otherwise;
        value = value * 10 + (text[at] - '0');
    }
    return text.starts_with('-') ? -value : value;
}

bool flagAt(const json& object, const char* key) {
    const auto found = object.find(key);
    // A string "true" or a number 1 reads as false.
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const json& member(const json& object, const char* key) {
    // The empty object is static so the returned reference stays valid and calls can be chained,
    // as in member(member(a, "x"), "y").
    static const json empty = json::object();
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty;
}

const json* listAt(const json& object, const char* key) {
    const auto found = object.find(key);
    // The pointer points into object and is valid only while object lives unchanged.
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

std::string jsonString(std::string_view text) {
    // The replace handler writes invalid UTF-8 bytes as U+FFFD instead of throwing; -1 gives
    // compact output.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool holdsElement(std::string_view page, const ElementMark& mark) {
    bool found = false;
    // eachElement does not stop at the first match, so this still scans on until elementsRead
    // matches or the page end.
    eachElement(page, mark, [&](std::size_t) { found = true; });
    return found;
}

std::vector<std::string> elementTexts(std::string_view page, const ElementMark& mark) {
    std::vector<std::string> texts;
    eachElement(page, mark,
                [&](std::size_t end) { texts.push_back(innerText(page, end, mark.tag)); });
    return texts;
}

bool elementSays(std::string_view page, const ElementMark& mark,
                 std::span<const std::string_view> words) {
    // Stops at the first element text that holds any of the words, by holdsAny's rules.
    for (const std::string& text : elementTexts(page, mark))
        if (holdsAny(text, words))
            return true;
    return false;
}

} // namespace shareseek
