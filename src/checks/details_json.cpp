/*
 * Converts ShareDetails to a compact JSON object and back. Writing leaves out unset numbers, an
 * empty name and an empty file list. Reading passes names and sizes through detailName and
 * detailSize and caps the list at maxListedFiles, so stored text is held to the same bounds as a
 * service's answer; a key that is missing or of the wrong type is simply not read.
 */
#include "checks/details_json.h"

#include <nlohmann/json.hpp>

namespace shareseek {
namespace {

using nlohmann::json;

// An unset value leaves the key out altogether rather than writing null.
void putNumber(json& object, const char* key, const std::optional<std::int64_t>& value) {
    if (value)
        object[key] = *value;
}

// Only JSON integers are read here; floats and digits written as text give nothing.
std::optional<std::int64_t> numberAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

std::string textAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

} // namespace

std::string detailsJson(const ShareDetails& details) {
    json object = json::object();
    if (!details.name.empty())
        object["name"] = details.name;
    putNumber(object, "size", details.size);
    putNumber(object, "file_count", details.fileCount);
    if (!details.files.empty()) {
        json files = json::array();
        for (const SharedFile& file : details.files) {
            json entry{{"name", file.name}, {"dir", file.folder}};
            putNumber(entry, "size", file.size);
            files.push_back(std::move(entry));
        }
        object["files"] = std::move(files);
    }
    putNumber(object, "shared_at", details.sharedAt);
    putNumber(object, "expires_at", details.expiresAt);
    // Invalid UTF-8 in a name is written as U+FFFD instead of throwing, and -1 gives compact
    // output.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

ShareDetails detailsFromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value instead of throwing, so bad
    // input yields empty details.
    const json object = json::parse(text, nullptr, false);
    ShareDetails details;
    if (object.is_discarded() || !object.is_object())
        return details;
    details.name = detailName(textAt(object, "name"));
    if (const auto size = numberAt(object, "size"))
        details.size = detailSize(*size);
    if (const auto count = numberAt(object, "file_count"))
        details.fileCount = detailSize(*count);
    if (const auto files = object.find("files"); files != object.end() && files->is_array()) {
        for (const json& entry : *files) {
            // Files past maxListedFiles are dropped; entries that are not objects are skipped
            // without taking a place.
            if (details.files.size() == maxListedFiles)
                break;
            if (!entry.is_object())
                continue;
            SharedFile file{.name = detailName(textAt(entry, "name"))};
            if (const auto size = numberAt(entry, "size"))
                file.size = detailSize(*size);
            const auto dir = entry.find("dir");
            // A file counts as a folder only for a JSON true; a missing or non-boolean "dir" reads
            // as a file.
            file.folder = dir != entry.end() && dir->is_boolean() && dir->get<bool>();
            details.files.push_back(std::move(file));
        }
    }
    // The times are kept as stored, with no range check on them.
    details.sharedAt = numberAt(object, "shared_at");
    details.expiresAt = numberAt(object, "expires_at");
    return details;
}

} // namespace shareseek
