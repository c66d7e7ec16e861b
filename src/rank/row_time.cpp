/*
 * Parses the times printed at the start of search-hit snippets and on channel pages into RowTime,
 * and formats them back. timeInSnippet first tries the absolute date forms and then relative
 * phrases counted back from the search start. Each attempt works on its own SnippetReader copy, so
 * a failed form leaves the others the same starting point. A relative span of a day or more
 * becomes a whole day. timeOfIso reads ISO dates and date-times, normalising any offset to UTC,
 * and sinceOf reuses it for a user's window start.
 */
#include "rank/row_time.h"

#include "rank/snippet_reader.h"

#include <array>
#include <cstdio>

namespace shareseek::rank {

namespace {

using namespace std::chrono;

// dayOf and timeOfIso reject any year below this.
constexpr int firstYear = 1990; // no share service is older; a smaller "year" is something else

struct Unit {
    std::string_view name;
    seconds length;
};

constexpr seconds day = hours(24);

// Longer names first where one begins another ("秒钟" before "秒").
constexpr std::array<Unit, 10> chineseUnits = {{
    {"秒钟", seconds(1)},
    {"秒", seconds(1)},
    {"分钟", minutes(1)},
    {"个小时", hours(1)},
    {"小时", hours(1)},
    {"天", day},
    {"周", 7 * day},
    {"个星期", 7 * day},
    {"个月", 30 * day},
    {"年", 365 * day},
}};

constexpr std::array<Unit, 10> englishUnits = {{
    {"second", seconds(1)},
    {"sec", seconds(1)},
    {"minute", minutes(1)},
    {"min", minutes(1)},
    {"hour", hours(1)},
    {"hr", hours(1)},
    {"day", day},
    {"week", 7 * day},
    {"month", 30 * day},
    {"year", 365 * day},
}};

struct Word {
    std::string_view text;
    seconds ago;
    // Moment words give the search start itself; the others give a day-only time.
    bool moment = false; // "刚刚" is now; "今天" is today, whenever today
};

constexpr std::array<Word, 7> relativeWords = {{
    {"刚刚", seconds(0), true},
    {"今天", seconds(0)},
    {"昨天", day},
    {"前天", 2 * day},
    {"just now", seconds(0), true},
    {"today", seconds(0)},
    {"yesterday", day},
}};

// `ago` before the search began: a day's or more is a day, shorter ones a moment.
RowTime before(Seconds start, seconds ago) {
    const Seconds at = start - ago;
    // With the start at 2023-05-03 10:00, three days ago is 04-30 10:00, floored to 04-30 as a
    // day. Five hours ago stays the exact moment 05:00.
    if (ago >= day)
        return {floor<days>(at), true};
    return {at, false};
}

std::optional<RowTime> relative(SnippetReader reader, Seconds start) {
    for (const Word& word : relativeWords) {
        // Each word is tried on a copy, so a near miss moves nothing.
        SnippetReader r = reader;
        if (r.take(word.text) && r.atBoundary())
            return word.moment ? RowTime{start, false}
                               : RowTime{floor<days>(start - word.ago), true};
    }
    // At most three digits, so "1000天前" is not read.
    const std::optional<int> count = reader.number(3);
    if (!count)
        return std::nullopt;
    for (const Unit& unit : chineseUnits) {
        SnippetReader r = reader;
        // The Chinese unit must follow the digits directly, because spaces are skipped only
        // afterwards: "3天前" matches, "3 天前" does not.
        if (r.take(unit.name) && r.take("前"))
            return before(start, *count * unit.length);
    }
    reader.skipSpaces();
    for (const Unit& unit : englishUnits) {
        SnippetReader r = reader;
        if (!r.take(unit.name))
            continue;
        // An optional plural "s"; the boundary check then stops "min" from matching inside
        // "minute".
        r.take("s");
        if (!r.atBoundary())
            continue;
        r.skipSpaces();
        // "ago" may follow after spaces, but must end at a boundary.
        if (r.take("ago") && r.atBoundary())
            return before(start, *count * unit.length);
    }
    return std::nullopt;
}

std::optional<RowTime> dayOf(int y, int m, int d, Seconds start) {
    const year_month_day date{year(y), month(static_cast<unsigned>(m)),
                              std::chrono::day(static_cast<unsigned>(d))};
    // year_month_day::ok rejects impossible days such as February 30 or a 13th month.
    if (y < firstYear || m < 1 || d < 1 || !date.ok())
        return std::nullopt;
    // A day in the search's future cannot be the hit's; one day of grace for time zones.
    const sys_days at{date};
    // With the search starting at 2023-05-01 23:00 UTC, 05-02 is accepted and 05-03 is not.
    if (at > floor<days>(start) + days(1))
        return std::nullopt;
    return RowTime{at, true};
}

std::optional<RowTime> absolute(SnippetReader reader, Seconds start) {
    {
        // Year first: "2023年5月1日", "2023-05-01", "2023/5/1", "2023.5.1".
        SnippetReader r = reader;
        // number(4) refuses a fifth digit, and the ≥1000 test refuses short numbers such as "123".
        if (const std::optional<int> y = r.number(4); y && *y >= 1000) {
            SnippetReader cn = r;
            std::optional<int> m, d;
            // All three characters are required, with no spaces between the parts.
            if (cn.take("年") && (m = cn.number(2)) && cn.take("月") && (d = cn.number(2)) &&
                cn.take("日"))
                return dayOf(*y, *m, *d, start);
            // The same separator must appear twice. The boundary check rejects "2023.5.12p".
            for (const std::string_view separator : {"-", "/", "."}) {
                SnippetReader s = r;
                if (s.take(separator) && (m = s.number(2)) && s.take(separator) &&
                    (d = s.number(2)) && s.atBoundary())
                    return dayOf(*y, *m, *d, start);
            }
        }
    }
    {
        // "May 1, 2023".
        SnippetReader r = reader;
        std::optional<int> m, d, y;
        if ((m = r.monthName())) {
            r.skipSpaces();
            if ((d = r.number(2))) {
                // The comma is optional: "May 1 2023" also matches.
                r.take(",");
                r.skipSpaces();
                if ((y = r.number(4)) && r.atBoundary())
                    return dayOf(*y, *m, *d, start);
            }
        }
    }
    {
        // "1 May 2023".
        SnippetReader r = reader;
        std::optional<int> m, d, y;
        // The day comes first, then the month name, then an optional comma and the year.
        if ((d = r.number(2))) {
            r.skipSpaces();
            if ((m = r.monthName())) {
                r.take(",");
                r.skipSpaces();
                if ((y = r.number(4)) && r.atBoundary())
                    return dayOf(*y, *m, *d, start);
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<RowTime> timeInSnippet(std::string_view snippet, Seconds searchStart) {
    SnippetReader reader(snippet);
    reader.skipSpaces();
    // Absolute forms are tried first; relative phrases only when no date matches.
    if (std::optional<RowTime> time = absolute(reader, searchStart))
        return time;
    return relative(reader, searchStart);
}

std::optional<RowTime> timeOfIso(std::string_view iso) {
    SnippetReader r(iso);
    r.skipSpaces();
    std::optional<int> y, mo, d;
    if (!(y = r.number(4)) || !r.take("-") || !(mo = r.number(2)) || !r.take("-") ||
        !(d = r.number(2)))
        return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                              std::chrono::day(static_cast<unsigned>(*d))};
    if (!date.ok() || *y < firstYear)
        return std::nullopt;
    // A date with no time must end at a boundary.
    if (!r.take("T") && !r.take(" "))
        return r.atBoundary() ? std::optional(RowTime{sys_days(date), true}) : std::nullopt;
    // Seconds default to 0 when the text gives only hours and minutes.
    std::optional<int> h, mi, s = 0;
    if (!(h = r.number(2)) || !r.take(":") || !(mi = r.number(2)) || *h > 23 || *mi > 59)
        return std::nullopt;
    // Up to 60 is accepted, leaving room for a leap second.
    if (r.take(":") && (!(s = r.number(2)) || *s > 60))
        return std::nullopt;
    if (r.take("."))
        r.number(9); // fractions of a second do not matter here
    Seconds at = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
    // The offset: "Z", "+08:00", "+0800"; none is UTC.
    for (const auto& [sign, factor] : {std::pair{"+", -1}, std::pair{"-", 1}}) {
        if (!r.take(sign))
            continue;
        std::optional<int> oh = r.number(4), om = 0;
        if (!oh)
            return std::nullopt;
        // "+0800" reads as 800, giving 8 hours and 0 minutes; "+08:00" reads 8, then the colon,
        // then 00.
        if (*oh >= 100) {
            om = *oh % 100;
            oh = *oh / 100;
        } else if (r.take(":") && !(om = r.number(2))) {
            return std::nullopt;
        }
        if (*oh > 23 || *om > 59)
            return std::nullopt;
        at += factor * (hours(*oh) + minutes(*om));
    }
    return RowTime{at, false};
}

std::optional<Seconds> sinceOf(std::string_view text, Seconds now) {
    // Only a bare date serves here; a date with a time falls through to the count forms.
    if (const std::optional<RowTime> day = timeOfIso(text); day && day->dateOnly)
        return day->at;
    SnippetReader r(text);
    // For example, "30d" gives `now` minus 30 days, and "2w" gives `now` minus 14 days.
    const std::optional<int> count = r.number(5);
    if (!count)
        return std::nullopt;
    for (const auto& [unit, length] : {std::pair{"d", seconds(day)}, std::pair{"w", 7 * day},
                                       std::pair{"h", seconds(hours(1))}})
        if (r.take(unit) && r.atEnd())
            return now - *count * length;
    return std::nullopt;
}

std::string dateText(const RowTime& time) {
    const year_month_day date{floor<days>(time.at)};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string isoText(const RowTime& time) {
    if (time.dateOnly)
        return dateText(time);
    // The time of day, measured from that day's midnight UTC.
    const hh_mm_ss clock{time.at - floor<days>(time.at)};
    char buffer[16];
    std::snprintf(
        buffer, sizeof buffer, "T%02d:%02d:%02dZ", static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return dateText(time) + buffer;
}

Seconds latestInstant(const RowTime& time) {
    // A day of 2023-05-01 becomes 2023-05-01 23:59:59.
    return time.dateOnly ? time.at + day - seconds(1) : time.at;
}

} // namespace shareseek::rank
