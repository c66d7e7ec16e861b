#include "ui/qt/shell.h"

#include "files/run_directory.h"
#include "files/whole_file.h"
#include "search/verification_page.h"
#include "text/codepage.h"
#include "ui/channel_list.h"
#include "ui/engine_choice.h"
#include "ui/proxy_setting.h"
#include "ui/qt/alive_only.h"
#include "ui/qt/channels_dialog.h"
#include "ui/qt/extra_sites_dialog.h"
#include "ui/qt/main_window.h"
#include "ui/qt/network_settings_dialog.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_link_checking.h"
#include "ui/qt/qt_redirect_resolving.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/status_watcher.h"
#include "ui/row_checks.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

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
    commands_.resolveRedirectsWith(*resolving_);
    wire();
    settingsFile_ = QString::fromStdString(files.settingsFile.string());
    // The proxy first: the checks take it from the session.
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    applyNetwork(
        {.proxy = proxyOf(settings.value(QStringLiteral("network/proxy")).toString().toStdString()),
         .forEngines = settings.value(QStringLiteral("network/engines"), false).toBool()});
    QObject::connect(window_->networkSettingsAction(), &QAction::triggered, window_.get(),
                     [this] { askForProxy(); });
    setUpChecks(checks, files);
    setUpEngines();
    setUpChannels(files);
}

Shell::~Shell() {
    controls_->detach();
}

namespace {

// The engine settings of a settings file; the defaults where it is missing, broken or names
// an engine that is none.
EngineChoiceSettings readEngineSettings(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    EngineChoiceSettings read;
    if (settings.status() != QSettings::NoError) {
        std::fprintf(stderr, "shareseek: the settings file %s cannot be read; the defaults hold\n",
                     qPrintable(file));
        return read;
    }
    const std::string first =
        settings.value(QStringLiteral("engines/first"), QStringLiteral("baidu"))
            .toString()
            .toStdString();
    if (engineNamed(first))
        read.first = first;
    read.fallBack = settings.value(QStringLiteral("engines/fall_back"), false).toBool();
    return read;
}

} // namespace

void Shell::setUpEngines() {
    MainWindow* w = window_.get();
    const EngineChoiceSettings read = readEngineSettings(settingsFile_);
    w->engineAction(read.first)->setChecked(true);
    w->fallBackAction()->setChecked(read.fallBack);
    const auto apply = [this, w] {
        EngineChoiceSettings chosen;
        for (const EngineProfile& engine : engineProfiles())
            if (w->engineAction(engine.name)->isChecked())
                chosen.first = engine.name;
        chosen.fallBack = w->fallBackAction()->isChecked();
        session_->engineOrder.set(searchOrderOf(chosen, session_->environment.searchHost,
                                                session_->environment.engineHosts));
        return chosen;
    };
    apply();
    // Each choice is kept for the next run.
    const auto choose = [this, apply] {
        const EngineChoiceSettings chosen = apply();
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(QStringLiteral("engines/first"), QString::fromStdString(chosen.first));
        settings.setValue(QStringLiteral("engines/fall_back"), chosen.fallBack);
    };
    for (QAction* item : w->enginesMenu()->actions())
        QObject::connect(item, &QAction::triggered, w, choose);
}

void Shell::setUpChannels(const UserFiles& files) {
    MainWindow* w = window_.get();
    channelFile_ = files.channelList();
    channels_ = readChannelList(channelFile_);
    const QString key = QStringLiteral("channels/search");
    w->searchChannelsAction()->setChecked(
        QSettings(settingsFile_, QSettings::IniFormat).value(key, false).toBool());
    applyChannels();
    QObject::connect(w->searchChannelsAction(), &QAction::toggled, w, [this, key](bool on) {
        QSettings(settingsFile_, QSettings::IniFormat).setValue(key, on);
        applyChannels();
    });
    QObject::connect(w->editChannelsAction(), &QAction::triggered, w, [this] { editChannels(); });
}

void Shell::applyChannels() {
    session_->searchedChannels.set(
        window_->searchChannelsAction()->isChecked() ? channels_ : std::vector<std::string>());
}

bool Shell::setProxy(const std::string& text, bool forEngines) {
    const std::optional<std::string> proxy = proxyOf(text);
    if (!proxy && text.find_first_not_of(" \t") != std::string::npos)
        return false;
    applyNetwork({.proxy = proxy, .forEngines = forEngines});
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(QStringLiteral("network/proxy"), QString::fromStdString(proxy.value_or("")));
    settings.setValue(QStringLiteral("network/engines"), forEngines);
    return true;
}

void Shell::applyNetwork(const NetworkChoice& network) {
    session_->network.set(network);
    resolver_->setProxy(network.engineProxy());
    if (checker_)
        checker_->setProxy(network.proxy);
}

void Shell::askForProxy() {
    const NetworkChoice network = session_->network.get();
    NetworkSettingsDialog dialog(QString::fromStdString(network.proxy.value_or("")),
                                 network.forEngines, window_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string text = dialog.proxyBox()->text().toStdString();
    if (!setProxy(text, dialog.enginesBox()->isChecked()))
        desktop_.showMessage(literal(u8"代理地址无效：") + utf8ToText(text));
}

bool Shell::editChannels() {
    ChannelsDialog dialog(channels_, window_.get());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    channels_ = dialog.channels();
    std::error_code ignored;
    std::filesystem::create_directories(channelFile_.parent_path(), ignored);
    if (!writeWholeFile(channelFile_, channelListText(channels_)))
        desktop_.showMessage(literal(u8"保存失败！无法写入文件：") + pathForMessage(channelFile_));
    applyChannels();
    return true;
}

void Shell::setUpChecks(const CheckSetup& setup, const UserFiles& files) {
    MainWindow* w = window_.get();
    for (QAction* action : {w->checkLinkAction(), w->checkAllLinksAction(),
                            w->automaticChecksAction(), w->aliveOnlyAction()})
        action->setEnabled(setup.enabled);
    if (!setup.enabled)
        return;
    checker_ = makeLinkChecker(files.verdictFile(), setup.pace, session_->environment.limits,
                               setup.origins);
    checker_->setProxy(session_->network.get().proxy);
    checking_ = std::make_unique<QtLinkChecking>(checker_, setup.pace.inFlight);
    rowChecks_ = std::make_unique<RowChecks>(
        *controls_, *checking_, [session = session_] { return session->outcomes()->search(); },
        commands_);
    rowChecks_->resolveRedirectsWith(*resolving_);

    // Whether rows are checked by themselves is the user's choice, kept between runs.
    const QString automaticKey = QStringLiteral("checks/automatic");
    const bool automatic =
        QSettings(settingsFile_, QSettings::IniFormat).value(automaticKey, true).toBool();
    w->automaticChecksAction()->setChecked(automatic);
    rowChecks_->setAutomatic(automatic);
    QObject::connect(w->automaticChecksAction(), &QAction::toggled, w,
                     [this, automaticKey](bool on) {
                         rowChecks_->setAutomatic(on);
                         QSettings(settingsFile_, QSettings::IniFormat).setValue(automaticKey, on);
                     });
    QObject::connect(w->checkLinkAction(), &QAction::triggered, w,
                     [this] { rowChecks_->checkSelected(); });
    QObject::connect(w->checkAllLinksAction(), &QAction::triggered, w,
                     [this] { rowChecks_->checkAll(); });
    for (const ControlName list : {超级列表框1, 超级列表框2}) {
        auto* aliveOnly = new AliveOnly(*w->list(list), *w->model(list), w);
        QObject::connect(w->aliveOnlyAction(), &QAction::toggled, aliveOnly,
                         [aliveOnly](bool on) { aliveOnly->setOn(on); });
    }
    auto* look = new QTimer(w);
    QObject::connect(look, &QTimer::timeout, w, [this] { rowChecks_->lookAtNewRows(); });
    look->start(checkLookMs);
}

void Shell::wire() {
    MainWindow* w = window_.get();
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
    QObject::connect(w->openAddressAction(), &QAction::triggered, w,
                     [this] { commands_.openAddress(); });
    QObject::connect(w->copyAddressAction(), &QAction::triggered, w,
                     [this] { commands_.copyAddress(); });
    QObject::connect(w->copyTitleAction(), &QAction::triggered, w,
                     [this] { commands_.copyTitle(); });
    QObject::connect(w->exportAllAction(), &QAction::triggered, w,
                     [this] { commands_.exportAll(); });
    QObject::connect(w->copyLinkAndCodeAction(), &QAction::triggered, w,
                     [this] { commands_.copyLinkAndCode(); });
    QObject::connect(w->openSharePageAction(), &QAction::triggered, w,
                     [this] { commands_.openSharePage(); });
    QObject::connect(w->exportCsvAction(), &QAction::triggered, w,
                     [this] { commands_.exportTable(TableForm::csv); });
    QObject::connect(w->exportJsonAction(), &QAction::triggered, w,
                     [this] { commands_.exportTable(TableForm::json); });
    QObject::connect(w->checkUpdateAction(), &QAction::triggered, w,
                     [this] { commands_.openDownloadPage(); });
    QObject::connect(w->searchStatusAction(), &QAction::triggered, w,
                     [this] { status_->openStatusWindow(); });
    // No worker reaches the window once it is closing.
    QObject::connect(w, &MainWindow::closing, w, [this] { controls_->detach(); });
}

} // namespace shareseek
