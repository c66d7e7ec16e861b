// What the services asked once say a share holds: 阿里云盘, 天翼云盘 and 115.
#include "checks/details_reading.h"
#include "checks/service_checkers.h"

namespace shareseek {
namespace {

// Services in China write a time without its zone in their own.
constexpr std::int64_t chinaOffset = 8 * 3600;

// A folder flag as true, 1 or "1"; nothing when the field is missing or of another kind.
std::optional<bool> folderFlag(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_boolean())
        return found->get<bool>();
    const long long value = numberAt(object, key, -1);
    if (value == 0 || value == 1)
        return value == 1;
    return std::nullopt;
}

// A time as a date text, or as seconds or milliseconds: a number too large for seconds of
// any year a share lives in can only be milliseconds.
std::optional<std::int64_t> timeAt(const json& object, const char* key) {
    const std::string text = textAt(object, key);
    if (text.find('-') != std::string::npos)
        return dateSeconds(text, chinaOffset);
    if (const auto seconds = secondsAt(object, key))
        return seconds;
    return secondsAt(object, key, 1000);
}

// 阿里云盘: names and kinds, no sizes; an empty expiration is one that never comes.
std::optional<SharedFile> aliyunEntry(const json& entry) {
    if (!entry.is_object() || !entry.contains("file_name") || !entry["file_name"].is_string())
        return std::nullopt;
    return listedFile(nameAt(entry, "file_name"), std::nullopt, textAt(entry, "type") == "folder");
}

// 115: a file has its own fid; a folder only its cid.
std::optional<SharedFile> pan115Entry(const json& entry) {
    if (!entry.is_object() || !entry.contains("n") || !entry["n"].is_string())
        return std::nullopt;
    const bool file = entry.contains("fid");
    if (!file && !entry.contains("cid"))
        return std::nullopt;
    return listedFile(nameAt(entry, "n"), sizeAt(entry, "s"), !file);
}

} // namespace

ShareDetails aliyunDetails(const Reading& r) {
    ShareDetails details;
    details.name = nameAt(r.fields, "share_name");
    if (details.name.empty())
        details.name = nameAt(r.fields, "share_title");
    const std::optional<std::int64_t> count = sizeAt(r.fields, "file_count");
    // The interface names no page: its list is whole only when as long as its count.
    takeList(details, readFileList(listAt(r.fields, "file_infos"), 0, count, aliyunEntry), count);
    details.expiresAt = dateSeconds(textAt(r.fields, "expiration"), chinaOffset);
    return details;
}

// 天翼云盘: the share's own name and kind; a single file's size. A folder's files come from a
// further request that is not made.
ShareDetails tianyiDetails(const Reading& r) {
    ShareDetails details;
    details.name = nameAt(r.fields, "fileName");
    if (folderFlag(r.fields, "isFolder") == false && !details.name.empty()) {
        details.size = sizeAt(r.fields, "fileSize");
        details.files.push_back(listedFile(details.name, details.size, false));
        details.fileCount = 1;
    }
    details.expiresAt = timeAt(r.fields, "expireTime");
    return details;
}

// 115: the snapshot's first page (20 asked), its count and the share's size and time.
ShareDetails pan115Details(const Reading& r) {
    const json& data = member(r.fields, "data");
    const json& info = member(data, "shareinfo");
    ShareDetails details;
    details.name = nameAt(info, "share_title");
    details.size = sizeAt(info, "file_size");
    const std::optional<std::int64_t> count = sizeAt(data, "count");
    takeList(details, readFileList(listAt(data, "list"), 20, count, pan115Entry), count);
    details.sharedAt = secondsAt(info, "create_time");
    return details;
}

} // namespace shareseek
