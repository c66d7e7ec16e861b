#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// A request to a fake share service, read the way a web server reads one: the query and a
// form body decoded ('+' is a space, "%XX" a byte), header names in lower case.
namespace shareseek::fake {

struct FakeRequest {
    std::string method;
    std::string service; // the first part of the path: "/<service>/..."
    std::string path;    // the rest, without the query: "/share/list"
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;

    // The query value of `key`, if the request has it.
    std::optional<std::string> at(const std::string& key) const;
    // The header `name` (lower case) holds `part`.
    bool headerHolds(const std::string& name, std::string_view part) const;
};

FakeRequest readFakeRequest(const std::string& request);

// "a=1&b=2" decoded into its fields, as a server decodes a query or a form.
std::map<std::string, std::string> decodeFields(std::string_view fields);

// Whether `fields` holds exactly the values of `wanted` (other keys may follow).
bool fieldsHold(const std::map<std::string, std::string>& fields,
                std::initializer_list<std::pair<const char*, const char*>> wanted);

} // namespace shareseek::fake
