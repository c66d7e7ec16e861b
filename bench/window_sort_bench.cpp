// The window's 排序 at scale, through the real main window.
//   arriving  20,000 rows of two workers arrive with 最新 chosen: each batch is read and the
//             list sorted again as it comes. Prints the longest the window's thread went
//             without taking an event (its longest frame) meanwhile.
//   resort    100,000 rows in the full list: prints how long choosing 最新 takes (read, sort,
//             shown again), then the longest frame while 1,000 more rows arrive and take their
//             places.
// The platform is QT_QPA_PLATFORM's (offscreen when unset).
#include "fake_engine/fake_search_engine.h"
#include "search/dispatch.h"
#include "search/site_catalogue.h"
#include "support/fake_desktop.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/ranked_lists.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"
#include "ui/qt/sort_menu.h"

#include "longest_frame.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using namespace shareseek;
using Clock = std::chrono::steady_clock;

// Turns a clock duration into fractional milliseconds for printing, e.g. 1,500 microseconds gives
// 1.5.
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Cycled through by addRows and handed to the fake engine, so rows carry times written in several
// forms (days ago, a calendar date, hours ago) and some with no time at all, which is what 最新 has
// to read and order.
const std::vector<std::string> snippets = {"3天前 电影 下载", "2023年5月1日 电影", "电影 合集",
                                           "昨天 电影",       "400天前 电影",      "12小时前 电影"};

// Fills rows straight into the list: column 0 numbers them from+1 onward, and each gets its own
// name and share address; with from 100000 and count 1000 the numbers run 100001 to 101000. The
// snippet index follows i, not from+i, so each call starts again at the first snippet.
void addRows(Controls& controls, int count, int from) {
    for (int i = 0; i < count; ++i) {
        const int row = controls.appendRow(control::超级列表框1);
        controls.setCell(control::超级列表框1, row, 0, utf8ToText(std::to_string(from + i + 1)));
        controls.setCellUtf8(control::超级列表框1, row, column::名称,
                             "电影 " + std::to_string(from + i));
        controls.setCell(control::超级列表框1, row, column::地址,
                         utf8ToText("https://pan.baidu.com/s/1Fk" + std::to_string(from + i)));
        controls.setCellUtf8(control::超级列表框1, row, column::摘要,
                             snippets[static_cast<std::size_t>(i) % snippets.size()]);
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only an exact first argument of "resort" picks that run; no argument or any other one runs
    // arriving.
    const bool resort = argc > 1 && std::strcmp(argv[1], "resort") == 0;
    QApplication app(argc, argv);
    applyProgramLook(app);
    // The arriving run waits for exactly 20000 shown rows, so the two ticked sites' pages at 50
    // hits each must add up to that or the wait never ends.
    fake::FakeSearchEngine engine({.pages = maxPagesPerSite,
                                   .hitsPerPage = 50,
                                   .failure = fake::EngineFailure::todaysLayout,
                                   .hitSnippets = snippets},
                                  2048);
    testing::FakeDesktop desktop;
    // The process id keeps concurrent runs out of each other's user files; the folder is removed
    // before every return.
    const FilePath folder = std::filesystem::temp_directory_path() /
                            std::string("shareseek-sort-bench-").append(std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Shell shell(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(folder),
                "forum.example");
    fillCheckBoxTable(*shell.session());
    shell.window().show();
    auto& controls = static_cast<QtControls&>(*shell.session()->controls);
    controls.setText(control::编辑框1, literal(u8"电影"));
    QAction* newest = shell.window().sortMenu().orderAction(rank::SortOrder::newest);
    const QByteArray platformName = QGuiApplication::platformName().toUtf8();
    const char* platform = platformName.constData();
    // Counts the view's model rather than the controls, so a wait on it ends only once the rows
    // have reached the view.
    const auto rowsShown = [&] {
        return shell.window().list(control::超级列表框1)->model()->rowCount();
    };
    // Turns the event loop for three look delays, so work still pending from filling the list is
    // done before the timing starts and is not counted in it.
    const auto settle = [] {
        QEventLoop wait;
        QTimer::singleShot(RankedLists::lookDelayMs * 3, &wait, &QEventLoop::quit);
        wait.exec();
    };

    if (!resort) {
        // Chosen before the search starts, so every arriving batch is sorted as it comes in.
        newest->trigger();
        controls.setTicked(siteCatalogue()[0].checkBox, true);
        controls.setTicked(siteCatalogue()[4].checkBox, true);
        const auto start = Clock::now();
        shell.dispatch().startSearch();
        // All three conditions are needed: no worker running, no handed-over call waiting, and
        // every row shown.
        const Clock::duration longest = bench::longestFrameUntil([&] {
            return shell.session()->runningWorkers == 0 && controls.waitingCalls() == 0 &&
                   rowsShown() == 20000;
        });
        std::printf("platform %s: 20000 rows arrived with 最新 in %.2f s; longest frame %.1f ms\n",
                    platform, std::chrono::duration<double>(Clock::now() - start).count(),
                    ms(longest));
        std::filesystem::remove_all(folder);
        return 0;
    }
    controls.deleteAllRows(control::超级列表框1); // a search's start: the keyword is read
    addRows(controls, 100000, 0);
    settle();
    // Only the trigger call itself is timed, so only the work it does before returning is counted
    // in the 最新 figure.
    const auto start = Clock::now();
    newest->trigger();
    const auto chosen = Clock::now() - start;
    // Added after 最新 is chosen, so each new row has to take its sorted place; the frame is
    // measured until the view shows all 101000.
    addRows(controls, 1000, 100000);
    const Clock::duration longest = bench::longestFrameUntil([&] { return rowsShown() == 101000; });
    std::printf("platform %s: 最新 over 100000 rows in %.1f ms; longest frame while 1000 more "
                "took their places %.1f ms\n",
                platform, ms(chosen), ms(longest));
    std::filesystem::remove_all(folder);
    // Exits 1 when the view does not end up with every row.
    return rowsShown() == 101000 ? 0 : 1;
}
