// Resolving engine redirect addresses at a pace: 40 addresses against the fake engine's
// redirector at the configured gap, the requests a second printed beside the pace's own rate
// (which they must not pass: faster requests make the engine ask for verification), and the
// cost of answers kept for the run.
#include "fake_engine/fake_search_engine.h"
#include "shares/redirect_resolver.h"

#include <chrono>
#include <cstdio>

using namespace shareseek;
using namespace std::chrono_literals;

int main() {
    fake::FakeSearchEngine engine;
    constexpr int addresses = 40;
    for (const auto gap : {50ms, 100ms}) {
        RedirectResolver resolver({.gap = gap}, {}, {});
        const auto start = std::chrono::steady_clock::now();
        int resolved = 0;
        for (int i = 0; i < addresses; ++i)
            resolved += resolver.resolve(fake::fakeHitAddress("pan.quark.cn", i, engine.host()))
                            .target.has_value();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto kept = std::chrono::steady_clock::now();
        for (int i = 0; i < addresses; ++i)
            resolver.resolve(fake::fakeHitAddress("pan.quark.cn", i, engine.host()));
        const double keptSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - kept).count();
        // N requests are N - 1 gaps apart.
        std::printf("gap %lld ms: %d of %d resolved in %.2f s, %.1f requests a second between "
                    "starts (pace: %.1f a second at most); %d answers kept read again in %.3f ms\n",
                    static_cast<long long>(gap.count()), resolved, addresses, seconds,
                    (resolver.requests() - 1) / seconds, 1000.0 / static_cast<double>(gap.count()),
                    addresses, keptSeconds * 1000);
        // The pace is a floor and should cost nothing beyond it: a run faster than the floor
        // means a broken pace, one much slower a pace that waits too long.
        const double floor = (addresses - 1) * std::chrono::duration<double>(gap).count();
        const double ratio = seconds / floor;
        if (resolved != addresses || resolver.requests() != addresses || ratio < 1.0 ||
            ratio > 1.2) {
            std::printf("  %.2fx the pace's floor: outside 1.0x to 1.2x\n", ratio);
            return 1;
        }
    }
    return 0;
}
