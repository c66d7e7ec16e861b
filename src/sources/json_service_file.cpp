/*
 * Reads a user's services file into profiles: readServiceFile parses the text and hands each entry
 * of "services" to readEntry, which starts from a named form or from defaults and lays the entry's
 * members over it. A member the entry leaves out keeps what the form gave. The first bad entry
 * ends the read, and the result then holds only its error, with no services.
 */
#include "sources/json_service.h"

#include <nlohmann/json.hpp>

namespace shareseek {
namespace {

using json = nlohmann::json;

// The self-hosted services' form: a GET, the lists by kind merged, the code 0, one page.
JsonServiceProfile mergedForm() {
    // Name and host stay empty, so an entry of this form must give both itself.
    return {.path = "/api/search",
            .queryTemplate = "kw={keyword}&res=merge",
            .list = "data.merged_by_type.*",
            .title = "note",
            .link = "url",
            .code = "password",
            .time = "datetime",
            .status = "code",
            .okStatus = {0},
            .pageSize = 1 << 20,
            .pageCap = 1};
}

// A text member into `into`; false when it is there and no text.
bool readText(const json& entry, const char* name, std::string& into) {
    // An absent member keeps the form's value and counts as read; only a member of another JSON
    // type, as "title": 3, fails.
    const auto found = entry.find(name);
    if (found == entry.end())
        return true;
    if (!found->is_string())
        return false;
    into = found->get<std::string>();
    return true;
}

std::optional<std::string> readEntry(const json& entry, JsonServiceProfile& service) {
    if (!entry.is_object())
        return "a service that is no object";
    const auto form = entry.find("form");
    if (form != entry.end() && *form == "merged")
        service = mergedForm();
    else if (form != entry.end() && *form == "disk") {
        // Index 1 is the built-in qkpanso.com profile; its form is taken whole, but its name and
        // host are cleared, so the entry must give its own.
        service = builtInServices().at(1); // the disk form's fields and paths, not its site
        service.name.clear();
        service.host.clear();
    } else if (form != entry.end())
        return "an unknown form (disk, merged)";
    for (const auto& [name, into] : {std::pair{"name", &service.name},
                                     {"host", &service.host},
                                     {"path", &service.path},
                                     {"query", &service.queryTemplate},
                                     {"list", &service.list},
                                     {"title", &service.title},
                                     {"link", &service.link},
                                     {"code", &service.code},
                                     {"time", &service.time},
                                     {"size", &service.size},
                                     {"files", &service.files},
                                     {"status", &service.status}})
        if (!readText(entry, name, *into))
            return std::string("\"") + name + "\" is no text";
    // Only the exact text "POST" makes a POST; any other value, "post" included, makes a GET, even
    // over the disk form.
    if (const auto method = entry.find("method"); method != entry.end())
        service.post = *method == "POST";
    // A body given as JSON rather than text is written out compactly, with invalid UTF-8 replaced
    // rather than thrown on.
    if (const auto body = entry.find("body"); body != entry.end())
        service.bodyTemplate = body->is_string()
                                   ? body->get<std::string>()
                                   : body->dump(-1, ' ', false, json::error_handler_t::replace);
    for (const auto& [name, into] :
         {std::pair{"headers", &service.headers}, std::pair{"refusals", &service.refusals}})
        if (const auto list = entry.find(name); list != entry.end()) {
            // A given list replaces the form's rather than adding to it; items that are no text
            // are skipped.
            into->clear();
            for (const json& item : *list)
                if (item.is_string())
                    into->push_back(item.get<std::string>());
        }
    // Only integers are kept, so "ok": [] or ["0"] leaves okStatus empty; an "ok" that is no array
    // is ignored.
    if (const auto ok = entry.find("ok"); ok != entry.end() && ok->is_array()) {
        service.okStatus.clear();
        for (const json& code : *ok)
            if (code.is_number_integer())
                service.okStatus.push_back(code.get<long long>());
    }
    for (const auto& [name, into] :
         {std::pair{"page_size", &service.pageSize}, std::pair{"page_cap", &service.pageCap}})
        if (const auto number = entry.find(name); number != entry.end()) {
            if (!number->is_number_integer() || number->get<long long>() < 1 ||
                number->get<long long>() > 1000)
                return std::string("\"") + name + "\" is no count from 1 to 1000";
            *into = number->get<int>();
        }
    // Checked after merging: a disk-form entry needs only its name and host, since list and link
    // come from the form.
    if (service.name.empty() || service.host.empty() || service.list.empty() ||
        service.link.empty())
        return "a service without its name, host, list or link";
    return std::nullopt;
}

} // namespace

ServiceFile readServiceFile(std::string_view text) {
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object())
        return {.error = "not a JSON object"};
    const auto services = file.find("services");
    if (services == file.end() || !services->is_array())
        return {.error = "no \"services\" list"};
    ServiceFile read;
    for (const json& entry : *services) {
        JsonServiceProfile service;
        if (const std::optional<std::string> wrong = readEntry(entry, service))
            return {.error = "service " + std::to_string(read.services.size() + 1) + ": " + *wrong};
        read.services.push_back(std::move(service));
    }
    return read;
}

} // namespace shareseek
