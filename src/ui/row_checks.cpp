/*
 * Keeps the 状态 column of the full list in step with share checks for the search the list shows.
 * Each entry point calls followSearch first, which wipes row states, counters and pending retries
 * whenever the search number changes or the list shrinks, so every vector indexes rows of one
 * search. New rows are looked at in arrival order and retried while their cells may be
 * half-written. ask marks a row waiting and hands it to the checker, whose callback carries its
 * search number and is dropped by stillShown once that search is gone.
 */
#include "ui/row_checks.h"

#include "checks/verdict_text.h"
#include "text/codepage.h"
#include "text/numbers.h"
#include "ui/row_share.h"

namespace shareseek {

using namespace control;

RowChecks::RowChecks(Controls& controls, LinkChecking& checking, std::function<int()> currentSearch,
                     ResultListCommands& commands)
    : controls_(controls), checking_(checking), currentSearch_(std::move(currentSearch)),
      commands_(commands) {}

void RowChecks::followSearch() {
    // The state is kept only when the search is unchanged and the list still holds every row
    // looked at; e.g. same search, lookedAt_ 40, list now 12 rows means it was emptied and
    // refilled, so everything restarts.
    const int search = currentSearch_();
    // A list shorter than what was looked at has been emptied: another search too.
    if (search == search_ && controls_.rowCount(超级列表框1) >= lookedAt_)
        return;
    search_ = search;
    checking_.dropWaiting();
    // Filtered rows belong to the old search, so show must no longer map full-list rows onto them.
    commands_.forgetFilteredRows();
    lookedAt_ = 0;
    unsure_.clear();
    rows_.clear();
    automaticallyAsked_ = asked_ = answered_ = 0;
    controls_.setText(标签_检查, Text());
}

void RowChecks::lookAtNewRows() {
    followSearch();
    // Rows that showed no share when last looked at may have been caught half-written (a row
    // is appended before its cells are set): each is looked at again a few times.
    std::vector<Unsure> stillUnsure;
    // Each unsure row starts with lookAgain (3) looks left: failing looks take it to 2, then 1,
    // then 0, when it is dropped, so a row with no share gets three retries after its first look.
    for (Unsure unsure : unsure_) {
        if (!lookAt(unsure.row) && --unsure.looksLeft > 0)
            stillUnsure.push_back(unsure);
    }
    unsure_ = std::move(stillUnsure);
    const int rows = controls_.rowCount(超级列表框1);
    // lookedAt_ only grows, so each new row gets one first look; a row failing it is kept for
    // retries only while automatic checks are on and under the cap.
    for (; lookedAt_ < rows; ++lookedAt_)
        if (!lookAt(lookedAt_) && automatic_ && automaticallyAsked_ < automaticCap)
            unsure_.push_back({lookedAt_, lookAgain});
}

bool RowChecks::lookAt(int row) {
    if (!automatic_ || automaticallyAsked_ >= automaticCap)
        return true; // looked at all the same: turning them on later starts with new rows
    const RowShare known = rowShareOf(controls_, row);
    if (!known.share)
        return false;
    if (row < static_cast<int>(rows_.size()) &&
        rows_[static_cast<std::size_t>(row)] != State::notAsked)
        return true; // asked on demand meanwhile
    ++automaticallyAsked_;
    ask(row, *known.share);
    return true;
}

void RowChecks::checkSelected() {
    followSearch();
    const int row = controls_.currentSelection(超级列表框1);
    if (row < 0)
        return;
    const RowShare known = rowShareOf(controls_, row);
    if (known.share) {
        ask(row, *known.share, true);
        return;
    }
    if (!known.worthResolving() || !resolving_) {
        show(row, verdictWords({Verdict::unknown, "不是已知网盘的分享链接"}));
        return;
    }
    // The state vector must reach this row before resolving, since stillShown rejects any row
    // beyond it and the answer would be discarded.
    if (static_cast<int>(rows_.size()) <= row)
        rows_.resize(static_cast<std::size_t>(row) + 1, State::notAsked);
    show(row, std::string(checkingWords));
    const int search = search_;
    // The search number is captured so an answer arriving after another search began is dropped; a
    // resolved share is then checked with askAgain set, like a share read from the cells.
    resolving_->resolve(textToUtf8(known.address), [this, row, known,
                                                    search](const Resolution& answer) {
        if (!stillShown(search, row))
            return;
        const RowShare resolved =
            answer.target ? resolvedRowShare(controls_, row, known, *answer.target) : RowShare{};
        if (resolved.share)
            ask(row, *resolved.share, true);
        else
            show(row, verdictWords({Verdict::unknown, answer.target ? "不是已知网盘的分享链接"
                                                                    : "无法解析跳转地址"}));
    });
}

void RowChecks::checkAll() {
    followSearch();
    lookAtNewRows();
    const int rows = controls_.rowCount(超级列表框1);
    for (int row = 0; row < rows; ++row) {
        const State state = row < static_cast<int>(rows_.size())
                                ? rows_[static_cast<std::size_t>(row)]
                                : State::notAsked;
        // Only rows never asked or answered unknown are sent; waiting and settled rows are
        // skipped, and rows whose cells show no share are left alone.
        if (state != State::notAsked && state != State::unsettled)
            continue;
        if (const RowShare known = rowShareOf(controls_, row); known.share)
            ask(row, *known.share, state == State::unsettled);
    }
}

bool RowChecks::stillShown(int search, int row) {
    // The list may already show a new search that has not been looked at yet.
    return search == search_ && search == currentSearch_() &&
           row < controls_.rowCount(超级列表框1) && row < static_cast<int>(rows_.size());
}

void RowChecks::ask(int row, const ShareLink& share, bool askAgain) {
    if (static_cast<int>(rows_.size()) <= row)
        rows_.resize(static_cast<std::size_t>(row) + 1, State::notAsked);
    State& state = rows_[static_cast<std::size_t>(row)];
    if (state == State::waiting)
        return; // its verdict is on its way
    // asked_ counts a row once per search: asking an answered row again only takes it out of
    // answered_, e.g. 已检查 5/5 becomes 4/5 and returns to 5/5 when its verdict lands.
    if (state == State::answered || state == State::unsettled)
        --answered_;
    else
        ++asked_;
    state = State::waiting;
    show(row, std::string(checkingWords));
    showProgress();
    const int search = search_;
    checking_.check(
        share,
        [this, row, search](const CheckVerdict& verdict) {
            if (!stillShown(search, row))
                return; // a verdict of an earlier search: the row is another one now
            rows_[static_cast<std::size_t>(row)] =
                verdict.verdict == Verdict::unknown ? State::unsettled : State::answered;
            ++answered_;
            show(row, verdictWords(verdict));
            showDetails(row, verdict.details);
            showProgress();
        },
        askAgain);
}

void RowChecks::show(int row, const std::string& words) {
    controls_.setCellUtf8(超级列表框1, row, column::状态, words);
    if (const int filtered = commands_.filteredRowOf(row); filtered >= 0)
        controls_.setCellUtf8(超级列表框2, filtered, column::状态, words);
}

void RowChecks::showDetails(int row, const ShareDetails& details) {
    const int filtered = commands_.filteredRowOf(row);
    for (const auto& [at, words] :
         {std::pair{column::大小, sizeCellOf(details)}, {column::文件, fileCountCellOf(details)}}) {
        controls_.setCellUtf8(超级列表框1, row, at, words);
        if (filtered >= 0)
            controls_.setCellUtf8(超级列表框2, filtered, at, words);
    }
    // Without a RowDetails sink only the 大小 and 文件 cells are written; empty details reach it as a
    // null pointer.
    if (!details_)
        return;
    // One copy for both lists.
    auto shared = details.empty() ? nullptr : std::make_shared<const ShareDetails>(details);
    details_->setDetails(超级列表框1, row, shared);
    if (filtered >= 0)
        details_->setDetails(超级列表框2, filtered, shared);
}

void RowChecks::showProgress() {
    controls_.setText(标签_检查, literal(u8"已检查 ") + decimalText(answered_) + Text("/") +
                                     decimalText(asked_));
}

} // namespace shareseek
