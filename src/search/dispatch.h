#pragma once

#include "seams/desktop_services.h"
#include "search/search_session.h"

#include <functional>
#include <memory>

// Starting a search from the window: one worker thread per ticked site, then one per extra
// host when "其他" is ticked. Runs on the window's thread and never waits for a worker.
namespace shareseek {

// Starts `work` on a thread of its own, never waited for; throws when it cannot.
using ThreadStarter = std::function<void(std::function<void()> work)>;
void startDetachedThread(std::function<void()> work);

class SearchDispatch {
public:
    SearchDispatch(std::shared_ptr<SearchSession> session, DesktopServices& desktop,
                   ThreadStarter startThread = startDetachedThread)
        : session_(std::move(session)), desktop_(desktop), startThread_(std::move(startThread)) {}

    // The click on 给我搜.
    void startSearch();
    // A key pressed in the keyword box: Enter (13) starts a search.
    void keywordKeyPressed(int keyCode);
    // The click on 随便搜搜: a keyword drawn from the built-in list, then a search.
    void randomSearch();

private:
    // What a built-in site's start does before its worker starts: the numbering starts again
    // and the filter waits for the search's end.
    void takeStartSteps();
    // Starts `work` on a thread of its own, counted among the running workers, with the slot
    // of `site` in this search's outcomes.
    void startWorker(SiteOutcome site,
                     std::function<void(std::shared_ptr<SearchSession>, OutcomeSlot)> work);
    void startWorker(const Text& parameter, SiteOutcome site);
    void startChannelWorker(const std::string& channel, SiteOutcome site);
    // The channels and search services, when their sources are on, after every site.
    void startChannelsAndServices(int nextIndex);

    std::shared_ptr<SearchSession> session_;
    // The outcome table of the search being started.
    std::shared_ptr<OutcomeTable> outcomes_;
    DesktopServices& desktop_;
    ThreadStarter startThread_;
};

// The built-in list of random keywords, separated by ",".
const Text& randomKeywords();

} // namespace shareseek
