/*
 * Reads a JSON search service's answer as a JsonServiceProfile describes it, and builds that
 * service's request address, body and headers. readJsonServicePage first looks for refusal strings
 * in the raw body, then parses the JSON. It then checks a status code against the profile's
 * accepted codes. Next it collects the item list at a dotted path, where a "*" step walks every
 * member of an object. Each item's fields are read by further dotted paths, and items whose link
 * is not http or https are dropped. The builders substitute {keyword}, {page} and {host} in the
 * profile's templates.
 */
#include "sources/json_service.h"

#include "text/percent_encoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace shareseek {
namespace {

using json = nlohmann::json;

// The steps of a dotted path.
std::vector<std::string> stepsOf(std::string_view path) {
    // Empty steps are dropped: "a..b." gives "a" and "b", and an empty path gives none. Looping
    // while start is at most the size catches the last step, and start then passes the end.
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? path.size() : dot;
        if (end > start)
            steps.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

// The value at `path` under `value`; null when any step is missing.
const json* at(const json& value, std::string_view path) {
    // An empty path yields `value` itself. Only objects are stepped into; arrays are never
    // indexed.
    const json* here = &value;
    for (const std::string& step : stepsOf(path)) {
        if (!here->is_object())
            return nullptr;
        const auto found = here->find(step);
        if (found == here->end())
            return nullptr;
        here = &*found;
    }
    return here;
}

// The items of the list: one array, or with a "*" step every member's array in turn.
bool collectList(const json& value, const std::vector<std::string>& steps, std::size_t from,
                 std::vector<const json*>& items) {
    // Returns false when the shape does not fit: a missing key, a non-object on the way, or a list
    // that is no array. A null value gives true with no items. For "a.*.list" over
    // {"a":{"x":{"list":[1]},"y":{}}}, member x adds one item and y fails, and the result is true.
    const json* here = &value;
    for (std::size_t i = from; i < steps.size(); ++i) {
        if (here->is_null()) // a list left out (or what holds it) is an empty one
            return true;
        if (!here->is_object())
            return false;
        if (steps[i] == "*") {
            bool any = false;
            for (const json& member : *here)
                any = collectList(member, steps, i + 1, items) || any;
            return any || here->empty();
        }
        const auto found = here->find(steps[i]);
        if (found == here->end())
            return false;
        here = &*found;
    }
    if (here->is_null())
        return true;
    if (!here->is_array())
        return false;
    for (const json& item : *here)
        items.push_back(&item);
    return true;
}

// Strings come as they are, integers in decimal, and other numbers as the JSON library dumps them.
// Anything else, or a missing value, gives empty.
std::string textAt(const json& item, const std::string& path) {
    if (path.empty())
        return {};
    const json* value = at(item, path);
    if (!value)
        return {};
    if (value->is_string())
        return value->get<std::string>();
    if (value->is_number_integer())
        return std::to_string(value->get<long long>());
    if (value->is_number())
        return value->dump();
    return {};
}

// A title without its marks: every tag taken out.
std::string withoutTags(const std::string& text) {
    // A '>' outside a tag is kept, while an unclosed '<' drops everything after it.
    std::string plain;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            plain += c;
    }
    return plain;
}

// A count, a list, or a text of one file a line.
int filesAt(const json& item, const std::string& path) {
    // -1 means the count is unknown. Non-negative integers are capped at 2^30, and arrays count
    // their elements. In a string, each line holding anything but spaces and CR counts, so "a\n\n
    // b\r\n" gives 2. Negative or fractional numbers and other values give -1.
    const json* value = path.empty() ? nullptr : at(item, path);
    if (!value)
        return -1;
    if (value->is_number_unsigned() || (value->is_number_integer() && value->get<long long>() >= 0))
        return static_cast<int>(std::min<long long>(value->get<long long>(), 1 << 30));
    if (value->is_array())
        return static_cast<int>(value->size());
    if (!value->is_string())
        return -1;
    int lines = 0;
    bool empty = true;
    for (const char c : value->get_ref<const std::string&>()) {
        if (c == '\n') {
            lines += empty ? 0 : 1;
            empty = true;
        } else if (c != '\r' && c != ' ') {
            empty = false;
        }
    }
    return lines + (empty ? 0 : 1);
}

// Searching resumes after the inserted value, so a value that contains `name` is not replaced
// again.
std::string replaced(std::string text, std::string_view name, std::string_view value) {
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}

} // namespace

JsonServicePage readJsonServicePage(const JsonServiceProfile& profile, std::string_view body) {
    JsonServicePage page;
    // Refusals are matched as raw substrings before any parsing; empty ones are skipped.
    for (const std::string& refusal : profile.refusals)
        if (!refusal.empty() && body.find(refusal) != std::string_view::npos) {
            page.refusal = refusal;
            return page;
        }
    // Parses without exceptions; a malformed body is marked discarded and leaves the page
    // unreadable with no refusal.
    const json answer = json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return page;
    // The status is checked only when both its path and the accepted codes are given. A missing or
    // non-integer status leaves the page unreadable. The refusal text takes a top-level "msg"
    // string, whatever the profile says.
    if (!profile.status.empty() && !profile.okStatus.empty()) {
        const json* status = at(answer, profile.status);
        if (!status || !status->is_number_integer())
            return page;
        const long long code = status->get<long long>();
        if (std::find(profile.okStatus.begin(), profile.okStatus.end(), code) ==
            profile.okStatus.end()) {
            const json* message = at(answer, "msg");
            page.refusal = "code " + std::to_string(code) +
                           (message && message->is_string() ? ": " + message->get<std::string>()
                                                            : std::string());
            return page;
        }
    }
    std::vector<const json*> items;
    if (!collectList(answer, stepsOf(profile.list), 0, items))
        return page;
    // The page is readable once the list had the expected shape, even when it held no items.
    page.readable = true;
    for (const json* item : items) {
        if (!item->is_object())
            continue;
        JsonServiceItem read{.title = withoutTags(textAt(*item, profile.title)),
                             .link = textAt(*item, profile.link),
                             .code = textAt(*item, profile.code),
                             .time = textAt(*item, profile.time),
                             .size = textAt(*item, profile.size),
                             .files = filesAt(*item, profile.files)};
        if (read.link.starts_with("http://") || read.link.starts_with("https://"))
            page.items.push_back(std::move(read));
    }
    return page;
}

std::string jsonServiceAddress(const JsonServiceProfile& profile, std::string_view host,
                               std::string_view keyword, int page) {
    // A host with a scheme is kept as it is, a loopback host gets http, and any other host gets
    // https.
    const bool schemed = host.starts_with("http://") || host.starts_with("https://");
    const bool loopback = host.starts_with("127.0.0.1") || host.starts_with("localhost");
    std::string address =
        schemed ? std::string(host) : std::string(loopback ? "http://" : "https://").append(host);
    address += profile.path;
    if (!profile.queryTemplate.empty())
        // Appended in two steps: g++ 12 at -O3 warns wrongly about "?" + a temporary.
        address.append("?").append(
            replaced(replaced(profile.queryTemplate, "{keyword}", percentEncodeQueryValue(keyword)),
                     "{page}", std::to_string(page)));
    return address;
}

std::string jsonServiceBody(const JsonServiceProfile& profile, std::string_view keyword, int page) {
    // Invalid UTF-8 is replaced rather than thrown on, and the surrounding quotes are cut off so
    // the escaped text can stand inside a template's string. For example, the keyword a"b becomes
    // a\"b.
    std::string escaped =
        json(std::string(keyword)).dump(-1, ' ', false, json::error_handler_t::replace);
    escaped = escaped.substr(1, escaped.size() - 2);
    return replaced(replaced(profile.bodyTemplate, "{keyword}", escaped), "{page}",
                    std::to_string(page));
}

std::string jsonServiceHeaders(const JsonServiceProfile& profile, std::string_view host) {
    std::string lines;
    for (const std::string& header : profile.headers)
        lines += (lines.empty() ? "" : "\r\n") + replaced(header, "{host}", host);
    return lines;
}

} // namespace shareseek
