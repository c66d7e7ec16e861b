#pragma once

#include "files/file_path.h"
#include "sources/json_service.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace shareseek {

class DesktopServices;
struct SearchSession;

// "搜索站": one checkable entry a search service that answers in JSON, the built-in ones and
// those the user added in sources.json beside the settings; all off until ticked, so that a
// default search stays the system's own, and each choice kept in the settings file.
class ServiceMenu {
public:
    // Adds the menu at the bar's end.
    explicit ServiceMenu(QMenuBar& bar);

    // Reads the user's services from `sourcesFile` (a bad file is said through `desktop` and
    // left aside) and the choices from the settings file; from then on the session asks the
    // ticked services.
    void bind(std::shared_ptr<SearchSession> session, const FilePath& sourcesFile,
              const QString& settingsFile, DesktopServices& desktop, QWidget* parent);
    const std::vector<QAction*>& serviceActions() const { return actions_; }

private:
    void apply();

    QMenu* menu_ = nullptr;
    std::shared_ptr<SearchSession> session_;
    std::vector<std::shared_ptr<const JsonServiceProfile>> services_;
    std::vector<QAction*> actions_;
};

} // namespace shareseek
