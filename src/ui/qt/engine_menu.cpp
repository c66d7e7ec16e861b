/*
 * Builds the search-engine menu and ties it to a search session and an INI settings file. The
 * constructor adds one mutually exclusive checkable item for each engine profile, then a fall-back
 * toggle. bind reads the stored choice and ticks it, then gives the session the engine order
 * derived from the ticks. After that, every trigger recomputes that order and writes the choice
 * back to the file.
 */
#include "ui/qt/engine_menu.h"

#include "search/search_session.h"
#include "sources/engine_profiles.h"
#include "ui/engine_choice.h"
#include "ui/qt/qt_text.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <cstdio>

namespace shareseek {

namespace {

// The engine settings of a settings file; the defaults where it is missing, broken or names
// an engine that is none.
EngineChoiceSettings readEngineSettings(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    EngineChoiceSettings read;
    // An unreadable file leaves every field at the struct's default.
    if (settings.status() != QSettings::NoError) {
        std::fprintf(stderr, "shareseek: the settings file %s cannot be read; the defaults hold\n",
                     qPrintable(file));
        return read;
    }
    const std::string first =
        settings.value(QStringLiteral("engines/first"), QStringLiteral("baidu"))
            .toString()
            .toStdString();
    // A name that no engine has leaves read.first at the struct's default.
    if (engineNamed(first))
        read.first = first;
    read.fallBack = settings.value(QStringLiteral("engines/fall_back"), false).toBool();
    return read;
}

} // namespace

EngineMenu::EngineMenu(QMenuBar& bar) : menu_(bar.addMenu(qs(u8"搜索引擎"))) {
    // The group keeps only one engine checked at a time. It is a child of the menu.
    auto* oneEngine = new QActionGroup(menu_);
    for (const EngineProfile& engine : engineProfiles()) {
        QAction* item = menu_->addAction(qs(engine.caption));
        item->setCheckable(true);
        item->setChecked(engine.name == "baidu");
        oneEngine->addAction(item);
        // The map's transparent comparator lets engineAction look names up by string_view without
        // building a string.
        engines_[std::string(engine.name)] = item;
    }
    menu_->addSeparator();
    fallBack_ = menu_->addAction(qs(u8"要求验证时改用其他引擎"));
    fallBack_->setCheckable(true);
}

QAction* EngineMenu::engineAction(std::string_view name) const {
    const auto found = engines_.find(name);
    return found == engines_.end() ? nullptr : found->second;
}

void EngineMenu::bind(std::shared_ptr<SearchSession> session, const QString& settingsFile) {
    const EngineChoiceSettings read = readEngineSettings(settingsFile);
    engineAction(read.first)->setChecked(true);
    fallBack_->setChecked(read.fallBack);
    // The first engine is the last checked item in profile order; the exclusive group leaves just
    // one checked. The order is then built from that choice and the session environment's hosts.
    const auto apply = [this, session] {
        EngineChoiceSettings chosen;
        for (const EngineProfile& engine : engineProfiles())
            if (engineAction(engine.name)->isChecked())
                chosen.first = engine.name;
        chosen.fallBack = fallBack_->isChecked();
        session->engineOrder.set(searchOrderOf(chosen, session->environment.searchHost,
                                               session->environment.engineHosts));
        return chosen;
    };
    // Run once now, so the session has an order before any menu trigger.
    apply();
    // Each choice is kept for the next run.
    const auto choose = [apply, settingsFile] {
        const EngineChoiceSettings chosen = apply();
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("engines/first"), QString::fromStdString(chosen.first));
        settings.setValue(QStringLiteral("engines/fall_back"), chosen.fallBack);
    };
    // Every item, the fall-back toggle included, saves and re-applies on trigger. menu_ as the
    // context object ends these connections along with the menu.
    for (QAction* item : menu_->actions())
        QObject::connect(item, &QAction::triggered, menu_, choose);
}

} // namespace shareseek
