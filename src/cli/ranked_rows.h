#pragma once

#include "cli/options.h"
#include "cli/output_formats.h"
#include "rank/relevance.h"
#include "rank/row_order.h"

#include <set>
#include <vector>

// Rows on their way to the writer, each given its relevance to the keyword and its time (a
// channel message's, or the date its engine printed first in the snippet), then filtered
// and, for the forms written whole at the end, sorted. A form that writes rows as they come
// (NDJSON) keeps their arrival order: a row cannot wait for rows that have not come yet.
namespace shareseek::cli {

class RankedRows : public RowWriter {
public:
    // `searchStart`: what the engines' "3天前" and "--since 30d" count back from. `streamed`:
    // the writer's form writes each row as it comes. `plan.since` has been checked.
    RankedRows(RowWriter& writer, const RankPlan& plan, const Text& keyword, bool streamed,
               rank::Seconds searchStart);

    bool row(const Row& row) override;
    bool verdict(int number, const CheckVerdict& verdict) override;
    bool end(const std::vector<SiteOutcome>& outcomes) override;

private:
    RowWriter& writer_;
    RankPlan plan_;
    rank::RowFilter filter_;
    rank::KeywordMatch match_;
    bool holding_;
    rank::Seconds searchStart_;
    std::vector<Row> held_;
    std::vector<rank::RowKeys> keys_;
    std::set<int> left_; // numbers of the rows left out, whose verdicts are not written either
};

} // namespace shareseek::cli
