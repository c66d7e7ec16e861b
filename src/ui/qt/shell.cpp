/*
 * Builds the main window and wires it to the search session, the link checks, redirect resolving
 * and the menus. The constructor makes the shared pieces, connects user actions to dispatch_,
 * sites_ and commands_, then binds each menu to the settings file in a set order. The settings
 * restore the window place and columns. Closing writes them back and detaches the controls so no
 * worker reaches the window.
 */
#include "ui/qt/shell.h"

#include "checks/verdict_text.h"
#include "search/verification_page.h"
#include "text/codepage.h"
#include "ui/qt/channel_menu.h"
#include "ui/qt/check_menu.h"
#include "ui/qt/column_chooser.h"
#include "ui/qt/engine_menu.h"
#include "ui/qt/extra_sites_dialog.h"
#include "ui/qt/list_popup_menu.h"
#include "ui/qt/main_window.h"
#include "ui/qt/network_menu.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_link_checking.h"
#include "ui/qt/qt_redirect_resolving.h"
#include "ui/qt/service_menu.h"
#include "ui/qt/sort_menu.h"
#include "ui/qt/status_watcher.h"
#include "ui/qt/window_place.h"
#include "ui/row_checks.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

namespace shareseek {

using namespace control;

Shell::Shell(SearchEnvironment environment, DesktopServices& desktop, UserFiles files,
             std::string forumHost, CheckSetup checks)
    : desktop_(desktop), window_(std::make_unique<MainWindow>(mainWindowCaption(forumHost))),
      controls_(std::make_shared<QtControls>(window_.get())),
      session_(std::make_shared<SearchSession>(controls_, std::move(environment))),
      opener_(std::make_unique<QtExtraSitesOpener>(window_.get())), dispatch_(session_, desktop),
      commands_(*controls_, desktop, files, forumHost),
      resolver_(std::make_shared<RedirectResolver>(
          session_->environment.resolvePace, session_->environment.limits,
          std::vector<std::string>{std::string(verificationHost), std::string(captchaPath)})),
      resolving_(std::make_unique<QtRedirectResolving>(resolver_)),
      sites_(session_, desktop, *opener_, files),
      status_(std::make_unique<StatusWatcher>(session_, *window_)) {
    // The name channel pages last worked under is kept beside the verdicts.
    session_->channelHosts = std::make_shared<ChannelHosts>(
        channelHostNames, session_->environment.channelNames,
        files.cacheFolder.empty() ? FilePath() : channelHostFileIn(files.cacheFolder));
    // Channel health is kept only when there is a cache folder to hold its file; the channel hosts
    // above get an empty path instead.
    if (!files.cacheFolder.empty())
        session_->channelHealth =
            std::make_shared<ChannelHealthStore>(channelHealthFileIn(files.cacheFolder));
    commands_.resolveRedirectsWith(*resolving_);
    commands_.copyDetailsThrough(*controls_);
    wire();
    // settingsFile_ is set before the binds below, which all read or write it.
    settingsFile_ = QString::fromStdString(files.settingsFile.string());
    // The proxy first: the checks take it from the session.
    window_->networkMenu().bind(session_, settingsFile_, desktop, window_.get(),
                                [this](const NetworkChoice& network) { applyNetwork(network); });
    setUpChecks(checks, files);
    window_->engineMenu().bind(session_, settingsFile_);
    // The window as the user left it; kept again as it closes.
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    restoreWindowPlace(*window_, settings);
    window_->columnChooser().restore(settings);
    // Place and columns are written when closing is emitted, into the same file they were read
    // from.
    QObject::connect(window_.get(), &MainWindow::closing, window_.get(), [this] {
        QSettings kept(settingsFile_, QSettings::IniFormat);
        keepWindowPlace(*window_, kept);
        window_->columnChooser().keep(kept);
    });
    window_->channelMenu().bind(session_, files.channelList(), settingsFile_, desktop,
                                window_.get());
    window_->sortMenu().bind(*controls_, commands_, settingsFile_, *window_);
    // sources.json is read from the folder that holds the settings file.
    window_->serviceMenu().bind(session_, files.settingsFile.parent_path() / "sources.json",
                                settingsFile_, desktop, window_.get());
}

Shell::~Shell() {
    // Detaching here cuts workers off from the controls before the members, the window among them,
    // are destroyed.
    controls_->detach();
}

bool Shell::editChannels() {
    return window_->channelMenu().editChannels();
}

bool Shell::setProxy(const std::string& text, bool forEngines) {
    return window_->networkMenu().setProxy(text, forEngines);
}

void Shell::askForProxy() {
    window_->networkMenu().askForProxy();
}

void Shell::applyNetwork(const NetworkChoice& network) {
    // Searches take the choice from the session; the resolver takes the engine proxy and the
    // checker the plain one.
    session_->network.set(network);
    resolver_->setProxy(network.engineProxy());
    // checker_ exists only when checks are enabled and the setup supplied no checking, hence the
    // guard.
    if (checker_)
        checker_->setProxy(network.proxy);
}

void Shell::setUpChecks(const CheckSetup& setup, const UserFiles& files) {
    MainWindow* w = window_.get();
    w->checkMenu().enable(setup.enabled);
    // With checks off, the menu is disabled and neither row checks nor the polling timer are
    // created.
    if (!setup.enabled)
        return;
    // A supplied checking is used as given; only a checker built here receives proxy updates from
    // applyNetwork.
    if (setup.checking) {
        checking_ = setup.checking;
    } else {
        checker_ = makeLinkChecker(files.verdictFile(), setup.pace, session_->environment.limits,
                                   setup.origins);
        checker_->setProxy(session_->network.get().proxy);
        if (const auto aside = checker_->storeSetAside()) // said until the first search
            controls_->setText(标签_检查, utf8ToText(setAsideWords(aside->string())));
        checking_ = std::make_shared<QtLinkChecking>(checker_, setup.pace.inFlight);
    }
    // The lambda holds its own copy of the session pointer and asks for the current search's
    // outcomes each time it runs.
    rowChecks_ = std::make_unique<RowChecks>(
        *controls_, *checking_, [session = session_] { return session->outcomes()->search(); },
        commands_);
    // Row checks share the same redirect resolving and details display as the commands.
    rowChecks_->resolveRedirectsWith(*resolving_);
    rowChecks_->showDetailsThrough(*controls_);

    w->checkMenu().bind(*rowChecks_, settingsFile_, *w);
    // The timer is parented to the window; it polls for new rows every checkLookMs and stops with
    // the window.
    auto* look = new QTimer(w);
    QObject::connect(look, &QTimer::timeout, w, [this] { rowChecks_->lookAtNewRows(); });
    look->start(checkLookMs);
}

void Shell::wire() {
    MainWindow* w = window_.get();
    // Every handler uses the window as its context, so these connections end when the window is
    // destroyed.
    QObject::connect(w, &MainWindow::keywordKeyPressed, w,
                     [this](int key) { dispatch_.keywordKeyPressed(key); });
    QObject::connect(w->searchButton(), &QPushButton::clicked, w,
                     [this] { dispatch_.startSearch(); });
    QObject::connect(w->randomButton(), &QPushButton::clicked, w,
                     [this] { dispatch_.randomSearch(); });
    // clicked comes only from the user, after the box has changed its state.
    QObject::connect(w->checkBox(选择框1), &QCheckBox::clicked, w, [this] { sites_.otherSites(); });
    QObject::connect(w->checkBox(选择框_全部), &QCheckBox::clicked, w,
                     [this] { sites_.selectAll(); });
    QObject::connect(w->filterBox(), &QLineEdit::textChanged, w,
                     [this] { commands_.filterReset(); });
    QObject::connect(w->filterButton(), &QToolButton::clicked, w,
                     [this] { commands_.resultFilter(); });
    QObject::connect(w, &MainWindow::listRightClicked, w, [this] { commands_.showPopupMenu(); });
    QObject::connect(w, &MainWindow::fullListDoubleClicked, w, [this] { commands_.openAddress(); });
    w->listPopupMenu().bind(commands_);
    QObject::connect(w->checkUpdateAction(), &QAction::triggered, w,
                     [this] { commands_.openDownloadPage(); });
    QObject::connect(w->searchStatusAction(), &QAction::triggered, w,
                     [this] { status_->openStatusWindow(); });
    // No worker reaches the window once it is closing.
    QObject::connect(w, &MainWindow::closing, w, [this] { controls_->detach(); });
}

} // namespace shareseek
