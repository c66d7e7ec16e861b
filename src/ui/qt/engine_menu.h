#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;

namespace shareseek {

struct SearchSession;

// "搜索引擎": one checkable item an engine (only one checked), then 要求验证时改用其他引擎.
class EngineMenu {
public:
    // Adds the menu at the bar's end, 百度 chosen.
    explicit EngineMenu(QMenuBar& bar);

    QMenu* menu() const { return menu_; }
    QAction* engineAction(std::string_view name) const;
    QAction* fallBackAction() const { return fallBack_; }

    // Ticks what the settings file keeps, gives the session the engine order the ticks say,
    // and keeps each new choice in the file.
    void bind(std::shared_ptr<SearchSession> session, const QString& settingsFile);

private:
    QMenu* menu_ = nullptr;
    std::map<std::string, QAction*, std::less<>> engines_;
    QAction* fallBack_ = nullptr;
};

} // namespace shareseek
