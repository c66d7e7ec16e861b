/*
 * Sits between the search and a RowWriter. Each row is scored against the keyword, given a time,
 * checked against the since and strict filters, and then either written at once or held. Held rows
 * are sorted and written when the search ends. Verdicts for rows filtered out are swallowed.
 */
#include "cli/ranked_rows.h"

#include "cli/row_fields.h"

#include "text/codepage.h"

namespace shareseek::cli {

namespace {

// The page's own UTF-8 text is preferred, since it keeps every character.
std::string utf8Title(const Row& row) {
    return row.pageTitle.empty() ? textToUtf8(row.title) : row.pageTitle;
}

std::string utf8Snippet(const Row& row) {
    return row.pageSnippet.empty() ? textToUtf8(row.snippet) : row.pageSnippet;
}

} // namespace

// Rows are held only when the output is not streamed and the order is not arrival; the since limit
// is read once, against the search's start.
RankedRows::RankedRows(RowWriter& writer, const RankPlan& plan, const Text& keyword, bool streamed,
                       rank::Seconds searchStart)
    : writer_(writer), plan_(plan), match_(textToUtf8(keyword)),
      holding_(!streamed && plan.order != rank::SortOrder::arrival), searchStart_(searchStart) {
    if (plan.since)
        filter_.since = rank::sinceOf(*plan.since, searchStart);
    filter_.relevantOnly = plan.strict;
}

bool RankedRows::row(const Row& given) {
    Row row = given;
    const std::string snippet = utf8Snippet(row);
    const rank::Relevance relevance = match_.of(utf8Title(row), snippet);
    row.score = relevance.score;
    row.relevant = relevance.relevant;
    // An ISO time from the row is read as given; otherwise a date at the snippet's start is looked
    // for and, if found, stored in the row as ISO text.
    std::optional<rank::RowTime> time =
        row.time.empty() ? rank::timeInSnippet(snippet, searchStart_) : rank::timeOfIso(row.time);
    if (row.time.empty() && time)
        row.time = rank::isoText(*time);

    rank::RowKeys keys{.number = row.number,
                       .time = time,
                       .score = relevance.score,
                       .relevant = relevance.relevant};
    if (row.check)
        keys.verdict = row.check->verdict;
    keys.size = sizeOf(row);
    if (row.share)
        keys.kind = row.share->kind, keys.shareId = row.share->id;
    // A row left out is remembered by number so its later verdict is not passed on.
    if (!rank::passes(keys, filter_)) {
        left_.insert(row.number);
        return true;
    }
    if (!holding_)
        return writer_.row(row);
    held_.push_back(std::move(row));
    keys_.push_back(std::move(keys));
    return true;
}

bool RankedRows::verdict(int number, const CheckVerdict& verdict) {
    // A verdict for a row left out counts as written.
    return left_.contains(number) || writer_.verdict(number, verdict);
}

bool RankedRows::end(const std::vector<SiteOutcome>& outcomes) {
    // When not holding, keys_ is empty, so only end reaches the writer; a failed write stops the
    // rest, and end is then not called.
    for (const int i : rank::sortedRows(keys_, plan_.order))
        if (!writer_.row(held_[static_cast<std::size_t>(i)]))
            return false;
    return writer_.end(outcomes);
}

} // namespace shareseek::cli
