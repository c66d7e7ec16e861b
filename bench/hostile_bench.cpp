// What hostile answers cost, as figures (never a timed test):
//  1. the whole search of the 22 sites, each answered by a 60 MB page of headings that never
//     close (the parser reads its first 4 MB), all at once: time and peak memory of the process
//     (goal: under about 600 MB);
//  2. a channel's preview page whose one message holds 8,000 links with codes beside them:
//     the time to read it (goal: under 1 s) and the links kept.
// Run: build/bench/shareseek_hostile_bench (exits 1 when a figure is outside its goal)
#include "cli/ordered_search.h"
#include "fake_engine/fake_search_engine.h"
#include "search/site_catalogue.h"
#include "sources/channel_page.h"
#include "text/codepage.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

using namespace shareseek;
using Clock = std::chrono::steady_clock;

namespace {

// Sanitizers' shadow memory and checks multiply what a plain build needs.
#if defined(__SANITIZE_THREAD__)
constexpr double sanitizerFactor = 8.0;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double sanitizerFactor = 3.0;
#else
constexpr double sanitizerFactor = 1.0;
#endif
constexpr double peakGoalMegabytes = 600 * sanitizerFactor;
constexpr double channelGoalSeconds = 1 * sanitizerFactor;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

std::string channelPageOfManyLinks(int links) {
    std::string text;
    for (int i = 0; i < links; ++i)
        text.append("https://pan.quark.cn/s/h")
            .append(std::to_string(100000 + i))
            .append(" 提取码：")
            .append(std::to_string(1000 + i % 9000))
            .append("<br/>");
    return "<html><body><section><div class=\"tgme_widget_message_wrap\"><div "
           "class=\"tgme_widget_message\" data-post=\"films/1\"><div "
           "class=\"tgme_widget_message_text\">" +
           text + "</div></div></div></section></body></html>";
}

} // namespace

int main() {
    fake::FakeSearchEngine engine({.failure = fake::EngineFailure::headingsNeverClosed});
    cli::SearchPlan plan{.searchHost = engine.host(), .keyword = literal(u8"电影"), .maxPages = 1};
    for (const Site& site : siteCatalogue())
        plan.sites.push_back({site.index, literal(site.caption), Text(site.shareHost)});
    const auto start = Clock::now();
    int rows = 0;
    const std::vector<SiteOutcome> outcomes =
        cli::runOrderedSearch(plan, {.row = [&](const cli::Row&) { return ++rows, true; }});
    const double peak = peakMegabytes();
    std::printf("22 sites answered by 60 MB pages of unended headings at once: %.2f s, %d rows, "
                "peak memory %.0f MB (goal: under %.0f)\n",
                std::chrono::duration<double>(Clock::now() - start).count(), rows, peak,
                peakGoalMegabytes);

    const std::string page = channelPageOfManyLinks(8000);
    const auto read = Clock::now();
    const ChannelPage channel = readChannelPage(page, "https://t.me/s/films?q=x");
    std::size_t links = 0;
    for (const auto& message : channel.messages)
        links += message.links.size();
    const double channelSeconds = std::chrono::duration<double>(Clock::now() - read).count();
    std::printf("a channel page whose one message holds 8,000 links (%.1f MB): read in %.3f s "
                "(goal: under %.0f), %zu links kept\n",
                page.size() / 1e6, channelSeconds, channelGoalSeconds, links);

    bool withinGoals = outcomes.size() == 22;
    if (peak > peakGoalMegabytes) {
        std::printf("peak memory %.0f MB: over its goal of %.0f MB\n", peak, peakGoalMegabytes);
        withinGoals = false;
    }
    if (channelSeconds > channelGoalSeconds) {
        std::printf("the channel page took %.3f s: over its goal of %.0f s\n", channelSeconds,
                    channelGoalSeconds);
        withinGoals = false;
    }
    return withinGoals ? 0 : 1;
}
