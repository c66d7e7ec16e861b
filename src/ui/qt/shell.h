#pragma once

#include "checks/link_checker.h"
#include "files/user_files.h"
#include "search/dispatch.h"
#include "search/search_session.h"
#include "ui/link_checking.h"
#include "ui/result_list_commands.h"
#include "ui/site_selection.h"

#include <memory>
#include <string>
#include <vector>

#include <QString>

namespace shareseek {

class AliveOnly;
class MainWindow;
class QtControls;
class RowChecks;
class QtExtraSitesOpener;
class QtRedirectResolving;
class StatusWatcher;

// Whether and how the window checks its rows' shares.
struct CheckSetup {
    bool enabled = false; // off, no share service is ever asked
    CheckPace pace;
    CheckOrigins origins; // where each service is asked, when not at its own host
    // Checks through this rather than the services themselves (tests and benchmarks).
    std::shared_ptr<LinkChecking> checking;
};

// The main window with its handlers: builds the window, makes it the session's controls and
// binds each event the program handles to its handler.
class Shell {
public:
    Shell(SearchEnvironment environment, DesktopServices& desktop, UserFiles files,
          std::string forumHost, CheckSetup checks = {});
    ~Shell();

    MainWindow& window() { return *window_; }
    const std::shared_ptr<SearchSession>& session() { return session_; }
    SearchDispatch& dispatch() { return dispatch_; }
    ResultListCommands& commands() { return commands_; }
    SiteSelection& sites() { return sites_; }
    StatusWatcher& status() { return *status_; }
    // Nothing while checks are off.
    RowChecks* rowChecks() { return rowChecks_.get(); }

    // Opens the channels window; true when the user confirmed a list.
    bool editChannels();
    // Sets the proxy for channel pages and link checks (empty: none), and for the engines and
    // their redirect addresses when `forEngines`; keeps both for the next run. False, changing
    // nothing, for a text that names no proxy.
    bool setProxy(const std::string& text, bool forEngines);
    // The "网络设置" window: asks for the proxy and whether engines use it.
    void askForProxy();

    // How often the window looks for new rows to check.
    static constexpr int checkLookMs = 250;

private:
    void wire();
    void setUpChecks(const CheckSetup& setup, const UserFiles& files);
    // The proxy for the channels and checks, and for the engines where so chosen.
    void applyNetwork(const NetworkChoice& network);

    QString settingsFile_;
    std::shared_ptr<LinkChecker> checker_;

    DesktopServices& desktop_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<QtControls> controls_;
    std::shared_ptr<SearchSession> session_;
    std::unique_ptr<QtExtraSitesOpener> opener_;
    SearchDispatch dispatch_;
    ResultListCommands commands_;
    // Gone after what answers it.
    std::unique_ptr<RowChecks> rowChecks_;
    std::shared_ptr<RedirectResolver> resolver_;
    // Gone before the commands and checks it answers to.
    std::unique_ptr<QtRedirectResolving> resolving_;
    std::shared_ptr<LinkChecking> checking_;
    SiteSelection sites_;
    std::unique_ptr<StatusWatcher> status_;
};

} // namespace shareseek
