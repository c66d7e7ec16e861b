/*
 * Builds one checkable action per JSON search service, built-ins first and then those read from
 * the sources file. It restores each tick from the settings file and hands the session the ticked
 * profiles. Actions and profiles are appended in the same order, so position i in one matches
 * position i in the other.
 */
#include "ui/qt/service_menu.h"

#include "files/whole_file.h"
#include "seams/desktop_services.h"
#include "search/search_session.h"
#include "text/codepage.h"
#include "ui/qt/qt_text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace shareseek {

ServiceMenu::ServiceMenu(QMenuBar& bar) : menu_(bar.addMenu(qs(u8"搜索站"))) {}

void ServiceMenu::bind(std::shared_ptr<SearchSession> session, const FilePath& sourcesFile,
                       const QString& settingsFile, DesktopServices& desktop, QWidget* parent) {
    session_ = std::move(session);
    for (const JsonServiceProfile& service : builtInServices())
        services_.push_back(std::make_shared<const JsonServiceProfile>(service));
    if (const std::optional<Bytes> text = readWholeFile(sourcesFile)) {
        ServiceFile read = readServiceFile(*text);
        // A reported error is shown, yet whatever services the reader returned are still added.
        if (!read.error.empty())
            desktop.showMessage(literal(u8"sources.json 有误，已忽略：") + utf8ToText(read.error));
        for (JsonServiceProfile& service : read.services)
            services_.push_back(std::make_shared<const JsonServiceProfile>(std::move(service)));
    }
    const QSettings settings(settingsFile, QSettings::IniFormat);
    for (const auto& service : services_) {
        QAction* action = menu_->addAction(QString::fromStdString(service->name));
        action->setCheckable(true);
        // The key is built from the service name, so two services with the same name share one
        // stored choice.
        const QString key = QStringLiteral("services/") + QString::fromStdString(service->name);
        action->setChecked(settings.value(key, false).toBool());
        QObject::connect(action, &QAction::toggled, parent, [this, key, settingsFile](bool on) {
            QSettings(settingsFile, QSettings::IniFormat).setValue(key, on);
            // Each toggle writes its own setting at once and then rebuilds the whole chosen list.
            apply();
        });
        actions_.push_back(action);
    }
    apply();
}

void ServiceMenu::apply() {
    std::vector<std::shared_ptr<const JsonServiceProfile>> chosen;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->isChecked())
            chosen.push_back(services_[i]);
    session_->searchedServices.set(std::move(chosen));
}

} // namespace shareseek
