/*
 * Builds the content of a fake share from its id and writes it as each service's listing JSON.
 * defaultFakeContent chooses one of three shapes from the number in the id. Each list writer then
 * cuts the top level to the service's page size with firstOf and writes sizes through sizeOf: as
 * numbers or as text, and left out when unknown. Only top-level entries are listed, with folders
 * shown as flags, counts or zero sizes; fakeTotalSize is the only walk into subfolders.
 */
#include "fake_engine/fake_share_lists.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace shareseek::fake {
namespace {

using nlohmann::json;

// These are binary units: mb is 1048576 bytes and gb is 1073741824 bytes.
constexpr std::int64_t mb = std::int64_t{1} << 20;
constexpr std::int64_t gb = std::int64_t{1} << 30;

FakeFile file(std::string name, std::optional<std::int64_t> size, bool asText = false) {
    return {.name = std::move(name), .size = size, .sizeAsText = asText};
}
FakeFile folder(std::string name, std::vector<FakeFile> files) {
    return {.name = std::move(name), .folder = true, .files = std::move(files)};
}

// atol reads from the first digit to the first non-digit, so "s12x3" gives 12. An id with no digit
// counts as 1.
long numberIn(std::string_view id) {
    const std::size_t digits = id.find_first_of("0123456789");
    return digits == std::string_view::npos ? 1 : std::atol(std::string(id.substr(digits)).c_str());
}

// A size as the file says it is written; nothing when it is left out.
json sizeOf(const FakeFile& f) {
    // nullptr makes a JSON null, which callers drop or skip. A size flagged as text, such as 2048,
    // becomes "2048".
    if (!f.size)
        return nullptr;
    return f.sizeAsText ? json(std::to_string(*f.size)) : json(*f.size);
}

// The first `page` entries of the level.
std::vector<FakeFile> firstOf(const std::vector<FakeFile>& files, std::size_t page) {
    // Only the top level is cut: 300 entries with a page of 100 give the first 100, while 10
    // entries give all 10.
    return {files.begin(), files.begin() + static_cast<long>(std::min(files.size(), page))};
}

// "2030-01-01T00:00:00.000Z", or as Beijing writes it: "2030-01-01 08:00:00".
std::string dateText(std::int64_t seconds, bool beijing) {
    // The Beijing form adds eight hours before formatting as UTC, so gmtime_r's fields read as
    // local time there. 40 bytes are enough for either form.
    const std::time_t at = static_cast<std::time_t>(seconds + (beijing ? 8 * 3600 : 0));
    std::tm parts{};
    gmtime_r(&at, &parts);
    char text[40];
    std::strftime(text, sizeof text, beijing ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%dT%H:%M:%S.000Z",
                  &parts);
    return text;
}

} // namespace

FakeShareContent defaultFakeContent(std::string_view id) {
    // sharedAt moves one hour later for each unit of the id's number.
    FakeShareContent content{.title = "删除前备份 · 已失效资源合集",
                             .sharedAt = 1767225600 + numberIn(id) * 3600};
    // The number modulo 8 chooses the shape. For example id "x12" gives 12 % 8 = 4, the 300-file
    // list, and 5, 13, 21 and so on give the single file; every other value gives the mixed tree.
    switch (numberIn(id) % 8) {
    case 5: // a single file
        content.title = "分享已过期.zip";
        // One and a half GiB is 1610612736 bytes.
        content.files = {file("分享已过期.zip", 3 * gb / 2)};
        content.expiresAt = 1893456000; // 2030-01-01
        return content;
    case 4: // more than any page
        content.title = "纪录片 300 集";
        for (int i = 1; i <= 300; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "第%03d集.mp4", i);
            // Each size is 300 MiB plus the episode number, so no two are equal. Every third
            // episode, such as episode 3, writes its size as text.
            content.files.push_back(file(name, 300 * mb + i, i % 3 == 0));
        }
        return content;
    default:
        break;
    }
    // There are ten top-level entries, fewer than any page size used here, so every writer lists
    // them all. The names carry emoji, markup, entities and control characters, and two files have
    // no size.
    content.files = {
        folder("电影 🎬",
               {file("分享已取消.mkv", 4 * gb + 123), file("不存在.mkv", 2 * gb, true),
                folder("花絮", {file("幕后.mp4", 700 * mb), file("字幕.srt", std::nullopt)})}),
        folder("空文件夹", {}),
        file("分享页面不存在.mkv", 1536 * mb),
        file("한국어 자료.pdf", 12 * mb, true),
        file("😀 表情包.zip", 88 * mb),
        file("<b>粗体</b>&amp;<script>alert(1)</script>.txt", 2048),
        file("响铃\a制表\t换行\n.txt", 17),
        file("无大小.rar", std::nullopt),
        file("音乐.flac", 42 * mb, true),
        file("封面.jpg", 345678),
    };
    content.expiresAt = 1893456000;
    return content;
}

// This recurses into folders, and a file without a size adds 0.
std::int64_t fakeTotalSize(const std::vector<FakeFile>& files) {
    std::int64_t total = 0;
    for (const FakeFile& f : files)
        total += f.folder ? fakeTotalSize(f.files) : f.size.value_or(0);
    return total;
}

// 百度网盘: 100 to a page, folders of size 0, isdir and size as the file writes them.
std::string baiduListAnswer(const FakeShareContent& content) {
    json list = json::array();
    int id = 1;
    for (const FakeFile& f : firstOf(content.files, 100)) {
        // fs_id counts up from 1 in list order.
        json entry{{"server_filename", f.name}, {"fs_id", id++}};
        // sizeAsText also turns isdir into the text "1" or "0". Folders report size 0, and files
        // with no size lose the key.
        entry["isdir"] = f.sizeAsText ? json(f.folder ? "1" : "0") : json(f.folder ? 1 : 0);
        entry["size"] = f.folder ? json(0) : sizeOf(f);
        if (entry["size"].is_null())
            entry.erase("size");
        list.push_back(std::move(entry));
    }
    return json{{"errno", 0}, {"title", content.title}, {"ctime", content.sharedAt}, {"list", list}}
        .dump();
}

// 夸克网盘: 50 to a page and the level's total; a folder counts what it includes.
std::string quarkDetailAnswer(const FakeShareContent& content) {
    json list = json::array();
    for (const FakeFile& f : firstOf(content.files, 50)) {
        json entry{{"fid", f.name.size()}, {"file_name", f.name}, {"dir", f.folder}};
        if (f.folder)
            entry["include_items"] = f.files.size();
        else if (f.size)
            entry["size"] = sizeOf(f);
        list.push_back(std::move(entry));
    }
    // created_at is in milliseconds. _total counts the whole top level, so 300 files list 50
    // entries with _total 300.
    return json{{"status", 200},
                {"code", 0},
                {"data",
                 {{"share", {{"title", content.title}, {"created_at", content.sharedAt * 1000}}},
                  {"list", list},
                  {"metadata", {{"_page", 1}, {"_size", 50}, {"_total", content.files.size()}}}}}}
        .dump();
}

// 阿里云盘: names and kinds, no sizes; behind a code, the name and count but no files.
std::string aliyunShareAnswer(const FakeShareContent& content, bool withCode) {
    json infos = json::array();
    // Behind a code the file list is empty, though file_count still gives the full top-level
    // count. An absent expiry is written as an empty string.
    for (const FakeFile& f : withCode ? std::vector<FakeFile>{} : firstOf(content.files, 100))
        infos.push_back({{"file_name", f.name}, {"type", f.folder ? "folder" : "file"}});
    return json{{"share_name", content.title},
                {"file_count", content.files.size()},
                {"file_infos", infos},
                {"has_pwd", withCode},
                {"expiration", content.expiresAt ? dateText(*content.expiresAt, false) : ""}}
        .dump();
}

// 天翼云盘: the share itself, a single file with its size or a folder.
std::string tianyiShareAnswer(const FakeShareContent& content, bool withCode) {
    // The share counts as single only when it has exactly one top-level entry and that entry is a
    // file. Then that file's name and size stand for the share; otherwise the title is used with
    // isFolder true.
    const bool single = content.files.size() == 1 && !content.files.front().folder;
    json answer{
        {"res_code", 0},       {"res_message", "成功"},
        {"shareId", 12345},    {"needAccessCode", withCode ? 1 : 0},
        {"isFolder", !single}, {"fileName", single ? content.files[0].name : content.title}};
    if (single && content.files[0].size)
        answer["fileSize"] = sizeOf(content.files[0]);
    if (content.expiresAt)
        answer["expireTime"] = dateText(*content.expiresAt, true);
    return answer.dump();
}

// 115: 20 to a page, the level's count, the whole share's size; a file's fid, a folder's cid.
std::string pan115SnapAnswer(const FakeShareContent& content) {
    json list = json::array();
    int id = 100;
    // ids count up from 100. Every entry takes a cid and a file also takes the next number as its
    // fid, so a folder and then a file get cid "100", then cid "101" and fid "102".
    for (const FakeFile& f : firstOf(content.files, 20)) {
        json entry{{"n", f.name}, {"cid", std::to_string(id++)}};
        if (!f.folder) {
            entry["fid"] = std::to_string(id++);
            if (f.size)
                entry["s"] = sizeOf(f);
        }
        list.push_back(std::move(entry));
    }
    // file_size is the whole tree's total as text, subfolders included.
    return json{{"state", true},
                {"error", ""},
                {"data",
                 {{"shareinfo",
                   {{"share_state", "1"},
                    {"share_title", content.title},
                    {"file_size", std::to_string(fakeTotalSize(content.files))},
                    {"create_time", std::to_string(content.sharedAt)}}},
                  {"count", content.files.size()},
                  {"list", list}}}}
        .dump();
}

// 123云盘: 100 to a page, Type 1 a folder.
std::string pan123ListAnswer(const FakeShareContent& content) {
    json list = json::array();
    int id = 1;
    for (const FakeFile& f : firstOf(content.files, 100)) {
        json entry{{"FileId", id++}, {"FileName", f.name}, {"Type", f.folder ? 1 : 0}};
        // This follows the same rules as the baidu listing: folders get size 0 and unknown sizes
        // are dropped. Type, however, stays a number.
        entry["Size"] = f.folder ? json(0) : sizeOf(f);
        if (entry["Size"].is_null())
            entry.erase("Size");
        list.push_back(std::move(entry));
    }
    return json{{"code", 0}, {"message", "ok"}, {"data", {{"InfoList", list}}}}.dump();
}

} // namespace shareseek::fake
