#include "sources/html_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace shareseek {
namespace {

// Pages of nothing but tags, read by many threads at once (22 hostile sites): no more trees
// live at once than the shared budget holds, and every page is read.
TEST(HtmlDocument, ManyThreadsShareOneParseBudget) {
    std::string page;
    while (page.size() < HtmlDocument::maxBytes)
        page += "<b><i>";
    std::atomic<int> alive{0}, most{0}, read{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            const HtmlDocument document(page);
            const int now = ++alive;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            read += document.parsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // read at leisure
            --alive;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(read.load(), 6);
    EXPECT_LE(most.load(), static_cast<int>(HtmlDocument::parseBudget / HtmlDocument::maxBytes));
    EXPECT_EQ(HtmlDocument::bytesInParse(), 0u);
}

} // namespace
} // namespace shareseek
