// What a share holds, in the real main window, its checks answered at once through the
// link-checking seam (no network, no pace) so that only the window's own work is measured.
// Two runs, chosen by the first argument:
//   verdicts (default) 1,500 rows of today's layout, then 检查全部链接: 1,000 verdicts with 50
//            files each arrive as fast as they can; prints the window's longest frame while they
//            did (the longest its thread went without taking an event), then the memory each
//            row's details take (heap in use after less before, per row).
//   shots DIR a small search whose shares say what they hold, at the window's default size:
//            saves DIR/details-columns.png (大小 and 文件 beside 状态) and DIR/share-contents.png
//            (分享内容… of a share with folders).
// The platform is QT_QPA_PLATFORM's (offscreen when unset); scripts/window_bench.sh runs it
// offscreen and on a real X server (Xvfb, xcb), scripts/screenshots.sh takes the shots on one.
#include "fake_engine/fake_search_engine.h"
#include "search/site_catalogue.h"
#include "support/fake_desktop.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/share_contents_window.h"
#include "ui/qt/shell.h"

#include "longest_frame.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <unistd.h>

namespace {

using namespace shareseek;
using namespace std::chrono_literals;

constexpr std::int64_t MB = std::int64_t{1} << 20;

// 50 files of a season of episodes, named as people name them.
ShareDetails manyFiles(int n) {
    ShareDetails details{.name = "电视剧全集 第" + std::to_string(n) + "部 1080P 中字",
                         .size = 0,
                         .fileCount = 50,
                         .sharedAt = 1700000000 + n};
    for (int file = 0; file < 50; ++file) {
        const std::int64_t size = (300 + (n * 7 + file * 13) % 900) * MB;
        details.files.push_back({"电视剧.第" + std::to_string(file + 1) + "集.1080p.mkv", size});
        *details.size += size;
    }
    return details;
}

// What the shots' shares hold, in turn.
ShareDetails shotDetails(std::size_t n) {
    switch (n % 5) {
    case 0:
        return {.name = "流浪地球2 4K 原盘",
                .size = 62 * 1024 * MB + 400 * MB,
                .fileCount = 4,
                .files = {{"流浪地球2", std::nullopt, true},
                          {"流浪地球2/流浪地球2.2023.2160p.mkv", 61 * 1024 * MB, false},
                          {"流浪地球2/字幕.srt", 88 * 1024, false},
                          {"花絮", std::nullopt, true},
                          {"海报.jpg", 2 * MB, false}},
                .sharedAt = 1700000000};
    case 1:
        return {.name = "考研英语资料",
                .size = 820 * MB,
                .fileCount = 12,
                .files = {{"真题", std::nullopt, true}, {"词汇.pdf", 35 * MB, false}}};
    case 2:
        return {.name = "周杰伦 无损合集.zip", .size = 3 * 1024 * MB + 300 * MB, .fileCount = 1};
    case 3:
        return {};
    default:
        return {.name = "Photoshop 安装包", .fileCount = 2};
    }
}

// Answers every check on the window's thread, as soon as the event loop turns.
class InstantChecking : public LinkChecking {
public:
    explicit InstantChecking(bool shots) : shots_(shots) {}
    void check(const ShareLink&, std::function<void(const CheckVerdict&)> done, bool) override {
        const std::size_t n = asked_++;
        CheckVerdict verdict{shots_ && n % 5 == 3 ? Verdict::dead : Verdict::alive,
                             {},
                             shots_ ? shotDetails(n) : manyFiles(static_cast<int>(n))};
        QMetaObject::invokeMethod(
            qApp, [verdict = std::move(verdict), done = std::move(done)] { done(verdict); },
            Qt::QueuedConnection);
    }
    void dropWaiting() override {}

private:
    bool shots_;
    std::size_t asked_ = 0;
};

bool checksDone(const QString& progress) {
    const QStringList counts = progress.mid(4).split(QLatin1Char('/'));
    return counts.size() == 2 && counts[0] == counts[1] && counts[0].toInt() > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool shots = argc > 2 && std::strcmp(argv[1], "shots") == 0;
    QApplication app(argc, argv);
    applyProgramLook(app);
    fake::FakeSearchEngine engine({.pages = shots ? 1 : 30,
                                   .hitsPerPage = shots ? 40 : 50,
                                   .failure = fake::EngineFailure::todaysLayout},
                                  2048);
    testing::FakeDesktop desktop;
    const FilePath folder = std::filesystem::temp_directory_path() /
                            ("shareseek-details-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto checking = std::make_shared<InstantChecking>(shots);
    Shell shell(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(folder),
                "forum.example", {.enabled = true, .checking = checking});
    fillCheckBoxTable(*shell.session());
    MainWindow& window = shell.window();
    window.automaticChecksAction()->setChecked(shots);
    window.show();
    Controls& controls = *shell.session()->controls;
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    controls.setText(control::编辑框1, literal(shots ? u8"电影" : u8"电视剧"));
    shell.dispatch().startSearch();
    auto& handedOver = static_cast<QtControls&>(controls);
    bench::longestFrameUntil(
        [&] { return shell.session()->runningWorkers == 0 && handedOver.waitingCalls() == 0; });
    const auto* progress = window.findChild<QLabel*>(qs(u8"标签_检查"));

    if (shots) {
        bench::longestFrameUntil(
            [&] { return checksDone(progress->text()) && handedOver.waitingCalls() == 0; });
        const std::filesystem::path out = argv[2];
        QTableView* list = window.list(control::超级列表框1);
        list->setFocus();
        list->selectRow(0);
        bench::longestFrameUntil([] { return true; });
        bench::longestFrameUntil([start = std::chrono::steady_clock::now()] {
            return std::chrono::steady_clock::now() - start > 300ms;
        });
        window.grab().save(QString::fromStdString((out / "details-columns.png").string()));
        window.shareContentsAction()->trigger();
        ShareContentsWindow* contents = window.shareContents().opened();
        bench::longestFrameUntil([start = std::chrono::steady_clock::now()] {
            return std::chrono::steady_clock::now() - start > 300ms;
        });
        contents->grab().save(QString::fromStdString((out / "share-contents.png").string()));
        std::filesystem::remove_all(folder);
        return 0;
    }

    // Every row on record first, so that the heap then grows by the details alone.
    window.model(control::超级列表框1)->publish();
    const std::size_t heapBefore = mallinfo2().uordblks;
    const auto start = std::chrono::steady_clock::now();
    window.checkAllLinksAction()->trigger();
    const auto longest = bench::longestFrameUntil(
        [&] { return checksDone(progress->text()) && handedOver.waitingCalls() == 0; });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    malloc_trim(0);
    const std::size_t heapAfter = mallinfo2().uordblks;
    const QString answered = progress->text().mid(4).section(QLatin1Char('/'), 0, 0);
    const int verdicts = answered.toInt();
    std::printf("platform %s: %d verdicts with 50 files each in %.2f s; longest frame %.1f ms "
                "(goal: under 50)\n",
                QGuiApplication::platformName().toUtf8().constData(), verdicts, seconds,
                std::chrono::duration<double, std::milli>(longest).count());
    std::printf("memory per row with details (50 files): %.1f KB\n",
                verdicts > 0 ? (static_cast<double>(heapAfter) - heapBefore) / verdicts / 1024 : 0);
    std::filesystem::remove_all(folder);
    return verdicts >= 1000 ? 0 : 1;
}
