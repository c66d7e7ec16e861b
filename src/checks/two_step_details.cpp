// What the services a check may ask twice say a share holds: 百度网盘, 夸克网盘 and 123云盘,
// each from its file list.
#include "checks/details_reading.h"
#include "checks/service_checkers.h"

namespace shareseek {
namespace {

// A name in `key` as text; the entry is not read without one.
bool named(const json& entry, const char* key) {
    if (!entry.is_object())
        return false;
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string();
}

// 百度网盘: isdir as 0/1, a number or text.
std::optional<SharedFile> baiduEntry(const json& entry) {
    if (!named(entry, "server_filename"))
        return std::nullopt;
    return listedFile(nameAt(entry, "server_filename"), sizeAt(entry, "size"),
                      numberAt(entry, "isdir", 0) == 1 || flagAt(entry, "isdir"));
}

std::optional<SharedFile> quarkEntry(const json& entry) {
    if (!named(entry, "file_name"))
        return std::nullopt;
    return listedFile(nameAt(entry, "file_name"), sizeAt(entry, "size"), flagAt(entry, "dir"));
}

// 123云盘: Type 1 is a folder.
std::optional<SharedFile> pan123Entry(const json& entry) {
    if (!named(entry, "FileName"))
        return std::nullopt;
    return listedFile(nameAt(entry, "FileName"), sizeAt(entry, "Size"),
                      numberAt(entry, "Type", 0) == 1);
}

} // namespace

// The list's first page (100 asked); the share's name is its title, else its first file's.
ShareDetails baiduDetails(const Reading& r) {
    ShareDetails details;
    takeList(details, readFileList(listAt(r.fields, "list"), 100, std::nullopt, baiduEntry),
             std::nullopt);
    details.name = nameAt(r.fields, "title");
    if (details.name.empty() && !details.files.empty())
        details.name = details.files.front().name;
    details.sharedAt = secondsAt(r.fields, "ctime");
    if (!details.sharedAt)
        details.sharedAt = secondsAt(r.fields, "server_ctime");
    return details;
}

// The detail answer's first page (50 asked) and its total; the time in milliseconds.
ShareDetails quarkDetails(const Reading& r) {
    const json& data = member(r.fields, "data");
    const json& share = member(data, "share");
    ShareDetails details;
    details.name = nameAt(share, "title");
    const std::optional<std::int64_t> total = sizeAt(member(data, "metadata"), "_total");
    takeList(details, readFileList(listAt(data, "list"), 50, total, quarkEntry), total);
    details.sharedAt = secondsAt(share, "created_at", 1000);
    return details;
}

// The file list's first page (100 asked); 123 gives the share no name of its own.
ShareDetails pan123Details(const Reading& r) {
    ShareDetails details;
    takeList(
        details,
        readFileList(listAt(member(r.fields, "data"), "InfoList"), 100, std::nullopt, pan123Entry),
        std::nullopt);
    return details;
}

} // namespace shareseek
