/*
 * Passes the search's rows to the writer after their shares are checked, keeping arrival order: a
 * row waits in a deque for its verdict and for every row ahead of it. row() asks the CheckQueue
 * and counts each ask; the queue's callbacks fill the row's slot through decide(), which gives
 * every decided row at the front. finish() waits until every ask is answered, and one mutex guards
 * the deque, the counters and failed_.
 */
#include "cli/checked_rows.h"

#include "cli/row_fields.h"
#include "files/user_files.h"

#include <algorithm>

#include <cstdio>

namespace shareseek::cli {
namespace {

// Whether `row`, its verdict come, is one of the rows asked for.
bool chosen(const CheckPlan& plan, const Row& row) {
    // A row with no verdict is one with no share; it passes only when plan.choosesRows() is false.
    if (!row.check)
        return !plan.choosesRows();
    if (plan.aliveOnly && row.check->verdict != Verdict::alive)
        return false;
    if (plan.minSize) {
        const std::optional<std::int64_t> size = sizeOf(row);
        // A row whose size is unknown never meets a minimum size.
        if (!size || *size < *plan.minSize)
            return false;
    }
    return plan.fileKinds.empty() || std::ranges::any_of(plan.fileKinds, [&](FileKind kind) {
               return holdsKind(row.check->details, kind);
           });
}

} // namespace

CheckedRows::CheckedRows(RowWriter& writer, const CheckPlan& plan, const HttpLimits& limits,
                         bool verdictLines)
    : writer_(writer), plan_(plan), verdictLines_(verdictLines && !plan.choosesRows()),
      recheck_(plan.recheck) {
    const FilePath store = plan.cacheFolder.empty() ? FilePath() : verdictFileIn(plan.cacheFolder);
    const auto checker = makeLinkChecker(store, plan.pace, limits, plan.origins);
    if (const auto aside = checker->storeSetAside())
        std::fputs(("shareseek-cli: the verdict cache " + store.string() +
                    " was damaged: set aside as " + aside->string() + ", started afresh\n")
                       .c_str(),
                   stderr);
    queue_ = std::make_unique<CheckQueue>(checker, plan.pace.inFlight);
}

CheckedRows::~CheckedRows() {
    // Reset here, in the body, so the queue and its callbacks end before mutex_ and waiting_,
    // which are declared after queue_ and so would be destroyed first.
    queue_.reset(); // no verdict comes after this
}

bool CheckedRows::row(const Row& row) {
    std::size_t slot = 0;
    {
        std::lock_guard lock(mutex_);
        if (failed_)
            return false;
        if (!row.share) {
            if (!plan_.choosesRows() && waiting_.empty() && !give(row))
                return false;
            // With rows still waiting, an unchecked row joins them as already decided, so it
            // cannot overtake them.
            if (!plan_.choosesRows() && !waiting_.empty())
                waiting_.push_back({row, true});
            return !failed_;
        }
        // Counted under the lock before the ask, so finish() cannot see zero while this verdict is
        // still to come.
        ++unanswered_;
        if (verdictLines_) {
            if (!give(row))
                return false;
        } else {
            waiting_.push_back({row, false});
        }
        // Slots are absolute: with firstSlot_ 5 and three rows waiting, this row is slot 7, and it
        // is still found after the front is popped.
        slot = firstSlot_ + waiting_.size() - 1;
    }
    // Asked outside our lock: the queue hands verdicts out under its own.
    const int number = row.number;
    queue_->check(
        *row.share,
        [this, slot, number](const CheckVerdict& verdict) {
            if (verdictLines_) {
                std::lock_guard lock(mutex_);
                failed_ = failed_ || !writer_.verdict(number, verdict);
                --unanswered_;
                changed_.notify_all();
            } else {
                decide(slot, verdict);
            }
        },
        recheck_);
    return true;
}

void CheckedRows::decide(std::size_t slot, const CheckVerdict& verdict) {
    std::lock_guard lock(mutex_);
    Waiting& waiting = waiting_[slot - firstSlot_];
    waiting.row.check = verdict;
    waiting.decided = true;
    --unanswered_;
    giveDecided();
    changed_.notify_all();
}

void CheckedRows::giveDecided() {
    while (!waiting_.empty() && waiting_.front().decided) {
        const Row& front = waiting_.front().row;
        // A row not chosen, or any row after a failed write, is popped without being written.
        if (chosen(plan_, front) && !failed_)
            failed_ = !give(front);
        waiting_.pop_front();
        ++firstSlot_;
    }
}

bool CheckedRows::give(const Row& row) {
    failed_ = failed_ || !writer_.row(row);
    return !failed_;
}

bool CheckedRows::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return unanswered_ == 0; });
    giveDecided();
    return !failed_;
}

} // namespace shareseek::cli
