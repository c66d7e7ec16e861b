#include "ui/row_ranking.h"

#include "support/fake_controls.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using namespace control;
using namespace std::chrono;
using testing::FakeControls;

const rank::Seconds start = sys_days(2025y / June / 15) + hours(12);

class RowRankingTest : public ::testing::Test {
protected:
    void addRow(const char* title, const char* real, const char* snippet, const char* status = "") {
        const int row = controls.appendRow(超级列表框1);
        controls.setCell(超级列表框1, row, column::序号, Text(std::to_string(row + 1)));
        controls.setCell(超级列表框1, row, column::名称, utf8ToText(title));
        controls.setCell(超级列表框1, row, column::地址, Text("http://www.baidu.com/link?url=x"));
        controls.setCell(超级列表框1, row, column::真实地址, Text(real));
        controls.setCell(超级列表框1, row, column::摘要, utf8ToText(snippet));
        controls.setCell(超级列表框1, row, column::状态, utf8ToText(status));
    }

    // Six rows of one search for 流浪地球2, as a search leaves them in the full list.
    void fill() {
        ranking.newSearch(utf8ToText("流浪地球2"), start);
        addRow("流浪地球2 4K", "https://pan.baidu.com/s/1abcdef", "2023年5月1日 - 分享", "已失效");
        addRow("考研英语", "https://pan.quark.cn/s/q12345", "3天前 历年真题");
        addRow("【流浪地球2】导演剪辑版", "https://pan.quark.cn/s/q67890", "昨天 更新", "有效");
        addRow("流浪地球 合集", "", "2023集全");
        addRow("流浪地球2", "https://pan.baidu.com/s/1abcdef", "2025-06-01 分享", "需提取码");
        ranking.lookAtNewRows();
    }

    FakeControls controls;
    RowRanking ranking{controls};
};

// 最大: by what 大小 says, rows of no size last in arrival order; a size that comes with a later
// verdict moves its row once looked at again.
TEST_F(RowRankingTest, TheLargestSharesFirst) {
    fill();
    for (const auto& [row, words] : {std::pair{1, "820 MB"}, {2, "62 GB"}, {4, "3.3 GB"}})
        controls.setCell(超级列表框1, row, column::大小, Text(words));
    for (const int row : {1, 2, 4})
        ranking.lookAgainAt(row);
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::size}, start),
              (std::vector<int>{2, 4, 1, 0, 3}));
    controls.setCell(超级列表框1, 3, column::大小, Text("100 GB"));
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::size}, start),
              (std::vector<int>{2, 4, 1, 0, 3}))
        << "not looked at again yet";
    ranking.lookAgainAt(3);
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::size}, start),
              (std::vector<int>{3, 2, 4, 1, 0}));
}

TEST_F(RowRankingTest, ShowsTheFullListsRowsInEachOrder) {
    fill();
    const struct {
        rank::SortOrder order;
        std::vector<int> rows;
    } cases[] = {
        {rank::SortOrder::arrival, {0, 1, 2, 3, 4}},
        {rank::SortOrder::newest, {2, 1, 4, 0, 3}},
        // "4K" is no part of a title: rows 0 and 4 both are the keyword, and keep their order.
        {rank::SortOrder::relevance, {0, 4, 2, 3, 1}},
        {rank::SortOrder::alive, {2, 4, 1, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ranking.shownRows({.order = c.order}, start), c.rows)
            << static_cast<int>(c.order);
    // The list itself is untouched: its rows and numbers stay as they came.
    EXPECT_EQ(controls.cell(超级列表框1, 0, column::序号), Text("1"));
    EXPECT_EQ(ranking.timeText(0), "2023-05-01");
    EXPECT_EQ(ranking.timeText(3), "");
}

TEST_F(RowRankingTest, FiltersByServiceTimeAndRelevance) {
    fill();
    EXPECT_EQ(ranking.shownRows({.kinds = {ShareKind::quark}}, start), (std::vector<int>{1, 2}));
    EXPECT_EQ(ranking.shownRows({.window = rank::TimeWindow::week}, start),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(ranking.shownRows({.window = rank::TimeWindow::month}, start),
              (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(ranking.shownRows({.hideIrrelevant = true}, start), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::newest,
                                 .kinds = {ShareKind::quark, ShareKind::baidu},
                                 .window = rank::TimeWindow::month,
                                 .hideIrrelevant = true},
                                start),
              (std::vector<int>{2, 4}));
}

// Rows 0 and 4 are one share: merged, it shows once, as row 0, with the better verdict and the
// newer time of the two.
TEST_F(RowRankingTest, MergesRowsOfOneShareOnRequest) {
    fill();
    EXPECT_EQ(ranking.shownRows({.mergeDuplicates = true}, start), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::alive, .mergeDuplicates = true}, start),
              (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(
        ranking.shownRows({.window = rank::TimeWindow::month, .mergeDuplicates = true}, start),
        (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranking.sharingRows(4), (std::vector<int>{0, 4}));
    EXPECT_EQ(ranking.sharingRows(3), std::vector<int>{3});
    // Both titles are the keyword once 4K is set aside: the first is kept.
    EXPECT_EQ(ranking.bestTitleRow(4), 0);
    controls.setCell(超级列表框1, 0, column::名称, utf8ToText("流浪地球 花絮"));
    ranking.newSearch(utf8ToText("流浪地球2"), start);
    ranking.lookAtNewRows();
    EXPECT_EQ(ranking.bestTitleRow(0), 4);
}

TEST_F(RowRankingTest, FollowsNewRowsVerdictsAndSearches) {
    fill();
    // The selected row keeps its place in whatever order, and is found again after a re-sort.
    const std::vector<int> newest = ranking.shownRows({.order = rank::SortOrder::newest}, start);
    EXPECT_EQ(RowRanking::placeOf(4, newest), 2);
    EXPECT_EQ(RowRanking::placeOf(7, newest), -1);

    // A row that comes later, and a verdict that changes, count at the next look.
    addRow("流浪地球2 IMAX", "https://pan.quark.cn/s/q55555", "刚刚 分享");
    ranking.lookAtNewRows();
    controls.setCell(超级列表框1, 1, column::状态, utf8ToText("有效"));
    ranking.lookAgainAt(1);
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::alive}, start),
              (std::vector<int>{1, 2, 4, 3, 5, 0}));
    EXPECT_EQ(ranking.shownRows({.order = rank::SortOrder::newest}, start)[0], 5);

    // A new search starts over, against its own keyword.
    controls.deleteAllRows(超级列表框1);
    ranking.newSearch(utf8ToText("考研"), start);
    addRow("考研英语", "", "");
    addRow("流浪地球2", "", "");
    ranking.lookAtNewRows();
    EXPECT_EQ(ranking.shownRows({.hideIrrelevant = true}, start), std::vector<int>{0});
}

} // namespace
} // namespace shareseek
