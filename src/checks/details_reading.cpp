/*
 * Reads sizes, names and times from a JSON answer with range checks, parses date texts into
 * seconds since the epoch, and gathers a service's file list into share details. Numbers go
 * through numberAt with -1 as the fallback, so negative and unreadable fields both come out as
 * nothing. readFileList walks a list with a caller's entry reader, decides whether the list was
 * whole, and counts and sums it only then. takeList merges that result into ShareDetails, keeping
 * the count the service gave and any size already set.
 */
#include "checks/details_reading.h"

#include <algorithm>
#include <chrono>

namespace shareseek {
namespace {

// Times outside these are no times of a share: a count of days, a field of another meaning.
constexpr std::int64_t earliestTime = 631152000;   // 1990-01-01
constexpr std::int64_t latestTime = 32503680000LL; // 3000-01-01

// A whole number as JSON or as digits in text, within [0, limit].
std::optional<std::int64_t> wholeAt(const json& object, const char* key, std::int64_t limit) {
    // The -1 fallback folds a missing or unreadable field into the negative case.
    const long long value = numberAt(object, key, -1);
    return value < 0 || value > limit ? std::nullopt : std::optional<std::int64_t>(value);
}

// Days since 1970-01-01; a day past its month's end runs on into the next.
std::int64_t daysOf(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // The date is built from the first of the month and day - 1 added, so an impossible day does
    // not fail: month 2 with day 30 lands 29 days after the first of month 2, in month 3.
    return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month),
                                   std::chrono::day(1)))
               .time_since_epoch()
               .count() +
           day - 1;
}

// Reads `count` digits at `at` into `value`.
bool digits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    // value may be left partly read on failure, but every caller gives up at once.
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t end = at + count; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

// any is a set of accepted characters, so "T " takes either separator.
bool expect(std::string_view text, std::size_t& at, std::string_view any) {
    if (at >= text.size() || any.find(text[at]) == std::string_view::npos)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<std::int64_t> sizeAt(const json& object, const char* key) {
    return wholeAt(object, key, maxShareBytes);
}

std::string nameAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return {};
    return detailName(found->get_ref<const std::string&>());
}

std::optional<std::int64_t> secondsAt(const json& object, const char* key, std::int64_t perSecond) {
    // The upper bound is scaled by perSecond so that milliseconds up to latestTime pass; the
    // division drops the fraction, so 1700000000123 at 1000 gives 1700000000.
    const std::optional<std::int64_t> value = wholeAt(object, key, latestTime * perSecond);
    if (!value || *value / perSecond < earliestTime)
        return std::nullopt;
    return *value / perSecond;
}

std::optional<std::int64_t> dateSeconds(std::string_view text, std::int64_t zonelessOffset) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, at, 4, year) || !expect(text, at, "-") || !digits(text, at, 2, month) ||
        !expect(text, at, "-") || !digits(text, at, 2, day) || !expect(text, at, "T ") ||
        !digits(text, at, 2, hour) || !expect(text, at, ":") || !digits(text, at, 2, minute) ||
        !expect(text, at, ":") || !digits(text, at, 2, second))
        return std::nullopt;
    // A second of 60 is let through, and day 31 is allowed in every month, rolled over by daysOf.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // The fraction of a second is skipped, not added.
    if (at < text.size() && text[at] == '.') // parts of a second
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9';)
            ++at;
    std::int64_t offset = zonelessOffset;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        offset = 0;
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool east = text[at++] == '+';
        int zoneHours = 0, zoneMinutes = 0;
        if (!digits(text, at, 2, zoneHours))
            return std::nullopt;
        // The colon is optional: "+0800" and "+08:00" both give an offset of 28800.
        if (at < text.size() && text[at] == ':')
            ++at;
        if (!digits(text, at, 2, zoneMinutes) || zoneHours > 14 || zoneMinutes > 59)
            return std::nullopt;
        // The offset is subtracted below: "12:00:00+08:00" becomes 04:00:00 UTC of the same day.
        offset = (east ? 1 : -1) * (zoneHours * 3600 + zoneMinutes * 60);
    }
    // Any text left over rejects the whole date.
    if (at != text.size())
        return std::nullopt;
    const std::int64_t seconds =
        daysOf(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600 + minute * 60 + second - offset;
    if (seconds < earliestTime || seconds > latestTime)
        return std::nullopt;
    return seconds;
}

SharedFile listedFile(const std::string& name, std::optional<std::int64_t> size, bool folder) {
    if (folder && size == 0)
        size.reset();
    return {.name = name, .size = size, .folder = folder};
}

FileList readFileList(const json* list, std::size_t pageSize, std::optional<std::int64_t> saidCount,
                      std::optional<SharedFile> (*entry)(const json&)) {
    FileList read;
    if (!list)
        return read;
    // Never further than a page of the largest size asked: past it the list is not whole, and
    // only the files kept are wanted.
    const std::size_t bound = std::max(pageSize, maxListedFiles);
    // Example with pageSize 100 and no saidCount: 40 entries are whole, 100 are not, as the list
    // may go on; with saidCount 40 and 40 entries it is whole.
    const std::size_t entries = list->size();
    // The service's own count decides where it gave one.
    bool whole = entries <= bound && (saidCount ? *saidCount == static_cast<std::int64_t>(entries)
                                                : pageSize > 0 && entries < pageSize);
    bool summed = true;
    std::int64_t sum = 0;
    std::size_t seen = 0;
    for (const json& item : *list) {
        // A whole list is walked to its end for the count and sum; otherwise reading stops once
        // maxListedFiles are kept.
        if (seen++ == bound || (!whole && read.files.size() == maxListedFiles))
            break;
        std::optional<SharedFile> file = entry(item);
        if (!file) {
            // A rejected entry leaves count and size unknown, but the entries after it are still
            // read.
            whole = false;
            continue;
        }
        // One folder or sizeless file leaves the sum unset, since the total would be short.
        if (file->folder || !file->size)
            summed = false;
        else
            sum += *file->size; // each within maxShareBytes, a page of them within int64
        if (read.files.size() < maxListedFiles)
            read.files.push_back(std::move(*file));
    }
    if (whole) {
        read.count = static_cast<std::int64_t>(entries);
        if (summed)
            read.size = detailSize(sum);
    }
    return read;
}

void takeList(ShareDetails& details, FileList list, std::optional<std::int64_t> saidCount) {
    details.files = std::move(list.files);
    // The service's own count wins over the list's; the list's size is used only when no size was
    // set before, so a size read from the answer is kept.
    details.fileCount = saidCount ? saidCount : list.count;
    if (!details.size)
        details.size = list.size;
}

} // namespace shareseek
