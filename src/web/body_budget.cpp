/*
 * Keeps one process-wide atomic count of body bytes. BodyLease::grow adds to it, and the shared
 * Hold subtracts its total when the last copy is destroyed. Bytes within bodyFloorBytes are always
 * admitted; past the floor, a compare-exchange loop admits them only while the total stays within
 * bodyBudgetBytes.
 */
#include "web/body_budget.h"

#include <atomic>

namespace shareseek {
namespace {

std::atomic<std::size_t>& held() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

} // namespace

struct BodyLease::Hold {
    std::size_t bytes = 0;
    ~Hold() { held().fetch_sub(bytes); }
};

bool BodyLease::grow(std::size_t bytes) {
    if (!hold_)
        hold_ = std::make_shared<Hold>();
    if (hold_->bytes + bytes <= bodyFloorBytes) {
        held().fetch_add(bytes);
    } else {
        std::size_t now = held().load();
        do {
            if (now + bytes > bodyBudgetBytes)
                return false;
        } while (!held().compare_exchange_weak(now, now + bytes));
    }
    hold_->bytes += bytes;
    return true;
}

std::size_t BodyLease::bytes() const {
    return hold_ ? hold_->bytes : 0;
}

std::size_t bodyBytesHeld() {
    return held().load();
}

} // namespace shareseek
