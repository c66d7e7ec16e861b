#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Search services that answer in JSON, each described as data, as engines are: where and how
// it is asked (the keyword and page in a body or query template), the paths in its answer of
// the list and of each item's title, share address, code, time, size and files, its page
// size and cap, and the answers that mean it refused. All texts are UTF-8.
namespace shareseek {

struct JsonServiceProfile {
    std::string name; // how the user names it: its host, as "qkpanso.com"
    std::string host; // where it is asked ("https://" taken unless it says otherwise)
    std::string path; // "/v1/search/disk"
    bool post = false;
    // "{keyword}" and "{page}" replaced: in the body JSON-escaped, in the query percent-encoded.
    std::string bodyTemplate;
    std::string queryTemplate;
    // Header lines; "{host}" replaced by the host asked.
    std::vector<std::string> headers;
    // Dotted paths. In `list` a "*" step takes every member of an object (the lists by kind
    // merged, in order); the item paths are within an item. Empty: the item does not tell.
    std::string list, title, link, code, time, size, files;
    // The answer's own status: its path and the values that mean an answer.
    std::string status;
    std::vector<long long> okStatus;
    // Texts in an answer that mean the service refused (too many requests, verification).
    std::vector<std::string> refusals;
    int pageSize = 30;
    int pageCap = 3;
};

struct JsonServiceItem {
    std::string title; // tags (the keyword's marks) removed
    std::string link;
    std::string code;
    std::string time;
    std::string size;
    int files = -1; // how many files; -1 when not told
};

struct JsonServicePage {
    bool readable = false;              // a JSON answer whose list was found (even empty)
    std::optional<std::string> refusal; // what the refusal said
    std::vector<JsonServiceItem> items; // each with a share address
};

// Reads an answer. Never throws: what is not in the profile's form is unreadable.
JsonServicePage readJsonServicePage(const JsonServiceProfile& profile, std::string_view body);

// The request: its address at `host` and its body, for page `page` (from 1).
std::string jsonServiceAddress(const JsonServiceProfile& profile, std::string_view host,
                               std::string_view keyword, int page);
std::string jsonServiceBody(const JsonServiceProfile& profile, std::string_view keyword, int page);
std::string jsonServiceHeaders(const JsonServiceProfile& profile, std::string_view host);

// The built-in services, and one of them by name.
const std::vector<JsonServiceProfile>& builtInServices();
const JsonServiceProfile* builtInService(std::string_view name);

// The services of a user's "sources.json": {"services": [{...}]}, each with at least a name,
// a host and a list path. What is wrong is said in `error`, and nothing is taken from it.
struct ServiceFile {
    std::vector<JsonServiceProfile> services;
    std::string error;
};
ServiceFile readServiceFile(std::string_view text);

} // namespace shareseek
