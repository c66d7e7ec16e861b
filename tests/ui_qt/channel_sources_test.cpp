#include "channel_sources_test.h"

#include "fake_engine/fake_channels.h"
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"

#include <QAction>
#include <QApplication>
#include <QTest>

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    ChannelSourcesTest test;
    return QTest::qExec(&test, argc, argv);
}
