/*
 * Turns the menu's engine choice into the order a search asks engines in, an empty order standing
 * for the system's engine alone.
 */
#include "ui/engine_choice.h"

namespace shareseek {

EngineOrder searchOrderOf(const EngineChoiceSettings& settings, const std::string& systemHost,
                          const std::map<std::string, std::string>& hosts) {
    const std::string first = engineNamed(settings.first) ? settings.first : "baidu";
    if (first == "baidu" && !settings.fallBack)
        return {};
    std::vector<std::string> names = engineNamesStartingWith(first);
    if (!settings.fallBack)
        names.resize(1);
    EngineOrder order = engineOrderOf(names, systemHost, hosts).value_or(EngineOrder{});
    order.fallBack = settings.fallBack;
    return order;
}

} // namespace shareseek
