/*
 * Builds one rank::RowKeys per full-list row, read once in arrival order, and answers the window's
 * order and filter choices from those keys without touching the list. newSearch must come first:
 * until it sets the keyword matcher lookAtNewRows reads nothing, and it clears the earlier
 * search's keys. keys_ stays indexed by full-list row, so lookAgainAt refreshes a row's verdict
 * and size in place after a check answers, and every query returns full-list row numbers.
 */
#include "ui/row_ranking.h"

#include "checks/share_details.h"
#include "checks/verdict_text.h"
#include "rank/duplicates.h"
#include "rank/row_time.h"
#include "text/codepage.h"
#include "ui/row_share.h"

#include <algorithm>

namespace shareseek {

using namespace control;

void RowRanking::newSearch(const Text& keyword, rank::Seconds start) {
    match_.emplace(textToUtf8(keyword));
    start_ = start;
    keys_.clear();
}

void RowRanking::lookAtNewRows() {
    if (!match_)
        return;
    const int count = controls_.rowCount(超级列表框1);
    // Fewer rows than read: the list was emptied since (a new search the window did not say).
    if (count < rowsRead())
        keys_.clear();
    for (int row = rowsRead(); row < count; ++row) {
        const std::string snippet = textToUtf8(controls_.cell(超级列表框1, row, column::摘要));
        const rank::Relevance relevance =
            match_->of(textToUtf8(controls_.cell(超级列表框1, row, column::名称)), snippet);
        // number is the row's 序号, one past its index: row 0 gets 1.
        rank::RowKeys keys{.number = row + 1,
                           .time = rank::timeInSnippet(snippet, start_),
                           .score = relevance.score,
                           .relevant = relevance.relevant,
                           .verdict = verdictOf(row),
                           .size = sizeOf(row)};
        if (const std::optional<ShareLink> share = rowShareOf(controls_, row).share)
            keys.kind = share->kind, keys.shareId = share->id;
        keys_.push_back(std::move(keys));
    }
}

void RowRanking::lookAgainAt(int row) {
    if (row < 0 || row >= rowsRead())
        return;
    rank::RowKeys& keys = keys_[static_cast<std::size_t>(row)];
    keys.verdict = verdictOf(row);
    keys.size = sizeOf(row);
}

std::optional<std::int64_t> RowRanking::sizeOf(int row) {
    const std::string words = textToUtf8(controls_.cell(超级列表框1, row, column::大小));
    return words.empty() ? std::nullopt : parseSize(words);
}

std::optional<Verdict> RowRanking::verdictOf(int row) {
    const std::string words = textToUtf8(controls_.cell(超级列表框1, row, column::状态));
    if (words.empty())
        return std::nullopt;
    // The status text is matched against each settled verdict's words with no reason; anything
    // else, including the checking words, counts as unknown.
    for (const Verdict verdict : {Verdict::alive, Verdict::dead, Verdict::needsCode})
        if (words == verdictWords({verdict, {}}))
            return verdict;
    return Verdict::unknown; // "未知：<reason>", or checking still
}

std::vector<int> RowRanking::shownRows(const RankChoice& choice, rank::Seconds now) const {
    rank::RowFilter filter;
    filter.kinds = choice.kinds;
    filter.since = rank::windowStart(choice.window, now);
    filter.relevantOnly = choice.hideIrrelevant;
    if (!choice.mergeDuplicates) {
        std::vector<int> shown = rank::filteredRows(keys_, filter);
        rank::sortRows(keys_, choice.order, shown);
        return shown;
    }
    // With merging, each duplicate group is filtered and sorted by its combined keys, then each
    // group index is turned back into the group's first member; e.g. groups with members {2,5} and
    // {0}, kept in that order, give rows 2 then 0.
    const std::vector<rank::MergedRow> groups = rank::mergeDuplicates(keys_);
    std::vector<rank::RowKeys> merged;
    merged.reserve(groups.size());
    for (const rank::MergedRow& group : groups)
        merged.push_back(group.keys);
    std::vector<int> shown = rank::filteredRows(merged, filter);
    rank::sortRows(merged, choice.order, shown);
    for (int& i : shown)
        i = groups[static_cast<std::size_t>(i)].members.front();
    return shown;
}

std::vector<int> RowRanking::sharingRows(int row) const {
    if (row < 0 || row >= rowsRead())
        return {};
    const rank::RowKeys& of = keys_[static_cast<std::size_t>(row)];
    // A row without a recognised kind or share id shares only with itself; otherwise every read
    // row is scanned for the same service and id.
    if (!of.kind || of.shareId.empty())
        return {row};
    std::vector<int> rows;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].kind == of.kind && keys_[i].shareId == of.shareId)
            rows.push_back(static_cast<int>(i));
    return rows;
}

int RowRanking::bestTitleRow(int row) const {
    const std::vector<int> rows = sharingRows(row);
    if (rows.empty())
        return -1;
    int best = rows.front();
    for (const int other : rows)
        if (keys_[static_cast<std::size_t>(other)].score >
            keys_[static_cast<std::size_t>(best)].score)
            best = other;
    return best;
}

int RowRanking::placeOf(int fullRow, const std::vector<int>& shown) {
    const auto at = std::find(shown.begin(), shown.end(), fullRow);
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
}

std::string RowRanking::timeText(int row) const {
    if (row < 0 || row >= rowsRead() || !keys_[static_cast<std::size_t>(row)].time)
        return {};
    return rank::dateText(*keys_[static_cast<std::size_t>(row)].time);
}

} // namespace shareseek
