#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a share holds, as its service said in the answer that proved it alive: its own name,
// its size, how many files, the first few of them and when it was shared or expires. What the
// service did not say stays unsaid (no size is not a size of 0). Every part is bounded: a
// hostile answer cannot make a row large.
namespace shareseek {

struct SharedFile {
    std::string name;                 // UTF-8, at most maxDetailNameBytes
    std::optional<std::int64_t> size; // bytes; a folder's only when the service gave one
    bool folder = false;

    bool operator==(const SharedFile&) const = default;
};

struct ShareDetails {
    std::string name;                      // the share's own name (UTF-8)
    std::optional<std::int64_t> size;      // bytes, the whole share
    std::optional<std::int64_t> fileCount; // files and folders, as the service counts them
    std::vector<SharedFile> files;         // the first ones, at most maxListedFiles
    std::optional<std::int64_t> sharedAt;  // seconds since the epoch
    std::optional<std::int64_t> expiresAt; // seconds since the epoch

    bool operator==(const ShareDetails&) const = default;
    bool empty() const { return *this == ShareDetails{}; }
};

inline constexpr std::size_t maxListedFiles = 50;
inline constexpr std::size_t maxDetailNameBytes = 512;
// Larger than any disk: a size beyond it was not meant.
inline constexpr std::int64_t maxShareBytes = std::int64_t{1} << 50;

// The kinds of file a person filters by, from a name's extension.
enum class FileKind { video, document, archive, music, image, other };

FileKind fileKindOf(std::string_view fileName);
// "video", "document", "archive", "music", "image", "other".
std::string_view fileKindName(FileKind kind);
// "视频", "文档", "压缩包", "音乐", "图片", "其他" (UTF-8).
std::string_view fileKindWords(FileKind kind);
std::optional<FileKind> fileKindNamed(std::string_view name);
// Whether the share holds a file of `kind` as far as it said: its files, else its own name.
bool holdsKind(const ShareDetails& details, FileKind kind);

// A name as the service gave it, made fit to show: valid UTF-8, no control characters, cut at
// maxDetailNameBytes on a character's boundary.
std::string detailName(std::string_view text);
// A size the service gave, or nothing when it is negative or beyond any disk.
std::optional<std::int64_t> detailSize(std::int64_t bytes);

// In binary units as people read them: "532 B", "1.2 KB", "15 MB", "1.2 GB", "2.0 TB".
std::string sizeWords(std::int64_t bytes);
// "1G", "500M", "1.5 GB", "2048": bytes in binary units; nothing when it is not a size.
std::optional<std::int64_t> parseSize(std::string_view text);

} // namespace shareseek
