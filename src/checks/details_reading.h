#pragma once

#include "checks/answer_reading.h"
#include "checks/share_details.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the readers of share details share: sizes, counts, names and times of a JSON answer
// read with care (a missing, mistyped or impossible field is "not said"), and a service's
// list of files read without going further than it needs.
namespace shareseek {

// A whole number, or one written as digits in text; nothing when it is neither, negative or
// beyond any disk (the bounds of detailSize).
std::optional<std::int64_t> sizeAt(const json& object, const char* key);
// A name fit to show (detailName); empty when the field is no text.
std::string nameAt(const json& object, const char* key);
// A time in seconds since the epoch from a number of `perSecond` parts of a second (1 for
// seconds, 1000 for milliseconds), as a number or digits in text; nothing when it is not one
// or before 1990 (a count of days is no time).
std::optional<std::int64_t> secondsAt(const json& object, const char* key,
                                      std::int64_t perSecond = 1);
// "2024-05-01T12:00:00.000Z", "2024-05-01 12:00:00+08:00": seconds since the epoch. A text
// that names no zone is read at `zonelessOffset` seconds east of UTC.
std::optional<std::int64_t> dateSeconds(std::string_view text, std::int64_t zonelessOffset);

// A file of a list; a folder's size of 0 is how services write "not counted", so it is not
// kept as a size.
SharedFile listedFile(const std::string& name, std::optional<std::int64_t> size, bool folder);

// A service's list of files as far as it goes.
struct FileList {
    std::vector<SharedFile> files; // the first maxListedFiles
    // How many entries, when the list held every one of its level (as many as the service
    // counted, or without its count fewer than a page) and each was read.
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> size; // their sum, when counted and every one a file with a size
};

// Reads `list` (nothing when absent) with `entry` (nothing for an entry that is not a file
// or folder). `pageSize` is how many the request asked for (0: not known); `saidCount` the
// service's own count of the level. A list longer than a page or the bounds is not whole, and
// only as much of it is read as the files kept need.
FileList readFileList(const json* list, std::size_t pageSize, std::optional<std::int64_t> saidCount,
                      std::optional<SharedFile> (*entry)(const json&));

// The list's files, count and size into `details`: the service's own count and size where it
// said them, else the list's.
void takeList(ShareDetails& details, FileList list, std::optional<std::int64_t> saidCount);

} // namespace shareseek
