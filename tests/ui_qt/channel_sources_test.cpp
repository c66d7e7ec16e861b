#include "channel_sources_test.h"

#include "fake_engine/fake_channels.h"
#include "fake_engine/fake_json_services.h"
#include "files/whole_file.h"
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "text/codepage.h"
#include "ui/qt/channel_health_view.h"
#include "ui/qt/channels_dialog.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/service_menu.h"
#include "ui/qt/shell.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace shareseek;

namespace {

bool searchDone(Shell& shell) {
    return shell.session()->runningWorkers == 0 &&
           static_cast<QtControls&>(*shell.session()->controls).waitingCalls() == 0;
}

// The channel source on, "films" its one channel, a search for 电影.
void searchFilms(Shell& shell) {
    shell.window().searchChannelsAction()->trigger();
    shell.session()->controls->setText(control::编辑框1, literal(u8"电影"));
    shell.dispatch().startSearch();
}

} // namespace

// The window asks a channel's pages under its host's second name where the first answers with a
// parked domain's page; the name that worked is asked first by the next run. Every name failing
// is the channel's network failure, with each name's reason in its outcome.
void ChannelSourcesTest::aChannelWhoseFirstNameFailsIsReadThroughTheSecond() {
    fake::FakeChannels channels({.pages = 1, .messagesPerPage = 2, .onlyUnder = "telegram.me"});
    const testing::ScratchFolder scratch("shareseek-window-channel-names");
    { std::ofstream(scratch.path / "_channels_.txt") << "films\n"; }
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{
        .channelNames = {{"t.me", channels.host()}, {"telegram.me", channels.host()}}};
    {
        Shell shell(environment, desktop, UserFiles(scratch.path), "forum.example");
        QCOMPARE(shell.session()->channelHosts->order().front(), std::string("t.me"));
        searchFilms(shell);
        QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
        const SiteOutcome outcome = shell.session()->outcomes()->snapshot().at(0);
        QCOMPARE(outcome.end, SiteEnd::noNextPage);
        QCOMPARE(outcome.rows, 6);
        QCOMPARE(shell.window().model(control::超级列表框1)->rows(), 6);
        QCOMPARE(channels.requests(), 2);
    }
    Shell again(environment, desktop, UserFiles(scratch.path), "forum.example");
    QCOMPARE(again.session()->channelHosts->order().front(), std::string("telegram.me"));

    const testing::ScratchFolder other("shareseek-window-channel-names-failing");
    { std::ofstream(other.path / "_channels_.txt") << "films\n"; }
    Shell failing(SearchEnvironment{.channelNames = {{"t.me", channels.host()},
                                                     {"telegram.me", "127.0.0.1:9"}}},
                  desktop, UserFiles(other.path), "forum.example");
    searchFilms(failing);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(failing), 20000);
    const SiteOutcome outcome = failing.session()->outcomes()->snapshot().at(0);
    QCOMPARE(outcome.end, SiteEnd::networkFailure);
    QCOMPARE(textToUtf8(outcome.reason),
             std::string(reinterpret_cast<const char*>(
                 u8"t.me: 不是频道预览页; telegram.me: 无法连接到服务器")));
}

// Each channel's search is recorded in the cache folder; after three failed searches a channel
// is dead: the next run (a new window over the same folder) skips it and says so, the 频道
// window shows it marked among the others, and 移除失效频道 takes it out of the list at once
// unless its 保留 box is ticked.
void ChannelSourcesTest::channelsHealthIsKeptShownAndDeadOnesSkippedOrDropped() {
    fake::FakeChannels channels({.pages = 1, .messagesPerPage = 1});
    const testing::ScratchFolder scratch("shareseek-window-channel-health");
    { std::ofstream(scratch.path / "_channels_.txt") << "films\nnosuch\nshows\n"; }
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{.channelHost = channels.host()};
    {
        Shell shell(environment, desktop, UserFiles(scratch.path), "forum.example");
        shell.window().searchChannelsAction()->trigger();
        shell.session()->controls->setText(control::编辑框1, literal(u8"电影"));
        for (int search = 0; search < 3; ++search) {
            shell.dispatch().startSearch();
            QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
        }
        const auto films = shell.session()->channelHealth->of("films");
        QVERIFY(films.has_value());
        QCOMPARE(films->recentRows, (std::vector<int>{3, 3, 3}));
    }
    Shell shell(environment, desktop, UserFiles(scratch.path), "forum.example");
    shell.session()->controls->setText(control::编辑框1, literal(u8"电影"));
    const int asked = channels.requests();
    shell.dispatch().startSearch(); // the source is still on, as the settings keep it
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
    const auto outcomes = shell.session()->outcomes()->snapshot();
    QCOMPARE(outcomes.size(), 3u);
    QCOMPARE(outcomes[1].end, SiteEnd::skipped);
    QCOMPARE(textToUtf8(outcomes[1].reason),
             std::string(reinterpret_cast<const char*>(u8"最近 3 次搜索都失败（没有预览页）")));
    QCOMPARE(channels.requests(), asked + 2);
    QCOMPARE(shell.window().model(control::超级列表框1)->rows(), 6);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ChannelsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ChannelHealthView* view = dialog->healthView();
        QCOMPARE(view->rowCount(), 3);
        // Sorted by name; the dead one said so.
        QCOMPARE(view->item(1, ChannelHealthView::name)->text(), QStringLiteral("nosuch"));
        QCOMPARE(view->item(1, ChannelHealthView::state)->text(), qs(u8"失效"));
        QCOMPARE(view->item(0, ChannelHealthView::state)->text(), qs(u8"正常"));
        QCOMPARE(view->item(0, ChannelHealthView::recentRows)->text(),
                 QStringLiteral("3, 3, 3, 3"));
        view->sortItems(ChannelHealthView::failures, Qt::DescendingOrder);
        QCOMPARE(view->item(0, ChannelHealthView::name)->text(), QStringLiteral("nosuch"));
        dialog->dropDeadButton()->click();
        QCOMPARE(view->rowCount(), 2);
        QCOMPARE(dialog->listBox()->toPlainText(), QStringLiteral("films\nshows\n"));
        seen = true;
        dialog->accept();
    });
    QVERIFY(shell.editChannels());
    QVERIFY(seen);
    QCOMPARE(readWholeFile(scratch.path / "_channels_.txt"),
             std::optional<Bytes>("films\nshows\n"));
}

// 搜索站 lists the built-in services and the user's own from sources.json (a bad file said and
// left aside), all off at first; a ticked one is asked beside the channels, its rows in the one
// list, and the choice is kept for the next run.
void ChannelSourcesTest::aTickedSearchServiceGivesRowsBesideTheSites() {
    fake::FakeJsonServices services({.pages = 1, .perPage = 30, .lastPage = 3});
    const testing::ScratchFolder scratch("shareseek-window-services");
    {
        std::ofstream(scratch.path / "sources.json")
            << R"({"services": [{"form": "merged", "name": "mine", "host": "x.example"}]})";
    }
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{.serviceHosts = {{"qkpanso.com", services.host()}}};
    {
        Shell shell(environment, desktop, UserFiles(scratch.path), "forum.example");
        const std::vector<QAction*>& actions = shell.window().serviceMenu().serviceActions();
        QCOMPARE(actions.size(), builtInServices().size() + 1);
        QCOMPARE(actions.back()->text(), QStringLiteral("mine"));
        for (QAction* action : actions)
            QVERIFY(!action->isChecked());
        QVERIFY(shell.session()->searchedServices.get().empty());
        actions.at(1)->trigger(); // qkpanso.com
        QCOMPARE(actions.at(1)->text(), QStringLiteral("qkpanso.com"));
        shell.session()->controls->setText(control::编辑框1, literal(u8"电影"));
        shell.dispatch().startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
        const auto outcomes = shell.session()->outcomes()->snapshot();
        QCOMPARE(outcomes.size(), 1u);
        QCOMPARE(outcomes[0].caption, Text("qkpanso.com"));
        QCOMPARE(outcomes[0].pages, 2);
        QCOMPARE(outcomes[0].end, SiteEnd::noNextPage);
        ResultModel* rows = shell.window().model(control::超级列表框1);
        QCOMPARE(rows->rows(), 33);
        QCOMPARE(rows->cell(0, column::提取码), QString::fromStdString(fake::fakeServiceCode(1)));
    }
    { std::ofstream(scratch.path / "sources.json") << "{broken"; }
    const std::size_t said = desktop.messages().size();
    Shell again(environment, desktop, UserFiles(scratch.path), "forum.example");
    QCOMPARE(again.window().serviceMenu().serviceActions().size(), builtInServices().size());
    QVERIFY(again.window().serviceMenu().serviceActions().at(1)->isChecked());
    QCOMPARE(desktop.messages().size(), said + 1);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    ChannelSourcesTest test;
    return QTest::qExec(&test, argc, argv);
}
