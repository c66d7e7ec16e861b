#include "web/body_budget.h"

#include "fake_engine/loopback_server.h"
#include "support/text_printing.h"
#include "web/http_exchange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace shareseek {
namespace {

using fake::Connection;
using fake::LoopbackServer;
using testing::T;

constexpr std::size_t MiB = 1u << 20;

// Answers "/<n>" with a body of n MiB.
LoopbackServer bodiesOfAnySize() {
    return LoopbackServer([](Connection& c) {
        const std::optional<std::string> request = c.readRequest();
        if (!request)
            return;
        const std::size_t size = std::stoul(request->substr(request->find('/') + 1)) * MiB;
        c.send(std::string("HTTP/1.1 200 OK\r\nContent-Length: ")
                   .append(std::to_string(size))
                   .append("\r\n\r\n"));
        const std::string chunk(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < size && !c.stopping(); sent += chunk.size())
            if (!c.send(chunk))
                return;
    });
}

// A body kept for reading holds its share of the budget: a second large one is cut where the
// budget ends, a small one is whole whatever the others hold, and a body dropped gives its
// share back.
TEST(BodyBounds, LargeBodiesHeldAtOnceAreCutAtTheBudgetButNeverBelowTheirFloor) {
    LoopbackServer server = bodiesOfAnySize();
    const auto get = [&](int mebibytes) {
        return fetchWithStatus(T(server.url(std::string("/").append(std::to_string(mebibytes)))));
    };
    ASSERT_EQ(bodyBytesHeld(), 0u);
    {
        const FetchResult first = get(40);
        ASSERT_TRUE(first.status.succeeded()) << first.status.error;
        EXPECT_EQ(first.body.size(), 40 * MiB);
        EXPECT_EQ(bodyBytesHeld(), 40 * MiB);

        const FetchResult second = get(40);
        EXPECT_EQ(second.status.failure, ExchangeFailure::bodyTooLarge) << second.status.error;
        EXPECT_LE(second.body.size(), bodyBudgetBytes - 40 * MiB);
        EXPECT_GE(second.body.size(), bodyBudgetBytes - 40 * MiB - MiB);
        EXPECT_EQ(bodyBytesHeld(), first.body.size() + second.body.size());

        const FetchResult small = get(1);
        EXPECT_TRUE(small.status.succeeded()) << small.status.error;
        EXPECT_EQ(small.body.size(), MiB);

        // A copy shares the hold of the body it was copied from.
        const FetchResult copy = first;
        EXPECT_EQ(bodyBytesHeld(), 40 * MiB + second.body.size() + MiB);
    }
    EXPECT_EQ(bodyBytesHeld(), 0u);
    const FetchResult alone = get(60);
    EXPECT_TRUE(alone.status.succeeded()) << alone.status.error;
    EXPECT_EQ(alone.body.size(), 60 * MiB);
}

// A reader of the beginning alone receives that much and no more, as a whole answer; a body
// shorter than that arrives whole.
TEST(BodyBounds, ABodyReadOnlyAsFarAsItsReaderLooksIsAWholeAnswer) {
    LoopbackServer server = bodiesOfAnySize();
    const HttpLimits beginning{.readBodyBytes = 3 * MiB};
    const FetchResult long_ = fetchWithStatus(T(server.url("/20")), beginning);
    EXPECT_TRUE(long_.status.succeeded()) << long_.status.error;
    EXPECT_EQ(long_.body.size(), 3 * MiB);
    const FetchResult short_ = fetchWithStatus(T(server.url("/1")), beginning);
    EXPECT_TRUE(short_.status.succeeded()) << short_.status.error;
    EXPECT_EQ(short_.body.size(), MiB);
}

} // namespace
} // namespace shareseek
