/*
 * Polls the session's outcome table on a timer and shows it in three places: tooltips on the check
 * boxes, the status window while it is visible, and the count label. Search numbers kept in seen_
 * and told_ clear the label's tooltip on each new search and let the empty-search explanation open
 * the window at most once per search.
 */
#include "ui/qt/status_watcher.h"

#include "search/outcome_text.h"
#include "search/site_catalogue.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/status_window.h"
#include "ui/qt/window_thread.h"

#include <QCheckBox>
#include <QLabel>

namespace shareseek {

StatusWatcher::StatusWatcher(std::shared_ptr<SearchSession> session, MainWindow& window)
    : session_(std::move(session)), window_(window),
      statusWindow_(std::make_unique<StatusWindow>(&window)) {
    timer_.setInterval(refreshIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start();
}

StatusWatcher::~StatusWatcher() = default;

void StatusWatcher::openStatusWindow() {
    SHARESEEK_ON_WINDOW_THREAD();
    statusWindow_->showOutcomes(session_->outcomes()->snapshot());
    statusWindow_->show();
    statusWindow_->raise();
}

void StatusWatcher::showOnCheckBoxes(const std::vector<SiteOutcome>& outcomes) {
    for (const SiteOutcome& outcome : outcomes) {
        // siteIndex counts the built-in sites from 1; any other index has no check box and is
        // skipped. Index 3, for instance, reads siteCatalogue()[2].
        if (outcome.siteIndex < 1 || outcome.siteIndex > builtInSiteCount)
            continue;
        const Site& site = siteCatalogue()[static_cast<std::size_t>(outcome.siteIndex - 1)];
        if (QCheckBox* box = window_.checkBox(site.checkBox))
            box->setToolTip(plainToolTip(toQString(outcomeText(outcome))));
    }
}

void StatusWatcher::refresh() {
    SHARESEEK_ON_WINDOW_THREAD();
    const std::shared_ptr<OutcomeTable> table = session_->outcomes();
    auto* countLabel = qobject_cast<QLabel*>(window_.control(control::标签2));
    if (table->search() != seen_) { // a new search: the last one's explanation no longer holds
        seen_ = table->search();
        if (countLabel)
            countLabel->setToolTip(QString());
    }
    const std::vector<SiteOutcome> outcomes = table->snapshot();
    showOnCheckBoxes(outcomes);
    if (statusWindow_->isVisible())
        statusWindow_->showOutcomes(outcomes);
    const Text explanation = emptySearchExplanation(outcomes);
    // With nothing to explain, or with this search's number already told, the window is not opened
    // again, even if the user has closed it.
    if (explanation.empty() || told_ == table->search())
        return;
    told_ = table->search();
    if (countLabel)
        countLabel->setToolTip(plainToolTip(toQString(explanation)));
    openStatusWindow();
}

} // namespace shareseek
