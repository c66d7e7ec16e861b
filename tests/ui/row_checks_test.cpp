#include "ui/proxy_setting.h"
#include "ui/row_checks.h"

#include "support/fake_controls.h"
#include "support/fake_desktop.h"
#include "support/text_printing.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace shareseek {
namespace {

using namespace control;
using testing::FakeControls;
using testing::FakeDesktop;
using testing::L;
using testing::T;

// Checks asked, answered when the test says so.
class FakeChecking : public LinkChecking {
public:
    void check(const ShareLink& share, std::function<void(const CheckVerdict&)> done,
               bool askAgain) override {
        asked.push_back({share, std::move(done), askAgain});
    }
    void dropWaiting() override {
        ++drops;
        asked.clear();
    }
    void answerAll(const CheckVerdict& verdict) {
        while (!asked.empty()) {
            auto next = std::move(asked.front());
            asked.pop_front();
            next.done(verdict);
        }
    }
    struct Asked {
        ShareLink share;
        std::function<void(const CheckVerdict&)> done;
        bool askAgain;
    };
    std::deque<Asked> asked;
    int drops = 0;
};

class RowChecksTest : public ::testing::Test {
protected:
    // A row whose page named a share, or none.
    void addRow(bool share) {
        const int row = controls.appendRow(超级列表框1);
        controls.setCell(超级列表框1, row, column::名称,
                         T(std::string("a").append(std::to_string(row))));
        controls.setCell(超级列表框1, row, column::地址, T("http://www.baidu.com/link?url=x"));
        if (share)
            controls.setCell(
                超级列表框1, row, column::真实地址,
                T(std::string("https://pan.quark.cn/s/q").append(std::to_string(100000 + row))));
    }
    std::string status(ControlName list, int row) {
        return controls.shownUtf8(list, row, column::状态);
    }

    FakeControls controls;
    FakeDesktop desktop;
    FakeChecking checking;
    int search = 1;
    ResultListCommands commands{controls, desktop, FilePath("/run"), "forum.example"};
    RowChecks checks{controls, checking, [this] { return search; }, commands};
};

// Rows with a share are checked as they come, up to the cap a search; the rest on demand.
TEST_F(RowChecksTest, RowsCheckThemselvesUpToTheCapAndTheRestOnDemand) {
    const int rows = RowChecks::automaticCap + 21;
    for (int row = 0; row < rows; ++row)
        addRow(row != 1);
    checks.lookAtNewRows();
    ASSERT_EQ(static_cast<int>(checking.asked.size()), RowChecks::automaticCap);
    EXPECT_EQ(status(超级列表框1, 0), "检查中…");
    EXPECT_EQ(status(超级列表框1, 1), "") << "a row with no share is not checked";
    EXPECT_EQ(controls.text(标签_检查), L(u8"已检查 0/300"));
    checking.answerAll({Verdict::dead, {}});
    EXPECT_EQ(status(超级列表框1, 0), "已失效");
    EXPECT_EQ(controls.text(标签_检查), L(u8"已检查 300/300"));

    checks.checkAll(); // the rows past the cap
    const int past = static_cast<int>(checking.asked.size());
    EXPECT_EQ(past, 20);
    checking.answerAll({Verdict::unknown, "请求过于频繁"});
    EXPECT_EQ(status(超级列表框1, rows - 1), "未知：请求过于频繁");
    EXPECT_EQ(controls.text(标签_检查),
              L(u8"已检查 ") +
                  T(std::to_string(300 + past).append("/").append(std::to_string(300 + past))));
}

// With automatic checks off nothing is asked by itself; 检查链接 asks the selected row's share,
// and a filtered row showing it gets the verdict too. A new search drops what still waits.
TEST_F(RowChecksTest, OnDemandReachesTheFilteredRowAndANewSearchDropsTheRest) {
    checks.setAutomatic(false);
    addRow(true);
    addRow(false);
    checks.lookAtNewRows();
    EXPECT_TRUE(checking.asked.empty());
    controls.setText(编辑框2, T("a0"));
    commands.resultFilter();
    controls.select(超级列表框1, 0);
    checks.checkSelected();
    ASSERT_EQ(checking.asked.size(), 1u);
    EXPECT_EQ(checking.asked.front().share.id, "q100000");
    checking.answerAll({Verdict::alive, {}});
    EXPECT_EQ(status(超级列表框1, 0), "有效");
    EXPECT_EQ(status(超级列表框2, 0), "有效");

    controls.select(超级列表框1, 1);
    checks.checkSelected();
    EXPECT_EQ(status(超级列表框1, 1), "未知：不是已知网盘的分享链接");

    controls.select(超级列表框1, 0);
    checks.checkSelected();
    auto late = std::move(checking.asked.front().done);
    const int drops = checking.drops;
    ++search; // a new search has begun
    controls.deleteAllRows(超级列表框1);
    addRow(true);
    late({Verdict::dead, {}}); // before the new search was looked at
    EXPECT_EQ(status(超级列表框1, 0), "") << "the old search's verdict is dropped";
    checks.lookAtNewRows();
    EXPECT_EQ(checking.drops, drops + 1);
    EXPECT_EQ(controls.text(标签_检查), Text());
}

// Records what goes beside the rows.
class RecordedDetails : public RowDetails {
public:
    void setDetails(ControlName list, int row,
                    std::shared_ptr<const ShareDetails> details) override {
        held[{std::u8string(list), row}] = std::move(details);
    }
    void copyDetails(ControlName from, int fromRow, ControlName to, int toRow) override {
        held[{std::u8string(to), toRow}] = held[{std::u8string(from), fromRow}];
    }
    std::shared_ptr<const ShareDetails> of(ControlName list, int row) {
        return held[{std::u8string(list), row}];
    }
    std::map<std::pair<std::u8string, int>, std::shared_ptr<const ShareDetails>> held;
};

// What a verdict says the share holds shows in 大小 and 文件 of the row and of the filtered row
// showing it, and goes beside both (one copy); a filter made later copies it; a verdict that
// says nothing empties both cells and takes the details away.
TEST_F(RowChecksTest, WhatTheShareHoldsGoesBesideItsRowAndItsFilteredRow) {
    RecordedDetails recorded;
    checks.showDetailsThrough(recorded);
    commands.copyDetailsThrough(recorded);
    checks.setAutomatic(false);
    addRow(true);
    addRow(true);
    checks.lookAtNewRows();
    controls.setText(编辑框2, T("a0"));
    commands.resultFilter();
    controls.select(超级列表框1, 0);
    checks.checkSelected();
    const ShareDetails held{.name = "合集", .size = (std::int64_t{3} << 30) / 2, .fileCount = 7};
    checking.answerAll({Verdict::alive, {}, held});
    for (const ControlName list : {超级列表框1, 超级列表框2}) {
        EXPECT_EQ(controls.shownUtf8(list, 0, column::大小), "1.5 GB");
        EXPECT_EQ(controls.shownUtf8(list, 0, column::文件), "7");
        ASSERT_TRUE(recorded.of(list, 0));
        EXPECT_EQ(*recorded.of(list, 0), held);
    }
    EXPECT_EQ(recorded.of(超级列表框1, 0), recorded.of(超级列表框2, 0));

    controls.setText(编辑框2, T("a"));
    commands.resultFilter(); // both rows now, the first one's details copied
    EXPECT_EQ(controls.cell(超级列表框2, 0, column::大小), T("1.5 GB"));
    EXPECT_EQ(recorded.of(超级列表框2, 0), recorded.of(超级列表框1, 0));

    checks.checkSelected();
    checking.answerAll({Verdict::alive, {}}); // said nothing this time
    for (const ControlName list : {超级列表框1, 超级列表框2}) {
        EXPECT_EQ(controls.shownUtf8(list, 0, column::大小), "");
        EXPECT_EQ(controls.shownUtf8(list, 0, column::文件), "");
        EXPECT_FALSE(recorded.of(list, 0));
    }
}

// A verdict that may be wrong is asked again: 检查全部链接 asks the service again for rows
// whose verdict is unknown (and for rows not asked yet, from what is remembered), never for
// settled ones; 检查链接 always asks the service again.
TEST_F(RowChecksTest, UnknownRowsAndTheChosenRowAreAskedAgain) {
    for (int row = 0; row < 3; ++row)
        addRow(true);
    checks.lookAtNewRows();
    ASSERT_EQ(checking.asked.size(), 3u);
    EXPECT_FALSE(checking.asked[0].askAgain) << "an automatic check takes what is remembered";
    checking.asked[0].done({Verdict::alive, {}});
    checking.asked[1].done({Verdict::unknown, "网络错误：Couldn't connect to server"});
    checking.asked[2].done({Verdict::dead, {}});
    checking.asked.clear();
    addRow(true);

    checks.checkAll();
    std::map<std::string, bool> asked; // id: asked again
    for (const auto& a : checking.asked)
        asked[a.share.id] = a.askAgain;
    EXPECT_EQ(asked, (std::map<std::string, bool>{{"q100001", true}, {"q100003", false}}));
    checking.answerAll({Verdict::alive, {}});
    EXPECT_EQ(status(超级列表框1, 1), "有效");
    EXPECT_EQ(controls.text(标签_检查), L(u8"已检查 4/4"));

    controls.select(超级列表框1, 2);
    checks.checkSelected();
    ASSERT_EQ(checking.asked.size(), 1u);
    EXPECT_EQ(checking.asked[0].share.id, "q100002");
    EXPECT_TRUE(checking.asked[0].askAgain) << "a dead verdict the user doubts";
}

// A row is appended before its cells are written: one caught half-written (its share not
// posted yet) is looked at again, and checked once its share shows.
TEST_F(RowChecksTest, ARowCaughtHalfWrittenIsLookedAtAgain) {
    addRow(false);
    addRow(false);
    checks.lookAtNewRows();
    EXPECT_TRUE(checking.asked.empty());
    controls.setCell(超级列表框1, 0, column::真实地址, T("https://pan.quark.cn/s/q200000"));
    checks.lookAtNewRows();
    ASSERT_EQ(checking.asked.size(), 1u);
    EXPECT_EQ(checking.asked[0].share.id, "q200000");
    for (int look = 0; look < 5; ++look)
        checks.lookAtNewRows();
    EXPECT_EQ(checking.asked.size(), 1u) << "asked once";
}

TEST(ProxySetting, WhatNamesAProxy) {
    const struct {
        const char* text;
        std::optional<std::string> proxy;
    } cases[] = {
        {"127.0.0.1:7890", "127.0.0.1:7890"},
        {"  socks5h://127.0.0.1:1080 ", "socks5h://127.0.0.1:1080"},
        {"http://proxy.lan:3128", "http://proxy.lan:3128"},
        {"socks5://h:1", "socks5h://h:1"}, // names resolved by the proxy
        {"", std::nullopt},
        {"127.0.0.1", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"ftp://h:21", std::nullopt},
        {"h:80/path", std::nullopt},
        {"h h:80", std::nullopt},
        {":80", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxyOf(c.text), c.proxy) << c.text;
}

} // namespace
} // namespace shareseek
