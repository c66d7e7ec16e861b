/*
 * Classifies shared files by extension and normalises what services report about a share: names
 * capped in bytes with control characters and invalid bytes replaced, sizes bounded by
 * maxShareBytes, and sizes turned into and out of short words. One table drives every mapping
 * between a FileKind, its English name, its Chinese words and its extensions.
 */
#include "checks/share_details.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

struct KindOfExtension {
    FileKind kind;
    std::string_view name;
    std::string_view words;
    std::initializer_list<std::string_view> extensions;
};

// entryOf indexes this table by the FileKind value, so each row must sit at its kind's position.
// other has no extensions and is reached only as a fallback.
const std::array<KindOfExtension, 6>& kinds() {
    static const std::array<KindOfExtension, 6> table{{
        {FileKind::video,
         "video",
         "视频",
         {"mp4", "mkv", "avi", "mov", "wmv", "flv", "rmvb", "rm", "ts", "m2ts", "webm", "mpg",
          "mpeg", "m4v", "3gp", "vob", "iso"}},
        {FileKind::document,
         "document",
         "文档",
         {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "epub", "mobi", "azw3", "md",
          "csv", "rtf", "odt", "chm", "djvu"}},
        {FileKind::archive,
         "archive",
         "压缩包",
         {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "cab"}},
        {FileKind::music,
         "music",
         "音乐",
         {"mp3", "flac", "wav", "aac", "m4a", "ogg", "ape", "wma", "opus", "alac"}},
        {FileKind::image,
         "image",
         "图片",
         {"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic", "tif", "tiff", "svg", "raw"}},
        {FileKind::other, "other", "其他", {}},
    }};
    return table;
}

const KindOfExtension& entryOf(FileKind kind) {
    return kinds()[static_cast<std::size_t>(kind)];
}

// Only A to Z are folded; other bytes, UTF-8 included, pass through unchanged.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// Judged by the last dot: "a.tar.gz" gives "gz" and is an archive; a name with no dot or ending in
// one is other.
FileKind fileKindOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == fileName.size())
        return FileKind::other;
    const std::string extension = lowerAscii(fileName.substr(dot + 1));
    for (const KindOfExtension& entry : kinds())
        if (std::ranges::find(entry.extensions, extension) != entry.extensions.end())
            return entry.kind;
    return FileKind::other;
}

std::string_view fileKindName(FileKind kind) {
    return entryOf(kind).name;
}

std::string_view fileKindWords(FileKind kind) {
    return entryOf(kind).words;
}

std::optional<FileKind> fileKindNamed(std::string_view name) {
    for (const KindOfExtension& entry : kinds())
        if (entry.name == name)
            return entry.kind;
    return std::nullopt;
}

// Folders are skipped. Only when the list holds no file is the share's own name tried, so a
// single-file share without a list still counts.
bool holdsKind(const ShareDetails& details, FileKind kind) {
    bool anyFile = false;
    for (const SharedFile& file : details.files) {
        if (file.folder)
            continue;
        anyFile = true;
        if (fileKindOf(file.name) == kind)
            return true;
    }
    return !anyFile && !details.name.empty() && fileKindOf(details.name) == kind;
}

// Walks one character at a time as utf8::charLength measures it, and stops before a piece that
// would pass maxDetailNameBytes, so a multi-byte character is never cut in half.
std::string detailName(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), maxDetailNameBytes));
    while (!text.empty()) {
        std::size_t length = utf8::charLength(text);
        const auto lead = static_cast<unsigned char>(text.front());
        std::string_view piece = text.substr(0, length);
        // A length of 0 marks an invalid byte; it becomes U+FFFD while exactly one byte is
        // consumed.
        if (length == 0) {
            piece = "\xEF\xBF\xBD"; // not UTF-8: the replacement character
            length = 1;
        } else if (lead < 0x20 || lead == 0x7F) {
            piece = " ";
        } else if (piece == "\xC2\x85" || piece == "\xE2\x80\xA8" || piece == "\xE2\x80\xA9") {
            piece = " "; // line breaks of other kinds
        }
        // Pieces count at their output size: one stray byte grows to three.
        if (out.size() + piece.size() > maxDetailNameBytes)
            break;
        out.append(piece);
        text.remove_prefix(length);
    }
    return out;
}

// Negative or over maxShareBytes: no size.
std::optional<std::int64_t> detailSize(std::int64_t bytes) {
    if (bytes < 0 || bytes > maxShareBytes)
        return std::nullopt;
    return bytes;
}

// Divides by 1024 until below 1024 or at PB. Example: 1536 bytes gives 1.5, shown as "1.5 KB";
// plain bytes print exactly.
std::string sizeWords(std::int64_t bytes) {
    static constexpr std::array units{"B"sv, "KB"sv, "MB"sv, "GB"sv, "TB"sv, "PB"sv};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    char buffer[32];
    // One decimal only while the rounded value stays below 10: 9.96 KB rounds to 100 tenths and
    // prints as "10 KB", not "10.0 KB".
    if (unit == 0)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(bytes));
    else if (value < 10 && std::round(value * 10) < 100)
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return std::string(buffer).append(" ").append(units[unit]);
}

// Accepts a number and an optional unit of b, k, m, g, t or p, with or without a trailing b or
// "ib". Example: "1.5 GiB" folds to "gib", then "gb", then "g", power 3, giving 1.5 × 1024³ =
// 1610612736 bytes.
std::optional<std::int64_t> parseSize(std::string_view text) {
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    double number = 0;
    // from_chars reads the number locale-independently and refuses a leading plus; what follows it
    // is the unit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number < 0 || !std::isfinite(number))
        return std::nullopt;
    std::string unit = lowerAscii(trim(text.substr(static_cast<std::size_t>(end - text.data()))));
    if (unit.ends_with("ib"))
        unit.erase(unit.size() - 2, 1); // "GiB" as "GB"
    if (unit.size() == 2 && unit[1] == 'b')
        unit.pop_back();
    static constexpr std::string_view letters = "bkmgtp";
    // An empty unit means bytes; a one-letter unit's position in letters is its power of 1024.
    const std::size_t power = unit.empty() ? 0 : letters.find(unit);
    // Anything longer than one letter after folding, such as "kilobytes", is refused.
    if (unit.size() > 1 || power == std::string_view::npos)
        return std::nullopt;
    const double bytes = number * std::pow(1024.0, static_cast<double>(power));
    // Checked in double before the cast, so an oversized value never overflows the integer.
    if (bytes > static_cast<double>(maxShareBytes))
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(bytes));
}

} // namespace shareseek
