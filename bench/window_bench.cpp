// The real main window fed through the worker path, each row a set of control operations
// (append, three cells, repaint, the count label). Two runs, chosen by the first argument:
//   rows   (default) 20,000 rows: two workers, 200 pages of 50 hits each, no latency. Prints
//          rows per second and the peak memory. A row in view is painted as it arrives; rows
//          below the view are told to the view in batches and never painted.
//   search the 22 sites x 5 pages x 50 ms search; prints its time beside the serialized floor
//          (first pages in parallel, every further page one after another: 4.45 s).
//   checks 1,500 rows of today's layout, then 检查全部链接: 1,000 verdicts from the fake share
//          services arrive while the window runs; prints the longest the window's thread went
//          without taking an event (its longest frame) while they did.
// The platform is QT_QPA_PLATFORM's (offscreen when unset), so that scripts/window_bench.sh
// can run it offscreen and on a real X server (Xvfb, xcb).
#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "search/dispatch.h"
#include "search/site_catalogue.h"
#include "support/fake_desktop.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace shareseek;

// "已检查 n/n" with n above zero: every check asked has its verdict.
bool checksDone(const QString& progress) {
    const QStringList counts = progress.mid(4).split(QLatin1Char('/'));
    return counts.size() == 2 && counts[0] == counts[1] && counts[0].toInt() > 0;
}

// The checks run: returns the exit status.
int benchChecks(int argc, char** argv) {
    using namespace std::chrono_literals;
    QApplication app(argc, argv);
    applyProgramLook(app);
    fake::FakeSearchEngine engine(
        {.pages = 30, .hitsPerPage = 50, .failure = fake::EngineFailure::todaysLayout}, 2048);
    fake::FakeShareServices services;
    testing::FakeDesktop desktop;
    const FilePath folder =
        std::filesystem::temp_directory_path() /
        std::string("shareseek-window-bench-").append(std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Shell shell(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(folder),
                "forum.example",
                {.enabled = true, .pace = {.gap = 0ms}, .origins = services.origins()});
    fillCheckBoxTable(*shell.session());
    shell.window().automaticChecksAction()->setChecked(false);
    shell.window().show();
    Controls& controls = *shell.session()->controls;
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    controls.setText(control::编辑框1, literal(u8"电影"));
    shell.dispatch().startSearch();
    auto& handedOver = static_cast<QtControls&>(controls);
    // Local loops: quitting the application would close the window too.
    QEventLoop searching;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shell.session()->runningWorkers == 0 && handedOver.waitingCalls() == 0)
            searching.quit();
    });
    poll.start(5);
    searching.exec();
    poll.stop();

    // Every turn of the event loop ticks; the longest time between two ticks is the longest
    // frame the user could have seen while the verdicts came.
    const auto* progress = shell.window().findChild<QLabel*>(qs(u8"标签_检查"));
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    Clock::duration longest{};
    QEventLoop checking;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (checksDone(progress->text()))
            checking.quit();
    });
    const auto start = Clock::now();
    shell.window().checkAllLinksAction()->trigger();
    last = Clock::now();
    tick.start(0);
    checking.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("platform %s: %s in %.2f s; longest frame %.1f ms (goal: under 50)\n",
                QGuiApplication::platformName().toUtf8().constData(),
                progress->text().toUtf8().constData(), seconds,
                std::chrono::duration<double, std::milli>(longest).count());
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    using namespace shareseek;
    using namespace std::chrono_literals;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool wholeSearch = argc > 1 && std::strcmp(argv[1], "search") == 0;
    if (argc > 1 && std::strcmp(argv[1], "checks") == 0)
        return benchChecks(argc, argv);
    QApplication app(argc, argv);
    applyProgramLook(app);
    constexpr int searchPages = 5;
    constexpr auto latency = 50ms;
    fake::FakeSearchEngine engine(
        wholeSearch
            ? fake::HostBehaviour{.pages = searchPages, .hitsPerPage = 50, .latency = latency}
            : fake::HostBehaviour{.pages = maxPagesPerSite, .hitsPerPage = 50},
        wholeSearch ? 64 * 1024 : 2048);
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{.searchHost = engine.host()}, desktop, FilePath("/tmp"),
                "forum.example");
    fillCheckBoxTable(*shell.session());
    shell.window().show();
    Controls& controls = *shell.session()->controls;
    if (wholeSearch) {
        for (const Site& site : siteCatalogue())
            controls.setTicked(site.checkBox, true);
    } else {
        controls.setTicked(siteCatalogue()[0].checkBox, true);
        controls.setTicked(siteCatalogue()[4].checkBox, true);
    }
    controls.setText(control::编辑框1, literal(u8"电影"));

    const auto start = std::chrono::steady_clock::now();
    shell.dispatch().startSearch();
    QTimer poll;
    // Done once no worker runs and the window has carried out every call handed over.
    auto& handedOver = static_cast<QtControls&>(controls);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shell.session()->runningWorkers == 0 && handedOver.waitingCalls() == 0)
            app.quit();
    });
    poll.start(5);
    app.exec();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int rows = shell.window().model(control::超级列表框1)->rows();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const QByteArray platformName = QGuiApplication::platformName().toUtf8();
    const char* platform = platformName.constData();
    if (wholeSearch) {
        const double floor = std::chrono::duration<double>(latency).count() *
                             (1 + builtInSiteCount * (searchPages - 1));
        std::printf("platform %s: the 22 x 5 x 50 ms search in %.2f s, floor %.2f s (%.0f%% over), "
                    "%d rows\n",
                    platform, seconds, floor, 100 * (seconds / floor - 1), rows);
        return rows == builtInSiteCount * searchPages * 50 ? 0 : 1;
    }
    std::printf("platform %s: %d rows in %.2f s: %.0f rows per second\n", platform, rows, seconds,
                rows / seconds);
    std::printf("peak memory: %.1f MB (goal: under 150)\n", usage.ru_maxrss / 1024.0);
    return rows == 20000 ? 0 : 1;
}
