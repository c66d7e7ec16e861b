/*
 * Checks how times for rows are read. timeInSnippet finds a date or a relative time at the start
 * of a search snippet, measured against the moment the search started. timeOfIso reads timestamps
 * that carry offsets, and sinceOf reads a limit either as a count back or as a start day. Every
 * result is compared through isoText, which prints a day as its date alone and a moment as a full
 * UTC time.
 */
#include "rank/row_time.h"

#include <gtest/gtest.h>

namespace shareseek::rank {
namespace {

using namespace std::chrono;

// Noon UTC on 15 June 2025.
const Seconds searchStart = sys_days(2025y / June / 15) + hours(12);

// One snippet and the time expected from it; an empty expected text stands for no time found at
// all.
struct SnippetCase {
    const char* snippet;
    const char* expected; // isoText of the time, or "" for none
};

// Lets gtest name a failing case by its snippet in quotes rather than by the struct's bytes.
void PrintTo(const SnippetCase& c, std::ostream* os) {
    *os << '"' << c.snippet << '"';
}

class SnippetTime : public testing::TestWithParam<SnippetCase> {};

// A result of day precision prints as a date alone: 3天前 against noon on 15 June gives 2025-06-12.
// A result of hour precision keeps the hour: 5小时前 gives 07:00 UTC.
TEST_P(SnippetTime, ReadsTheTimeAnEngineWritesFirst) {
    const std::optional<RowTime> time = timeInSnippet(GetParam().snippet, searchStart);
    EXPECT_EQ(time ? isoText(*time) : "", GetParam().expected) << GetParam().snippet;
}

// Dates in the several forms an engine writes. Leading blanks, U+3000 included, are skipped. 29
// February is kept in a leap year, and a date one day after the search start is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Absolute, SnippetTime,
    testing::Values(
        SnippetCase{"2023年5月1日 - 流浪地球2 百度网盘 链接: https://pan.baidu.com/s/1x",
                    "2023-05-01"},
        SnippetCase{"2023-05-01 分享了文件", "2023-05-01"},
        SnippetCase{"2023/5/1 ...", "2023-05-01"}, SnippetCase{"2023.12.31·阿里云盘", "2023-12-31"},
        SnippetCase{"May 1, 2023 — The Wandering Earth", "2023-05-01"},
        SnippetCase{"Sep. 3, 2024 · share", "2024-09-03"},
        SnippetCase{"september 3 2024 share", "2024-09-03"},
        SnippetCase{"1 May 2023 ... ", "2023-05-01"},
        SnippetCase{"  \u3000"
                    "2024年2月29日 闰日",
                    "2024-02-29"},
        SnippetCase{"2025年6月16日 时区快一天的引擎", "2025-06-16"}));

// Counted back from searchStart: 2周前 is 14 days, giving 1 June, and 刚刚 is the start moment itself,
// printed with its time.
INSTANTIATE_TEST_SUITE_P(Relative, SnippetTime,
                         testing::Values(SnippetCase{"3天前 流浪地球2", "2025-06-12"},
                                         SnippetCase{"5小时前 ", "2025-06-15T07:00:00Z"},
                                         SnippetCase{"3分钟前", "2025-06-15T11:57:00Z"},
                                         SnippetCase{"30秒前", "2025-06-15T11:59:30Z"},
                                         SnippetCase{"2周前", "2025-06-01"},
                                         SnippetCase{"昨天 21:00 更新", "2025-06-14"},
                                         SnippetCase{"前天", "2025-06-13"},
                                         SnippetCase{"刚刚 分享", "2025-06-15T12:00:00Z"},
                                         SnippetCase{"2 days ago — share", "2025-06-13"},
                                         SnippetCase{"1 hour ago", "2025-06-15T11:00:00Z"},
                                         SnippetCase{"Yesterday", "2025-06-14"}));

// Numbers that start a snippet but are no date: episodes, resolutions, seasons, dates that
// cannot be, and dates further in.
INSTANTIATE_TEST_SUITE_P(
    Misleading, SnippetTime,
    testing::Values(SnippetCase{"", ""}, SnippetCase{"分享一部好电影", ""},
                    SnippetCase{"2023集全 国语中字", ""}, SnippetCase{"1080p 蓝光原盘", ""},
                    SnippetCase{"2023年度最佳电影", ""}, SnippetCase{"2023-2024赛季全场回放", ""},
                    SnippetCase{"2023年13月1日", ""}, SnippetCase{"2023年2月29日", ""},
                    SnippetCase{"2026年1月1日 预告", ""}, SnippetCase{"1989年6月1日", ""},
                    SnippetCase{"2023-05-012", ""}, SnippetCase{"2023-05/01", ""},
                    SnippetCase{"15集全 2023年5月1日", ""}, SnippetCase{"3天后 到期", ""},
                    SnippetCase{"1000天前", ""}, SnippetCase{"3 dayz ago", ""},
                    SnippetCase{"Mayday 1, 2023", ""}, SnippetCase{"12 Monkeys 1995", ""}));

// Offsets are taken out to give UTC, so 18:20:30+08:00 becomes 10:20:30Z. Fractional seconds are
// dropped, missing seconds read as zero, and a date alone stays a day; trailing text or
// out-of-range fields give no time.
TEST(IsoTime, ReadsAChannelMessagesTime) {
    const struct {
        const char* iso;
        const char* expected;
    } cases[] = {
        {"2024-03-05T10:20:30+00:00", "2024-03-05T10:20:30Z"},
        {"2024-03-05T18:20:30+08:00", "2024-03-05T10:20:30Z"},
        {"2024-03-05T05:20:30-0500", "2024-03-05T10:20:30Z"},
        {"2024-03-05T10:20:30Z", "2024-03-05T10:20:30Z"},
        {"2024-03-05T10:20:30.123Z", "2024-03-05T10:20:30Z"},
        {"2024-03-05T10:20", "2024-03-05T10:20:00Z"},
        {"2024-03-05", "2024-03-05"},
        {"2024-03-05x", ""},
        {"2024-13-05T10:20:30Z", ""},
        {"2024-03-05T25:20:30Z", ""},
        {"2024-03-05T10:20:30+24:00", ""},
        {"1969-12-31T23:59:59Z", ""},
        {"yesterday", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<RowTime> time = timeOfIso(c.iso);
        EXPECT_EQ(time ? isoText(*time) : "", c.expected) << c.iso;
    }
}

// isoText writes the full UTC time of a moment, while dateText writes only its day.
TEST(RowTimeText, ShowsADayAsItsDateAndAMomentByItsDay) {
    const RowTime moment{sys_days(2024y / March / 5) + hours(23) + minutes(59), false};
    EXPECT_EQ(dateText(moment), "2024-03-05");
    EXPECT_EQ(isoText(moment), "2024-03-05T23:59:00Z");
    // A day counts through its last second, so it is not older than a moment of that day.
    const RowTime day{sys_days(2024y / March / 5), true};
    EXPECT_GT(latestInstant(day), moment.at);
}

// A count with d, w or h goes back from searchStart, so 2w is 14 days. A date reads as midnight
// UTC of that day. Anything else gives nullopt, including a bare number, a space before the unit,
// a negative count or an impossible date.
TEST(Since, CountsBackFromNowOrStartsOnADay) {
    EXPECT_EQ(sinceOf("30d", searchStart), searchStart - days(30));
    EXPECT_EQ(sinceOf("2w", searchStart), searchStart - days(14));
    EXPECT_EQ(sinceOf("12h", searchStart), searchStart - hours(12));
    EXPECT_EQ(sinceOf("2025-01-01", searchStart), sys_days(2025y / January / 1));
    for (const char* wrong : {"", "30", "d", "30 d", "30dd", "-3d", "2025-02-30", "tomorrow"})
        EXPECT_EQ(sinceOf(wrong, searchStart), std::nullopt) << wrong;
}

} // namespace
} // namespace shareseek::rank
