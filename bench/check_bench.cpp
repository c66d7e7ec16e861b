// Checking share links at the default pace: 1,000 links over 5 services through the check
// queue against the fake share services on loopback. Prints the requests a link of each service
// and the time beside the pace's own floor (the busiest service's requests one gap apart), then the
// same 1,000 links again, every verdict held in the store, and the peak memory. Usage:
// shareseek_check_bench [gap in ms, default the checker's own]
#include "checks/check_queue.h"
#include "fake_engine/fake_share_services.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace shareseek;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    CheckPace pace;
    if (argc > 1)
        pace.gap = std::chrono::milliseconds(std::atoll(argv[1]));
    fake::FakeShareServices services;
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() /
        std::string("shareseek-check-bench-").append(std::to_string(::getpid()));
    const auto checker = makeLinkChecker(store, pace, {}, services.origins());
    const char* const hosts[] = {"https://www.alipan.com/s/", "https://pan.quark.cn/s/",
                                 "https://cloud.189.cn/t/", "https://www.123pan.com/s/",
                                 "https://115.com/s/"};
    constexpr int links = 1000, services_ = 5;
    std::vector<ShareLink> shares;
    for (int i = 0; i < links; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "Bk%06d", i / services_ + 1);
        shares.push_back(*recogniseShareLink(std::string(hosts[i % services_]) + id));
    }

    std::mutex mutex;
    std::condition_variable allIn;
    int answered = 0, unknown = 0;
    const auto start = Clock::now();
    {
        CheckQueue queue(checker, pace.inFlight);
        for (const ShareLink& share : shares)
            queue.check(share, [&](const CheckVerdict& verdict) {
                // Handed out under the queue's lock: ours is taken after it, never before.
                std::lock_guard lock(mutex);
                ++answered;
                unknown += verdict.verdict == Verdict::unknown;
                allIn.notify_all();
            });
        std::unique_lock lock(mutex);
        allIn.wait(lock, [&] { return answered == links; });
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The floor is the busiest service's: its requests one gap apart. A check may take a
    // second request (quark's files after its token, 123's files after its information, a
    // code tried), paced like the first.
    std::map<std::string, int> perService;
    for (const fake::FakeShareServices::Start& started : services.starts())
        ++perService[started.service];
    int busiest = 0;
    std::string twice;
    for (const auto& [service, requests] : perService) {
        std::printf("%s: %.2f requests a link\n", service.c_str(),
                    requests / static_cast<double>(links / services_));
        busiest = std::max(busiest, requests);
        if (requests > links / services_)
            twice += " " + service;
    }
    std::printf("asking a second request for some links (one gap after the first):%s\n",
                twice.empty() ? " none" : twice.c_str());
    const double floor = (busiest - 1) * std::chrono::duration<double>(pace.gap).count();
    std::printf("%d links over %d services, %d in flight and %lld ms apart per service: %.2f s, "
                "the pace's floor %.2f s (%.2fx; goal: within 1.2x); %d unknown\n",
                links, services_, pace.inFlight, static_cast<long long>(pace.gap.count()), seconds,
                floor, floor > 0 ? seconds / floor : 0.0, unknown);

    const auto again = Clock::now();
    const int asked = checker->requests();
    for (const ShareLink& share : shares)
        checker->check(share);
    const double heldMs = std::chrono::duration<double, std::milli>(Clock::now() - again).count();
    std::printf("the same %d links again, every verdict held: %.1f ms (goal: under 50), %d "
                "requests\n",
                links, heldMs, checker->requests() - asked);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(store.string() + suffix);
    // The pace is a floor and should cost little beyond it: faster than the floor means a broken
    // pace, much slower one that waits too long.
    const double ratio = floor > 0 ? seconds / floor : 1.0;
    if (ratio < 1.0 || ratio > 1.2)
        std::printf("%.2fx the pace's floor: outside 1.0x to 1.2x\n", ratio);
    return unknown == 0 && checker->requests() == asked && ratio >= 1.0 && ratio <= 1.2 ? 0 : 1;
}
