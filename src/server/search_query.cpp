/*
 * Reads a search request either from a JSON body or from query parameters into one SearchQuery.
 * The JSON reader checks each field's type, stores it in the same step, and returns the first
 * failure in field order. The parameter reader takes strings as they come: comma-separated lists,
 * booleans true only for "true", conc parsed whole, and ext and filter parsed as JSON objects.
 * Both readers then share readForm, readSources and finish, the JSON one also readFilter, so
 * defaults and validation match whichever way the request came.
 */
#include "server/search_query.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace shareseek::server {
namespace {

using nlohmann::json;

// Strips only space, tab, CR and LF; text made entirely of these becomes empty.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Blank parts are dropped. For example, "a, ,b," gives ["a","b"]: the part after the last comma is
// read because the loop runs while start <= size, and then found empty.
std::vector<std::string> commaSeparated(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (std::string part = trimmed(text.substr(start, comma - start)); !part.empty())
            parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

// Any non-array value, or any element that is not a string, fails the whole list. Blank strings
// are dropped after trimming.
std::optional<std::vector<std::string>> stringList(const json& value) {
    if (!value.is_array())
        return std::nullopt;
    std::vector<std::string> out;
    for (const json& item : value) {
        if (!item.is_string())
            return std::nullopt;
        if (std::string text = trimmed(item.get<std::string>()); !text.empty())
            out.push_back(std::move(text));
    }
    return out;
}

// Every field after the keyword, each the same whichever way it came.
std::optional<FieldError> finish(SearchQuery& query) {
    // Callers have trimmed the keyword already. The limit is in bytes, so 256 bytes hold about 85
    // three-byte UTF-8 Chinese characters.
    if (query.keyword.empty())
        return FieldError{"kw", "kw不能为空"};
    if (query.keyword.size() > maxKeywordBytes)
        return FieldError{"kw", "kw太长（最多" + std::to_string(maxKeywordBytes) + "字节）"};
    // Each type must be one of linkTypes(); a repeated type passes.
    for (const std::string& type : query.cloudTypes)
        if (std::find(linkTypes().begin(), linkTypes().end(), type) == linkTypes().end())
            return FieldError{"cloud_types", "cloud_types含未知类型: " + type};
    return std::nullopt;
}

std::optional<FieldError> readForm(const std::string& res, SearchQuery& query) {
    static const std::map<std::string, ResultForm> forms{
        {"merge", ResultForm::merge}, {"results", ResultForm::results}, {"all", ResultForm::all}};
    // An absent or empty res means merge.
    const auto found = forms.find(res.empty() ? "merge" : res);
    if (found == forms.end())
        return FieldError{"res", "res必须是merge、results或all"};
    query.form = found->second;
    return std::nullopt;
}

std::optional<FieldError> readSources(const std::string& src, SearchQuery& query) {
    static const std::map<std::string, SourceChoice> choices{{"all", SourceChoice::all},
                                                             {"tg", SourceChoice::channels},
                                                             {"plugin", SourceChoice::sites}};
    // "tg" chooses channels and "plugin" chooses sites; an absent or empty src means all.
    const auto found = choices.find(src.empty() ? "all" : src);
    if (found == choices.end())
        return FieldError{"src", "src必须是all、tg或plugin"};
    query.sources = found->second;
    return std::nullopt;
}

std::optional<FieldError> readFilter(const json& filter, SearchQuery& query) {
    // A null filter leaves include and exclude empty.
    if (filter.is_null())
        return std::nullopt;
    if (!filter.is_object())
        return FieldError{"filter", "filter必须是对象"};
    // The same steps read both keys; a key that is missing or null keeps its list, and an error
    // names which key failed.
    for (const auto& [name, list] :
         {std::pair{"include", &query.include}, std::pair{"exclude", &query.exclude}}) {
        if (!filter.contains(name) || filter[name].is_null())
            continue;
        std::optional<std::vector<std::string>> words = stringList(filter[name]);
        if (!words)
            return FieldError{"filter", std::string("filter.") + name + "必须是字符串数组"};
        *list = std::move(*words);
    }
    return std::nullopt;
}

// A field of the JSON body: absent or null is its default; of another type, the field's error.
template <typename Read>
std::optional<FieldError> field(const json& body, const char* name, const char* type, Read read) {
    // `read` both tests the type and stores the value, so a field is written only when its type is
    // right.
    if (!body.contains(name) || body[name].is_null())
        return std::nullopt;
    if (!read(body[name]))
        return FieldError{name, std::string(name) + "必须是" + type};
    return std::nullopt;
}

} // namespace

const std::vector<std::string>& linkTypes() {
    // This list is also what finish checks cloud_types against.
    static const std::vector<std::string> types{"baidu", "aliyun", "quark", "guangya", "tianyi",
                                                "uc",    "mobile", "115",   "pikpak",  "xunlei",
                                                "123",   "magnet", "ed2k",  "others"};
    return types;
}

QueryRead searchQueryFromJson(const std::string& body) {
    // Parsing with exceptions off, so bad JSON becomes the body's FieldError.
    const json request = json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return FieldError{"body", "请求体不是有效的JSON对象"};
    SearchQuery query;
    std::string res, src;
    // The comma expression assigns and then yields true, so a reader stores the value only after
    // its type test passes.
    const auto text = [](std::string& into) {
        return
            [&into](const json& v) { return v.is_string() && (into = v.get<std::string>(), true); };
    };
    const auto list = [](std::vector<std::string>& into) {
        return [&into](const json& v) {
            std::optional<std::vector<std::string>> got = stringList(v);
            return got && (into = std::move(*got), true);
        };
    };
    // Plugins go to a local first, so query.plugins is set only when the field is present and not
    // null; an empty array therefore gives an empty list rather than leaving plugins unset.
    std::vector<std::string> plugins;
    // Every field is read while the array is built, before any error is looked at; the first error
    // in this order is the one returned.
    const std::optional<FieldError> wrong[] = {
        field(request, "kw", "字符串", text(query.keyword)),
        field(request, "channels", "字符串数组", list(query.channels)),
        field(request, "conc", "整数",
              [&](const json& v) {
                  return v.is_number_integer() && (query.concurrency = v.get<int>(), true);
              }),
        field(
            request, "refresh", "布尔值",
            [&](const json& v) { return v.is_boolean() && (query.refresh = v.get<bool>(), true); }),
        field(request, "res", "字符串", text(res)),
        field(request, "src", "字符串", text(src)),
        field(request, "plugins", "字符串数组", list(plugins)),
        field(request, "cloud_types", "字符串数组", list(query.cloudTypes)),
        field(request, "ext", "对象", [](const json& v) { return v.is_object(); }),
        field(request, "check", "布尔值",
              [&](const json& v) { return v.is_boolean() && (query.check = v.get<bool>(), true); }),
    };
    for (const std::optional<FieldError>& error : wrong)
        if (error)
            return *error;
    if (request.contains("plugins") && !request["plugins"].is_null())
        query.plugins = std::move(plugins);
    // The keyword is trimmed after reading, so a keyword of only spaces is caught as empty by
    // finish.
    query.keyword = trimmed(query.keyword);
    for (std::optional<FieldError> error :
         {readForm(res, query), readSources(src, query),
          readFilter(request.value("filter", json()), query), finish(query)})
        if (error)
            return *error;
    return query;
}

QueryRead searchQueryFromParameters(const std::multimap<std::string, std::string>& parameters) {
    const auto get = [&](const char* name) {
        const auto found = parameters.find(name);
        return found == parameters.end() ? std::string() : found->second;
    };
    SearchQuery query;
    // A missing parameter reads as an empty string, which becomes each field's default.
    query.keyword = trimmed(get("kw"));
    query.channels = commaSeparated(get("channels"));
    // from_chars must use up the whole trimmed text, so "12x" fails while " 12 " passes. A number
    // out of int's range also fails.
    if (const std::string conc = trimmed(get("conc")); !conc.empty()) {
        const auto [end, error] =
            std::from_chars(conc.data(), conc.data() + conc.size(), query.concurrency);
        if (error != std::errc() || end != conc.data() + conc.size())
            return FieldError{"conc", "conc必须是整数"};
    }
    // Only the exact text "true" counts; "1" or "TRUE" mean false.
    query.refresh = get("refresh") == "true";
    query.check = get("check") == "true";
    // A plugins parameter that is present but empty still sets plugins, to an empty list.
    if (parameters.contains("plugins"))
        query.plugins = commaSeparated(get("plugins"));
    query.cloudTypes = commaSeparated(get("cloud_types"));
    // ext must parse as a JSON object but is then discarded; only filter is read further.
    for (const char* name : {"ext", "filter"}) {
        const std::string text = get(name);
        if (text.empty())
            continue;
        const json value = json::parse(text, nullptr, false);
        if (value.is_discarded() || !value.is_object())
            return FieldError{name, std::string(name) + "不是有效的JSON对象"};
        if (std::string(name) == "filter")
            if (std::optional<FieldError> error = readFilter(value, query))
                return *error;
    }
    // These shared checks run after every parameter has been read, so their errors come after any
    // conc, ext or filter error.
    for (std::optional<FieldError> error :
         {readForm(get("res"), query), readSources(get("src"), query), finish(query)})
        if (error)
            return *error;
    return query;
}

} // namespace shareseek::server
