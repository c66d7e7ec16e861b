#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A row's time: when a channel's message was posted, or the date an engine printed beside a
// hit. Engines print a day more often than a moment, and a day is kept as a day, so that
// "一周内" does not drop a hit of seven days ago for the hours nobody printed.
namespace shareseek::rank {

using Seconds = std::chrono::sys_seconds;

struct RowTime {
    Seconds at;            // midnight UTC of the day, for a day
    bool dateOnly = false; // the page told the day, not the moment
    friend bool operator==(const RowTime&, const RowTime&) = default;
};

// The time an engine printed at the start of a hit's snippet (UTF-8): a date ("2023年5月1日",
// "2023-05-01", "2023/5/1", "2023.5.1", "May 1, 2023", "1 May 2023") or a time relative to
// `searchStart` ("3天前", "5小时前", "3分钟前", "昨天", "前天", "3 days ago"). Nothing when the
// snippet starts with anything else, or with a date that cannot be (a 13th month, a day after
// the search began): a snippet's first numbers are as often an episode count or a resolution.
std::optional<RowTime> timeInSnippet(std::string_view snippet, Seconds searchStart);

// A channel message's time as its page writes it ("2024-03-05T10:20:30+00:00", "...Z", or a
// bare date); nothing when it is not one.
std::optional<RowTime> timeOfIso(std::string_view iso);

// ISO 8601: "2023-05-01" for a day, "2023-05-01T10:20:30Z" for a moment.
std::string isoText(const RowTime& time);

// The day alone ("2023-05-01"), as the list's column shows every time.
std::string dateText(const RowTime& time);

// The instant that counts when rows are compared: a day stands for its last second, so a hit
// dated today sorts with messages of this morning, not behind them.
Seconds latestInstant(const RowTime& time);

// The start of a window the user names: "30d", "2w", "12h" back from `now`, or a day
// ("2025-01-01", from its midnight UTC). Nothing when it is neither.
std::optional<Seconds> sinceOf(std::string_view text, Seconds now);

} // namespace shareseek::rank
