#pragma once

#include "checks/check_queue.h"
#include "cli/options.h"
#include "cli/output_formats.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Rows on their way to the writer, each row's share asked of its service first. Rows keep
// their order: a row waits for its verdict and for every row before it. Where verdicts are
// written as lines of their own (NDJSON), a row goes on at once and its verdict follows when
// it comes. Rows with no share known go on unchecked, unless only alive ones are wanted.
namespace shareseek::cli {

class CheckedRows {
public:
    CheckedRows(RowWriter& writer, const CheckPlan& plan, const HttpLimits& limits,
                bool verdictLines);
    ~CheckedRows();

    // From the search's thread, in order; false once the writer has failed.
    bool row(const Row& row);
    // Waits for every verdict still to come and gives the rows still waiting; false when the
    // writer failed.
    bool finish();

private:
    struct Waiting {
        Row row;
        bool decided = false;
    };
    void decide(std::size_t slot, const CheckVerdict& verdict);
    // Under the lock: gives every decided row at the front.
    void giveDecided();
    bool give(const Row& row);

    RowWriter& writer_;
    CheckPlan plan_;
    bool verdictLines_;
    bool recheck_;
    std::unique_ptr<CheckQueue> queue_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Waiting> waiting_;
    std::size_t firstSlot_ = 0; // the slot of waiting_.front()
    int unanswered_ = 0;
    bool failed_ = false;
};

} // namespace shareseek::cli
