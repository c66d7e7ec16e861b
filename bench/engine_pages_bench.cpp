// Reading a realistic page of each engine with its profile (libxml2's HTML parser and XPath):
// MB/s and hits/s, beside the system's own extraction of its 500 KB page (see
// shareseek_extraction_bench). Each page holds 50 hits with about 10 KB of other markup between
// two, about 500 KB in all, indented or minified; the goal is about 5 ms a page at most.
// Run: build/bench/shareseek_engine_pages_bench
#include "fake_engine/fake_profile_engine.h"
#include "sources/engine_page.h"

#include <benchmark/benchmark.h>

namespace {

using namespace shareseek;

constexpr int hitsOnPage = 50;

// Links, scripts and indentation between hits, as real results pages carry them; or, `dense`,
// the same bytes as inline script instead of indentation (a minified page).
std::string markupBetweenHits(int block, bool dense) {
    std::string out;
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(block * 100 + i);
        out.append("<div class=\"related\"><a href=\"/search?q=")
            .append(n)
            .append("\">相关 ")
            .append(n)
            .append("</a><span>网盘</span></div>\n<script>var a={\"href\":\"/link?url=")
            .append(n)
            .append("\"};</script>\n")
            .append(dense ? "<script>" + std::string(623, 'x') + "</script>"
                          : std::string(640, ' '))
            .append("\n");
    }
    return out;
}

// The engine's page of 50 hits with that markup between them.
std::string realisticPage(const EngineProfile& engine, bool dense) {
    std::string page;
    // Pages of one hit each, joined: every hit with its own container and the markup between.
    const std::string whole = fake::renderEnginePage(engine, "pan.baidu.com", "流浪地球", 0,
                                                     {.pages = 2, .hitsPerPage = hitsOnPage});
    const std::string_view name = engine.name;
    const std::string start = name == "bing"    ? "<li class=\"b_algo\""
                              : name == "sogou" ? "<div class=\"vrwrap\""
                              : name == "so360" ? "<li class=\"res-list\""
                                                : "<div class=\"result";
    std::size_t from = 0;
    int block = 0;
    for (std::size_t at = whole.find(start); at != std::string::npos;
         at = whole.find(start, at + 1)) {
        page.append(whole, from, at - from);
        page += markupBetweenHits(block++, dense);
        from = at;
    }
    return page.append(whole, from, std::string::npos);
}

void ReadEnginePage(benchmark::State& state, const EngineProfile* engine, bool dense) {
    const std::string page = realisticPage(*engine, dense);
    std::size_t hits = 0;
    for (auto _ : state) {
        const EnginePage read = readEnginePage(*engine, page, "");
        hits += read.hits.size();
        benchmark::DoNotOptimize(read);
    }
    if (static_cast<long long>(hits) != state.iterations() * hitsOnPage)
        state.SkipWithError("not every hit was read");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["hits/s"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
    state.counters["page KB"] = static_cast<double>(page.size()) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    for (const bool dense : {false, true})
        for (const EngineProfile& engine : engineProfiles())
            benchmark::RegisterBenchmark(std::string("ReadEnginePage/")
                                             .append(engine.name)
                                             .append(dense ? "/minified" : "/indented")
                                             .c_str(),
                                         ReadEnginePage, &engine, dense)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
