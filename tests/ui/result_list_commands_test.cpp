/*
 * Drives ResultListCommands against FakeControls and FakeDesktop, so every effect shows up as
 * rows, captions, list visibility, clipboard text, opened addresses, written files or messages.
 * The fixture fills 超级列表框1 with numbered rows. resultFilter copies the matching rows into 超级列表框2
 * and swaps which list is visible, while filterReset brings the full list back only once 编辑框2 is
 * empty. Copying and opening read the selection of 超级列表框1 even while the filtered list is shown.
 * Opening goes through a single web-address rule, and exports build their path from 编辑框1's keyword
 * under the run folder.
 */
#include "ui/result_list_commands.h"

#include "support/fake_controls.h"
#include "support/fake_desktop.h"
#include "support/text_printing.h"
#include "support/waiting.h"

#include "fake_engine/fake_search_engine.h"
#include "search/dispatch.h"
#include "text/codepage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <span>

namespace shareseek {
namespace {

using namespace control;
using testing::FakeControls;
using testing::FakeDesktop;
using testing::L;
using testing::T;

// Each test gets a fresh FakeControls and FakeDesktop. commands is built over them with /run as
// the export folder and forum.example as the host the download page opens on.
class ResultList : public ::testing::Test {
protected:
    // Fills a row the way a search does: column 0 holds the row number counted from 1, column 1
    // the title and column 2 the address. The other columns stay empty unless a test sets them.
    void addRow(const Text& title, const Text& address) {
        const int row = controls.appendRow(超级列表框1);
        controls.setCell(超级列表框1, row, 0, Text(std::to_string(row + 1)));
        controls.setCell(超级列表框1, row, 1, title);
        controls.setCell(超级列表框1, row, 2, address);
    }
    // The titles in 超级列表框2, in order, which are the rows resultFilter kept.
    std::vector<Text> filteredTitles() {
        std::vector<Text> titles;
        for (const auto& row : controls.rows(超级列表框2))
            titles.push_back(row[1]);
        return titles;
    }

    FakeControls controls;
    FakeDesktop desktop;
    ResultListCommands commands{controls, desktop, FilePath("/run"), "forum.example"};
};

TEST_F(ResultList, FilterKeepsTitlesHoldingTheTextExactly) {
    struct Case {
        const char* name;
        std::vector<const char*> titles;
        const char* filter;
        std::vector<const char*> expected;
    };
    // Matching is a case-sensitive substring test, so "ABC" and "ab-c" both miss "abc". An empty
    // filter matches every title except the empty one.
    const Case cases[] = {
        {"letter case significant", {"xabcx", "ABC", "ab-c"}, "abc", {"xabcx"}},
        {"empty filter takes every non-empty title", {"a", "", "b"}, "", {"a", "b"}},
        {"rows 2 and 4 of 5",
         {"one", "two x", "three", "four x", "five"},
         "x",
         {"two x", "four x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the full list is emptied for each case, not 超级列表框2. The exact comparison below
        // therefore also checks that resultFilter replaces the filtered rows instead of adding to
        // them.
        controls.deleteAllRows(超级列表框1);
        for (const char* title : c.titles)
            addRow(T(title), T(std::string("http://") + title));
        controls.setText(编辑框2, T(c.filter));
        commands.resultFilter();
        std::vector<Text> expected;
        for (const char* title : c.expected)
            expected.push_back(T(title));
        EXPECT_EQ(filteredTitles(), expected);
        const auto rows = controls.rows(超级列表框2);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Filtered rows are numbered afresh rather than keeping their old numbers: in the
            // third case "four x" was row 4 but shows as 2.
            EXPECT_EQ(rows[i][0], Text(std::to_string(i + 1))); // numbered from 1
            EXPECT_EQ(rows[i][2], T("http://") + rows[i][1]);
        }
        EXPECT_TRUE(controls.visible(超级列表框2));
        EXPECT_FALSE(controls.visible(超级列表框1));
        // The caption 标签2 switches to the count of filtered rows, for example 2 in the third case.
        EXPECT_EQ(controls.text(标签2), L(u8"结果：") + Text(std::to_string(expected.size())));
    }
}

TEST_F(ResultList, AFilterWithoutMatchesChangesNothingVisible) {
    addRow(T("abc"), T("u"));
    controls.setText(标签2, L(u8"资源数：1"));
    controls.setText(编辑框2, T("zzz"));
    // In the full-list state a filter with no match changes nothing: the full list stays visible
    // and the caption set by hand is not rewritten.
    commands.resultFilter();
    EXPECT_TRUE(controls.visible(超级列表框1));
    EXPECT_FALSE(controls.visible(超级列表框2));
    EXPECT_EQ(controls.text(标签2), L(u8"资源数：1"));

    // In the filtered state the filtered list stays shown, now empty, with its caption.
    controls.setText(编辑框2, T("a"));
    // After a filter that matched, a later filter with no match still replaces 超级列表框2, leaving it
    // empty. The caption is not rewritten and keeps the 1 from the "a" filter.
    commands.resultFilter();
    controls.setText(编辑框2, T("zzz"));
    commands.resultFilter();
    EXPECT_TRUE(controls.visible(超级列表框2));
    EXPECT_TRUE(controls.rows(超级列表框2).empty());
    EXPECT_EQ(controls.text(标签2), L(u8"结果：1"));
}

TEST_F(ResultList, EmptyingTheFilterBoxShowsTheFullListAgainAndTypingDoesNotFilter) {
    addRow(T("abc"), T("u"));
    addRow(T("xyz"), T("v"));
    controls.setText(编辑框2, T("a"));
    commands.resultFilter();
    controls.setText(编辑框2, T("x"));
    // filterReset reacts to the text of 编辑框2: non-empty text leaves the filtered list exactly as
    // it was, so typing "x" does not filter.
    commands.filterReset(); // typed: no filtering
    EXPECT_EQ(filteredTitles(), std::vector<Text>{T("abc")});
    EXPECT_TRUE(controls.visible(超级列表框2));
    controls.setText(编辑框2, T(""));
    // Only an empty box shows 超级列表框1 again and rewrites the caption with the full row count, here
    // 2. 超级列表框2 keeps its rows while hidden.
    commands.filterReset();
    EXPECT_TRUE(controls.visible(超级列表框1));
    EXPECT_FALSE(controls.visible(超级列表框2));
    EXPECT_EQ(controls.text(标签2), L(u8"资源数：2"));
    EXPECT_EQ(controls.rows(超级列表框2).size(), 1u); // the filtered rows remain
}

TEST_F(ResultList, CopyAndOpenUseTheFullListsSelection) {
    addRow(T("t1"), T("http://u/1"));
    addRow(T("t2"), T("http://u/2"));
    controls.select(超级列表框1, 1);
    controls.setText(编辑框2, T("t"));
    commands.resultFilter(); // the full list is now hidden but keeps its selection
    // Both rows match "t", so row 0 of 超级列表框2 is t1. The commands still act on t2 because they
    // read the selection of 超级列表框1, which is row 1.
    controls.select(超级列表框2, 0);
    commands.copyAddress();
    EXPECT_EQ(desktop.clipboard, T("http://u/2"));
    commands.copyTitle();
    EXPECT_EQ(desktop.clipboard, T("t2"));
    commands.openAddress();
    EXPECT_EQ(desktop.openedAddresses, std::vector<Text>{T("http://u/2")});
    // Each of the two copies reports success in a message; opening a web address adds no message.
    ASSERT_EQ(desktop.messages().size(), 2u);
    EXPECT_EQ(desktop.messages()[0].text, L(u8"复制成功！"));

    // With no row selected (-1), copyAddress still writes to the clipboard, and what it writes is
    // the empty text.
    controls.select(超级列表框1, -1);
    commands.copyAddress();
    EXPECT_EQ(desktop.clipboard, T("")); // nothing selected: the empty text
}

// Rows come from pages we do not control: only web addresses reach the browser.
TEST_F(ResultList, OpensOnlyWebAddresses) {
    // Accepted: http or https in any letter case, followed by a non-empty host written as a name,
    // an IPv4 address or a bracketed IPv6 literal, with optional user info and port. Non-ASCII
    // text and spaces after the host are allowed.
    const char* opening[] = {
        "http://pan.baidu.com/s/1abc",
        "HTTPS://Pan.Baidu.com/s?x=1#y",
        "http://a",
        "https://127.0.0.1:8080/p",
        "http://user@host/p",
        "http://[::1]:80/",
        "hTtP://a.b/中文 空格",
    };
    // Refused: other schemes, bare paths, the empty text, an empty host (including one that is
    // only user info or only a port), newline, escape and DEL characters, leading white space, and
    // scheme spellings one character off.
    const char* refused[] = {
        "file:///home/ana/.ssh/id_rsa",
        "/tmp/x.desktop",
        "x.desktop",
        "smb://host/share",
        "javascript:alert(1)",
        "ftp://a.b/c",
        "mailto:a@b",
        "",
        "http://",
        "http:///path",
        "https://:80/x",
        "http://a\nb",
        "http://a/\x1B[2J",
        "http://a/\x7F",
        " http://a",
        "httpx://a",
        "http:/a",
        "http://@/x",
    };
    for (const bool opens : {true, false}) {
        for (const char* address : opens ? std::span<const char* const>(opening)
                                         : std::span<const char* const>(refused)) {
            SCOPED_TRACE(address);
            // A fresh FakeDesktop for each address confines openedAddresses and messages to this
            // one attempt. controls is shared, so its list is emptied each time.
            FakeDesktop own;
            ResultListCommands isolated{controls, own, FilePath("/run"), "forum.example"};
            controls.deleteAllRows(超级列表框1);
            addRow(T("t"), utf8ToText(address));
            controls.select(超级列表框1, 0);
            isolated.openAddress();
            if (opens) {
                EXPECT_EQ(own.openedAddresses, std::vector<Text>{utf8ToText(address)});
                EXPECT_TRUE(own.messages().empty());
            } else {
                EXPECT_TRUE(own.openedAddresses.empty());
                ASSERT_EQ(own.messages().size(), 1u);
                // The refusal message ends with the address itself, so the user sees what was not
                // opened.
                EXPECT_EQ(own.messages()[0].text, L(u8"只能打开网页地址：") + utf8ToText(address));
            }
        }
    }
}

// A page that lists a local file: the row is there, as the page said, but it opens nothing.
TEST(ResultListEndToEnd, AFileAddressFromAPageOpensNothing) {
    // The fake engine returns two hits per page with the given file address. One ticked site and a
    // keyword are enough for startSearch to run workers that fill 超级列表框1.
    fake::FakeSearchEngine engine({.hitsPerPage = 2, .hitAddress = "file:///etc/passwd"});
    auto controls = std::make_shared<FakeControls>();
    auto session = std::make_shared<SearchSession>(controls);
    session->environment.searchHost = engine.host();
    fillCheckBoxTable(*session);
    controls->setTicked(session->checkBoxTable[0], true);
    controls->setText(编辑框1, L(u8"电影"));
    FakeDesktop desktop;
    SearchDispatch(session, desktop).startSearch();
    ASSERT_TRUE(testing::waitForWorkers(*session));
    ASSERT_EQ(controls->rows(超级列表框1).size(), 2u);
    // The row keeps the address exactly as the page gave it; the refusal happens only when it is
    // opened.
    EXPECT_EQ(controls->rows(超级列表框1)[0][2], T("file:///etc/passwd"));

    ResultListCommands commands{*controls, desktop, FilePath("/run"), "forum.example"};
    controls->select(超级列表框1, 0);
    commands.openAddress();
    EXPECT_TRUE(desktop.openedAddresses.empty());
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, L(u8"只能打开网页地址：file:///etc/passwd"));
}

// A row's share: copied as people paste it, opened with the code where the service takes it
// in the address, and through the one rule of what may be opened; a row whose share is not
// known says so.
TEST_F(ResultList, CopyLinkAndCodeAndOpenTheSharePage) {
    struct Case {
        const char* name;
        const char8_t* service;
        const char* code;
        const char* real;
        const char8_t* copied;
        const char* opened; // nothing opened when empty
        const char8_t* said;
    };
    // Each case sets a row's service, code and real address, then expects the clipboard text, the
    // opened address and the last message. The first service takes the code as ?pwd=. In the
    // second the real address's host is replaced in both the copied and the opened link, and the
    // code is only copied. With nothing known, the copy falls back to the address in column 2 and
    // opening explains why nothing opened.
    const Case cases[] = {
        {"a code the address takes", u8"百度网盘", "x7k2", "https://pan.baidu.com/s/1AbCdEf",
         u8"链接：https://pan.baidu.com/s/1AbCdEf 提取码：x7k2",
         "https://pan.baidu.com/s/1AbCdEf?pwd=x7k2", u8""},
        {"a code the page asks for", u8"阿里云盘", "ab12",
         "https://www.aliyundrive.com/s/hN7sK2mQpLx",
         u8"链接：https://www.alipan.com/s/hN7sK2mQpLx 提取码：ab12",
         "https://www.alipan.com/s/hN7sK2mQpLx", u8""},
        {"no code", u8"夸克网盘", "", "https://pan.quark.cn/s/3f9a1c2b7d4e",
         u8"链接：https://pan.quark.cn/s/3f9a1c2b7d4e", "https://pan.quark.cn/s/3f9a1c2b7d4e",
         u8""},
        {"a real address that is no share", u8"", "", "https://example.com/page",
         u8"链接：https://example.com/page", "https://example.com/page", u8""},
        {"a real address that is no web address", u8"", "", "file:///etc/passwd",
         u8"链接：file:///etc/passwd", "", u8"只能打开网页地址：file:///etc/passwd"},
        {"nothing known", u8"", "", "", u8"链接：http://www.baidu.com/link?url=r", "",
         u8"这一行还没有分享页的地址（搜索引擎只给出了跳转地址）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControls rows;
        FakeDesktop seen;
        // Fresh controls and desktop for each case, so messages().back() belongs to this case: the
        // copy success message unless opening said something else.
        ResultListCommands on{rows, seen, FilePath("/run"), "forum.example"};
        const int row = rows.appendRow(超级列表框1);
        // Column 2 holds the redirect address that the last case falls back to when 真实地址 is empty.
        rows.setCell(超级列表框1, row, 2, T("http://www.baidu.com/link?url=r"));
        rows.setCell(超级列表框1, row, column::网盘, L(c.service));
        rows.setCell(超级列表框1, row, column::提取码, T(c.code));
        rows.setCell(超级列表框1, row, column::真实地址, T(c.real));
        rows.select(超级列表框1, row);
        on.copyLinkAndCode();
        EXPECT_EQ(seen.clipboard, L(c.copied));
        on.openSharePage();
        EXPECT_EQ(seen.openedAddresses,
                  *c.opened ? std::vector<Text>{T(c.opened)} : std::vector<Text>{});
        EXPECT_EQ(seen.messages().back().text, *c.said ? L(c.said) : L(u8"复制成功！"));
    }
}

// 导出 CSV and 导出 JSON: every field of every row in UTF-8, where the user chose; cancelling
// writes nothing, a failed write is said.
// Where a row's page named no target, copying or opening resolves its redirect address first,
// and the row learns its share; a failed resolution is said, nothing copied or opened.
TEST_F(ResultList, ARowWithoutItsTargetIsResolvedWhenNeeded) {
    // Answers every resolve at once with the answer the test set, and records each address asked.
    struct Resolving : RedirectResolving {
        std::vector<std::string> asked;
        Resolution answer;
        void resolve(const std::string& address,
                     std::function<void(const Resolution&)> done) override {
            asked.push_back(address);
            done(answer);
        }
    } resolving;
    commands.resolveRedirectsWith(resolving);
    addRow(L(u8"电影 提取码：Qk8z"), T("http://www.baidu.com/link?url=a"));
    controls.select(超级列表框1, 0);

    // A failed resolution puts its reason at the end of the message, and the clipboard stays
    // unset.
    resolving.answer = {.reason = "网络错误：refused"};
    commands.copyLinkAndCode();
    EXPECT_EQ(desktop.messages().back().text, L(u8"无法解析跳转地址：网络错误：refused"));
    EXPECT_FALSE(desktop.clipboard.has_value());

    // A successful resolution: the code Qk8z comes from the title after 提取码：, and the row's 网盘 and
    // 真实地址 cells are filled in from the target.
    resolving.answer = {.target = "https://pan.quark.cn/s/abc1"};
    commands.copyLinkAndCode();
    EXPECT_EQ(desktop.clipboard, L(u8"链接：https://pan.quark.cn/s/abc1 提取码：Qk8z"));
    EXPECT_EQ(controls.cell(超级列表框1, 0, column::网盘), L(u8"夸克网盘"));
    EXPECT_EQ(controls.cell(超级列表框1, 0, column::真实地址), T("https://pan.quark.cn/s/abc1"));
    commands.openSharePage(); // the row knows its share now: nothing more is asked
    // Two resolves were asked, one for each copy. openSharePage asked none and opened the stored
    // target with ?pwd=Qk8z added.
    EXPECT_EQ(resolving.asked.size(), 2u);
    EXPECT_EQ(desktop.openedAddresses,
              std::vector<Text>{T("https://pan.quark.cn/s/abc1?pwd=Qk8z")});
}

TEST_F(ResultList, ExportsEveryFieldAsCsvOrJson) {
    addRow(L(u8"电影, 合集"), T("http://www.baidu.com/link?url=a"));
    controls.setCell(超级列表框1, 0, column::网盘, L(u8"夸克网盘"));
    controls.setCell(超级列表框1, 0, column::提取码, T("Qk8z"));
    controls.setCell(超级列表框1, 0, column::真实地址, T("https://pan.quark.cn/s/abc1"));
    controls.setCell(超级列表框1, 0, column::摘要, L(u8"提取码：Qk8z"));
    controls.setCell(超级列表框1, 0, column::状态, L(u8"有效"));
    addRow(T("plain"), T("http://b/2"));
    controls.setText(编辑框1, L(u8"电影"));

    // No save answer is queued, so the fake dialog takes the suggested path,
    // <run>/<keyword>_导出.csv.
    commands.exportTable(TableForm::csv);
    ASSERT_EQ(desktop.suggestedSaves.back(), FilePath("/run/电影_导出.csv"));
    // CSV uses a header naming all eight fields and CRLF line ends. A title holding a comma is
    // quoted, missing fields stay empty, and the text is UTF-8.
    EXPECT_EQ(desktop.files[FilePath("/run/电影_导出.csv")],
              "n,title,address,service,code,real_address,snippet,status\r\n"
              "1,\"电影, 合集\",http://www.baidu.com/link?url=a,夸克网盘,Qk8z,"
              "https://pan.quark.cn/s/abc1,提取码：Qk8z,有效\r\n"
              "2,plain,http://b/2,,,,,\r\n");
    EXPECT_EQ(desktop.messages().back().text, L(u8"导出成功！"));

    desktop.saveAnswers.push_back(FilePath("/elsewhere/rows.json"));
    commands.exportTable(TableForm::json);
    // JSON holds the keyword and a rows array whose objects use the same field names as the CSV
    // header.
    const auto document = nlohmann::json::parse(desktop.files[FilePath("/elsewhere/rows.json")]);
    EXPECT_EQ(document["keyword"], "电影");
    ASSERT_EQ(document["rows"].size(), 2u);
    EXPECT_EQ(document["rows"][0]["service"], "夸克网盘");
    EXPECT_EQ(document["rows"][0]["real_address"], "https://pan.quark.cn/s/abc1");
    EXPECT_EQ(document["rows"][0]["status"], "有效");
    EXPECT_EQ(document["rows"][1]["title"], "plain");

    const std::size_t filesBefore = desktop.files.size(), said = desktop.messages().size();
    // A cancelled dialog writes nothing and says nothing.
    desktop.saveAnswers.push_back(std::nullopt); // cancelled
    commands.exportTable(TableForm::csv);
    EXPECT_EQ(desktop.files.size(), filesBefore);
    EXPECT_EQ(desktop.messages().size(), said);
    desktop.filesReadOnly = true;
    // A failed write is reported with a message starting with 导出失败！.
    commands.exportTable(TableForm::csv);
    EXPECT_TRUE(desktop.messages().back().text.view().starts_with(L(u8"导出失败！").view()));
}

TEST_F(ResultList, ABusyClipboardIsSaidSo) {
    addRow(T("t1"), T("u1"));
    controls.select(超级列表框1, 0);
    // With the clipboard busy the copy leaves the clipboard unset and says why instead of
    // reporting success.
    desktop.clipboardBusy = true;
    commands.copyTitle();
    EXPECT_FALSE(desktop.clipboard.has_value());
    EXPECT_EQ(desktop.messages().back().text, L(u8"复制失败！剪贴板正被占用。"));
}

TEST_F(ResultList, ExportWritesEveryRowThenTheFilteredOnes) {
    struct Case {
        const char* name;
        const char* keyword;
        std::vector<std::pair<const char*, const char*>> rows;
        std::string expectedPath;
        std::string expected;
    };
    // exportAll writes a text file at <run>/<keyword>_导出.txt without a dialog. Each full-list row
    // is written as its title and address separated by spaces plus a blank line, then comes the
    // 筛选后： heading and the filtered rows in the same form, all with CRLF. With no rows and an
    // empty keyword only the heading remains, in _导出.txt.
    const Case cases[] = {
        {"two rows",
         "abc",
         {{"t1", "u1"}, {"t2", "u2"}},
         "/run/abc_导出.txt",
         "t1      u1\r\n\r\nt2      u2\r\n\r\n筛选后：\r\n\r\n"},
        {"empty lists and keyword", "", {}, "/run/_导出.txt", "筛选后：\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls.deleteAllRows(超级列表框1);
        for (const auto& [title, address] : c.rows)
            addRow(T(title), T(address));
        controls.setText(编辑框1, T(c.keyword));
        commands.exportAll();
        const FilePath path(c.expectedPath);
        ASSERT_TRUE(desktop.files.count(path));
        EXPECT_EQ(desktop.files[path], toBytes(utf8ToText(c.expected)));
        EXPECT_EQ(desktop.messages().back().text, L(u8"导出成功！"));
        // After a successful export the written file is shown in the file manager.
        EXPECT_EQ(desktop.fileManagerPaths.back(), path);
    }
}

TEST_F(ResultList, ExportCarriesTheFilteredRowsAndASecondExportReplacesTheFirst) {
    addRow(T("a1"), T("u1"));
    addRow(T("b2"), T("u2"));
    controls.setText(编辑框1, T("k"));
    controls.setText(编辑框2, T("b"));
    commands.resultFilter();
    commands.exportAll();
    const FilePath path("/run/k_导出.txt");
    EXPECT_EQ(
        desktop.files[path],
        toBytes(L(u8"a1      u1\r\n\r\nb2      u2\r\n\r\n筛选后：\r\n\r\nb2      u2\r\n\r\n")));
    controls.deleteAllRows(超级列表框1);
    controls.deleteAllRows(超级列表框2);
    // With both lists emptied, the second export writes only the heading to the same path,
    // replacing the earlier content rather than adding to it.
    commands.exportAll();
    EXPECT_EQ(desktop.files[path], toBytes(L(u8"筛选后：\r\n\r\n")));
}

TEST_F(ResultList, AnExportThatCannotBeWrittenIsSaidSo) {
    struct Case {
        const char* name;
        const char* keyword;
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only directory", "abc", true},
        {"a slash in the keyword", "../../etc/x", false},
        {"a backslash in the keyword", "a\\b", false},
        {"a slash alone", "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop own;
        ResultListCommands isolated{controls, own, FilePath("/run"), "forum.example"};
        own.filesReadOnly = c.readOnly;
        controls.setText(编辑框1, T(c.keyword));
        isolated.exportAll();
        EXPECT_TRUE(own.files.empty());
        ASSERT_EQ(own.messages().size(), 1u);
        EXPECT_TRUE(own.messages()[0].text.view().starts_with(L(u8"导出失败！").view()));
        EXPECT_TRUE(own.fileManagerPaths.empty());
    }
}

TEST_F(ResultList, KeywordsWithDotsExportInsideTheRunDirectory) {
    // Dots are not path separators here: even ".." and "." become file names such as .._导出.txt
    // directly inside /run, which parent_path confirms.
    for (const char* keyword : {"1..3", "...", "..", ".", "a.b..c", "电影.."}) {
        SCOPED_TRACE(keyword);
        FakeDesktop own;
        ResultListCommands isolated{controls, own, FilePath("/run"), "forum.example"};
        controls.setText(编辑框1, utf8ToText(keyword));
        isolated.exportAll();
        const FilePath expected = FilePath("/run") / (std::string(keyword) + "_导出.txt");
        EXPECT_EQ(expected.parent_path(), FilePath("/run"));
        EXPECT_EQ(own.files.count(expected), 1u);
        EXPECT_EQ(own.messages().back().text, L(u8"导出成功！"));
    }
}

TEST_F(ResultList, PopupMenuAndDownloadPage) {
    // showPopupMenu shows one popup. openDownloadPage opens a fixed thread page on the host given
    // to the constructor.
    commands.showPopupMenu();
    EXPECT_EQ(controls.popupMenus(), 1);
    commands.openDownloadPage();
    EXPECT_EQ(desktop.openedAddresses,
              std::vector<Text>{T("http://forum.example/thread-27068-1-1.html")});
}

} // namespace
} // namespace shareseek
