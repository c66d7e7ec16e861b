/*
 * Groups result rows that share a service kind and share id, and gives each group merged sort and
 * filter keys. mergeDuplicates gathers the members and the best-scoring row first, and only then
 * computes each group's keys through mergedKeys.
 */
#include "rank/duplicates.h"

#include <map>
#include <utility>

namespace shareseek::rank {

RowKeys mergedKeys(std::span<const RowKeys> rows, std::span<const int> members) {
    // `members` must not be empty. Fields not merged below come from the first member.
    RowKeys keys = rows[static_cast<std::size_t>(members.front())];
    for (const int i : members.subspan(1)) {
        const RowKeys& row = rows[static_cast<std::size_t>(i)];
        if (row.time && (!keys.time || latestInstant(*row.time) > latestInstant(*keys.time)))
            keys.time = row.time;
        keys.score = std::max(keys.score, row.score);
        keys.relevant = keys.relevant || row.relevant;
        // A lower rank wins, so the merged verdict is the smallest-ranked one among the members.
        if (verdictRank(row.verdict) < verdictRank(keys.verdict))
            keys.verdict = row.verdict;
        if (row.size && (!keys.size || *row.size > *keys.size))
            keys.size = row.size;
    }
    return keys;
}

std::vector<MergedRow> mergeDuplicates(std::span<const RowKeys> rows) {
    std::vector<MergedRow> merged;
    // Maps each share to its group's position in `merged`, so groups keep the order of their first
    // row.
    std::map<std::pair<ShareKind, std::string>, std::size_t> byShare;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowKeys& row = rows[i];
        const int index = static_cast<int>(i);
        if (!row.kind || row.shareId.empty()) {
            merged.push_back({{index}, index, {}});
            continue;
        }
        const auto [at, added] = byShare.try_emplace({*row.kind, row.shareId}, merged.size());
        if (added) {
            merged.push_back({{index}, index, {}});
            continue;
        }
        MergedRow& group = merged[at->second];
        group.members.push_back(index);
        // Only a strictly higher score replaces the best, so among equal scores the earliest row
        // stays.
        if (row.score > rows[static_cast<std::size_t>(group.best)].score)
            group.best = index;
    }
    for (MergedRow& group : merged)
        group.keys = mergedKeys(rows, group.members);
    return merged;
}

} // namespace shareseek::rank
