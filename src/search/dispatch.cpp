/*
 * Starts a search from the window's controls. startSearch clears the rows, checks the keyword and
 * opens a fresh outcome table. It then starts one worker per ticked built-in site, one per extra
 * host when that box is ticked, and then the channels and services. Every worker goes through
 * startWorker, which adds the site's slot to the table and counts the worker in the session before
 * the thread starts. Site indices run on from the built-in sites through the extra hosts to the
 * channels and services, so each outcome has an index of its own.
 */
#include "search/dispatch.h"

#include "search/site_catalogue.h"
#include "search/worker.h"
#include "text/codepage.h"
#include "text/text_ops.h"

#include <exception>
#include <thread>

// The built-in keyword list, a C string defined outside this file.
extern "C" const char shareseek_random_keywords[];

namespace shareseek {

using namespace control;

const Text& randomKeywords() {
    // Built on the first call. A function-local static is initialised once, even when several
    // threads call.
    static const Text keywords(shareseek_random_keywords);
    return keywords;
}

void startDetachedThread(std::function<void()> work) {
    std::thread(std::move(work)).detach();
}

void SearchDispatch::startWorker(
    SiteOutcome site, std::function<void(std::shared_ptr<SearchSession>, OutcomeSlot)> work) {
    // The slot is added before the thread starts, so the table holds the site even when starting
    // fails.
    const OutcomeSlot slot{outcomes_, outcomes_->add(site)};
    // Incremented before the thread exists; the catch below takes it back when the starter throws.
    ++session_->runningWorkers;
    try {
        startThread_([session = session_, slot, work = std::move(work)] { work(session, slot); });
    } catch (const std::exception& error) {
        // A thread that cannot be started is passed over, and said so; the other sites go on,
        // and the window is given that site's end steps (the result lock is not needed: the
        // window's thread never takes it, and these calls only change the window).
        --session_->runningWorkers;
        // The site's outcome becomes aborted, with the exception's message inside its reason, and
        // is written to its slot.
        site.end = SiteEnd::aborted;
        site.reason = literal(u8"无法启动搜索线程（") + utf8ToText(error.what()) + literal(u8"）");
        slot.write(site);
        endSteps(*session_->controls);
    }
}

void SearchDispatch::startWorker(const Text& parameter, SiteOutcome site) {
    startWorker(std::move(site),
                [parameter](std::shared_ptr<SearchSession> session, OutcomeSlot slot) {
                    runSearchWorker(std::move(session), parameter, std::move(slot));
                });
}

void SearchDispatch::startChannelWorker(const std::string& channel, SiteOutcome site) {
    startWorker(std::move(site),
                [channel](std::shared_ptr<SearchSession> session, OutcomeSlot slot) {
                    runChannelWorker(std::move(session), channel, std::move(slot));
                });
}

void SearchDispatch::takeStartSteps() {
    session_->rowCounter = 0;
    session_->controls->setEnabled(编辑框2, false);
    session_->controls->setVisible(超级按钮1, false);
}

void SearchDispatch::startSearch() {
    Controls& controls = *session_->controls;
    controls.deleteAllRows(超级列表框1);
    if (controls.text(编辑框1).empty()) {
        desktop_.showMessage(literal(u8"请输入关键字！"));
        return;
    }
    outcomes_ = session_->startOutcomes();
    // Sites are numbered from 1. Site n's check box is checkBoxTable[n - 1], and its catalogue
    // entry is at n - 1 likewise.
    for (int site = 1; site <= builtInSiteCount; ++site) {
        if (!controls.ticked(session_->checkBoxTable[static_cast<std::size_t>(site - 1)]))
            continue;
        const Text parameter = buildWorkerParameter(site);
        // This runs only for ticked sites, so when none is ticked the channels started alone take
        // these steps themselves.
        takeStartSteps();
        const Site& entry = siteCatalogue()[static_cast<std::size_t>(site - 1)];
        startWorker(
            parameter,
            {.siteIndex = site, .caption = literal(entry.caption), .host = Text(entry.shareHost)});
    }
    int nextIndex = firstExtraSiteIndex;
    if (controls.ticked(选择框1)) {
        // Extra hosts are separated by ";". Each takes the next index from firstExtraSiteIndex,
        // whether or not any built-in site was ticked.
        const TextList hosts = separate(session_->extraHosts, Text(";"));
        for (std::size_t j = 0; j < hosts.size(); ++j) {
            const int site = nextIndex++;
            startWorker(buildWorkerParameter(site, hosts[j]),
                        {.siteIndex = site, .caption = hosts[j], .host = hosts[j]});
        }
    }
    // The channels and services, when their sources are on, after every site; started alone,
    // they take the steps a site's start takes.
    startChannelsAndServices(nextIndex);
}

void SearchDispatch::startChannelsAndServices(int nextIndex) {
    Controls& controls = *session_->controls;
    const std::vector<std::string> channels = session_->searchedChannels.get();
    const auto services = session_->searchedServices.get();
    // Channels and services count as alone when some are to be searched and no outcome was added
    // before them, that is, no site or extra host was started.
    const bool channelsAlone =
        (!channels.empty() || !services.empty()) && outcomes_->snapshot().empty();
    if (channelsAlone)
        takeStartSteps();
    bool started = false;
    for (const std::string& channel : channels) {
        const Text name = utf8ToText(channel);
        SiteOutcome site{.siteIndex = nextIndex++, .caption = name, .host = name};
        // A channel that stopped answering is said, not asked, unless the user keeps it.
        if (const std::optional<Text> reason =
                skipReason(session_->channelHealth.get(), channel, secondsNow())) {
            // A skipped channel gets an outcome with its reason, but no worker and no place in the
            // running count.
            site.end = SiteEnd::skipped;
            site.reason = *reason;
            outcomes_->add(std::move(site));
            continue;
        }
        startChannelWorker(channel, std::move(site));
        started = true;
    }
    for (const auto& service : services) {
        const Text name = utf8ToText(service->name);
        startWorker({.siteIndex = nextIndex++, .caption = name, .host = name},
                    [service](std::shared_ptr<SearchSession> session, OutcomeSlot slot) {
                        runServiceWorker(std::move(session), service, std::move(slot));
                    });
        started = true;
    }
    // Every channel skipped and no service: no worker takes the end steps.
    if (channelsAlone && !started)
        endSteps(controls);
}

void SearchDispatch::keywordKeyPressed(int keyCode) {
    // 13 is Enter; any other key does nothing.
    if (keyCode == 13)
        startSearch();
}

void SearchDispatch::randomSearch() {
    // The generator is seeded again from the tick count on every call.
    desktop_.seedRandom(desktop_.tickCount());
    const TextList keywords = separate(randomKeywords(), Text(","));
    if (!keywords.empty()) {
        // The draw runs from 1 to the list's size, and drawn - 1 indexes the list: with 20
        // keywords, a draw of 20 picks keywords[19].
        const int drawn = desktop_.randomBetween(1, static_cast<int>(keywords.size()));
        session_->controls->setText(编辑框1, keywords[static_cast<std::size_t>(drawn - 1)]);
    }
    // The search starts even when the list is empty, with whatever keyword the box already holds.
    startSearch();
}

} // namespace shareseek
