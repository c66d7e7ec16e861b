// Scoring 100,000 rows against a keyword, reading their snippets' times, and sorting them each
// way, as the window does when a search has filled its list and the user picks an order; then
// the window's handler over a full list of 100,000 rows in memory: reading each row once, and
// the rows to show for an order with filters, merged or not.
// Goals: scoring a row under 2 µs; re-sorting 100,000 rows under 50 ms.
// Run: build/bench/shareseek_rank_bench
#include "rank/relevance.h"
#include "rank/row_order.h"
#include "rank/row_time.h"
#include "support/fake_controls.h"
#include "text/codepage.h"
#include "ui/row_ranking.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace shareseek::rank;
using namespace std::chrono;

// Every benchmark reports items as iterations times this count, and sampleRows builds exactly this
// many rows.
constexpr int rowCount = 100'000;
// A fixed moment to read snippet times against, so relative times such as "3天前" or "5小时前" and the
// month and year windows give the same results on every run.
const Seconds searchStart = sys_days(2025y / June / 15) + hours(12);

struct SampleRow {
    std::string title, snippet;
};

// Titles and snippets of the kinds a search brings: the keyword in its variants, other films,
// noise words, dates and relative times first in the snippet, or none.
const std::vector<SampleRow>& sampleRows() {
    // Built once on first use and shared by every benchmark, so building the rows is never timed;
    // the fixed seed gives the same rows on every run.
    static const std::vector<SampleRow> rows = [] {
        const char* titles[] = {"【流浪地球2】4K 蓝光 国语中字",
                                "流浪地球2 导演剪辑版 幕后花絮 原声音乐",
                                "The.Wandering.Earth.II.2023.2160p.WEB-DL.x265",
                                "流浪地球 1+2 合集 百度网盘",
                                "三體 電視劇 全30集 完结",
                                "沙丘2 Dune Part Two 1080p",
                                "考研英语历年真题 PDF",
                                "流浪的地球 纪录片",
                                "Setup wizard 2023 破解版"};
        const char* snippets[] = {
            "2023年5月1日 - 链接: https://pan.baidu.com/s/1abcdEFG 提取码: abcd 分享了文件",
            "3天前 阿里云盘分享 流浪地球2 超清 无水印",
            "May 1, 2023 — share of the film",
            "2023集全 国语中字 夸克网盘",
            "",
            "5小时前 更新至第10集"};
        std::mt19937 random(7);
        std::vector<SampleRow> out;
        out.reserve(rowCount);
        // Titles come from nine kinds, but each gets its index appended, so no two titles are
        // equal, while snippets repeat from six, one of them empty.
        for (int i = 0; i < rowCount; ++i)
            out.push_back(
                {std::string(titles[random() % std::size(titles)]) + " " + std::to_string(i),
                 snippets[random() % std::size(snippets)]});
        return out;
    }();
    return rows;
}

// Keys are numbered from 1 in list order, as arrival order would number them; seed 11 keeps the
// verdicts and sizes apart from the seed that chose the rows.
std::vector<RowKeys> rankedRows() {
    const KeywordMatch match("流浪地球2");
    std::vector<RowKeys> keys;
    keys.reserve(rowCount);
    std::mt19937 random(11);
    for (const SampleRow& row : sampleRows()) {
        RowKeys k;
        k.number = static_cast<int>(keys.size()) + 1;
        const Relevance relevance = match.of(row.title, row.snippet);
        k.score = relevance.score, k.relevant = relevance.relevant;
        k.time = timeInSnippet(row.snippet, searchStart);
        // About two rows in three get a verdict, drawn from the first four values of Verdict, and
        // half get a size; the rest keep RowKeys' defaults, so the sorts also meet rows that have
        // neither.
        if (random() % 3 != 0)
            k.verdict = static_cast<shareseek::Verdict>(random() % 4);
        if (random() % 2 != 0)
            k.size = static_cast<std::int64_t>(random());
        keys.push_back(std::move(k));
    }
    return keys;
}

// One iteration scores all 100,000 rows, so the 2 µs goal for a row is 200 ms for an iteration.
void ScoreRows(benchmark::State& state) {
    const std::vector<SampleRow>& rows = sampleRows();
    const KeywordMatch match("流浪地球2");
    for (auto _ : state)
        for (const SampleRow& row : rows)
            benchmark::DoNotOptimize(match.of(row.title, row.snippet));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(ScoreRows)->Unit(benchmark::kMillisecond);

void ReadSnippetTimes(benchmark::State& state) {
    const std::vector<SampleRow>& rows = sampleRows();
    for (auto _ : state)
        for (const SampleRow& row : rows)
            benchmark::DoNotOptimize(timeInSnippet(row.snippet, searchStart));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(ReadSnippetTimes)->Unit(benchmark::kMillisecond);

void SortRows(benchmark::State& state) {
    const std::vector<RowKeys> rows = rankedRows();
    // DenseRange registers one run for each SortOrder value from arrival through size, which
    // assumes those values are consecutive.
    const auto order = static_cast<SortOrder>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedRows(rows, order));
    state.SetLabel(std::to_string(rowCount) + " rows");
}
BENCHMARK(SortRows)
    ->ArgName("order")
    ->DenseRange(static_cast<int>(SortOrder::arrival), static_cast<int>(SortOrder::size))
    ->Unit(benchmark::kMillisecond);

// This is the path the window takes for a filtered view: filteredRows keeps the indices of rows
// inside the month window that are relevant, then sortRows orders those indices by newest in
// place.
void FilterThenSortNewest(benchmark::State& state) {
    const std::vector<RowKeys> rows = rankedRows();
    const RowFilter filter{.since = windowStart(TimeWindow::month, searchStart),
                           .relevantOnly = true};
    for (auto _ : state) {
        std::vector<int> kept = filteredRows(rows, filter);
        sortRows(rows, SortOrder::newest, kept);
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(FilterThenSortNewest)->Unit(benchmark::kMillisecond);

// The full list as a search of 100,000 rows leaves it, every fourth row a share of a service.
void fillList(shareseek::testing::FakeControls& controls) {
    using namespace shareseek;
    const char* services[] = {"https://pan.baidu.com/s/1", "https://pan.quark.cn/s/",
                              "https://www.aliyundrive.com/s/"};
    int n = 0;
    for (const SampleRow& row : sampleRows()) {
        const int r = controls.appendRow(control::超级列表框1);
        controls.setCell(control::超级列表框1, r, column::序号, Text(std::to_string(++n)));
        controls.setCell(control::超级列表框1, r, column::名称, utf8ToText(row.title));
        controls.setCell(control::超级列表框1, r, column::摘要, utf8ToText(row.snippet));
        if (n % 4 == 0)
            controls.setCell(control::超级列表框1, r, column::真实地址,
                             Text(std::string(services[n % 3]) + "Ab" + std::to_string(n % 5000)));
    }
}

void WindowReadsRows(benchmark::State& state) {
    shareseek::testing::FakeControls controls;
    fillList(controls);
    // A new RowRanking each iteration makes it read all 100,000 rows again, rather than finding no
    // new rows.
    for (auto _ : state) {
        shareseek::RowRanking ranking(controls);
        ranking.newSearch(shareseek::utf8ToText("流浪地球2"), searchStart);
        ranking.lookAtNewRows();
        benchmark::DoNotOptimize(ranking.rowsRead());
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(WindowReadsRows)->Unit(benchmark::kMillisecond);

void WindowShowsRows(benchmark::State& state) {
    shareseek::testing::FakeControls controls;
    fillList(controls);
    // The rows are read once, outside the loop, so only shownRows is timed.
    shareseek::RowRanking ranking(controls);
    ranking.newSearch(shareseek::utf8ToText("流浪地球2"), searchStart);
    ranking.lookAtNewRows();
    // Argument 0 shows every row; argument 1 merges duplicate addresses, so the two runs can be
    // compared.
    const shareseek::RankChoice choice{.order = SortOrder::newest,
                                       .window = TimeWindow::year,
                                       .hideIrrelevant = true,
                                       .mergeDuplicates = state.range(0) != 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(ranking.shownRows(choice, searchStart));
}
BENCHMARK(WindowShowsRows)->ArgName("merged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
