#pragma once

#include "search/engine_order.h"

#include <map>
#include <string>

// The engine the user chose in the window's "搜索引擎" menu, and whether a site whose engine asks
// for verification goes on with the others.
namespace shareseek {

struct EngineChoiceSettings {
    std::string first = "baidu";
    bool fallBack = false;
};

// What a search asks: the chosen engine, then, when falling back, every other in the default
// order. The defaults ask the system's engine alone, exactly as it always was. An unknown
// engine name means the default.
EngineOrder searchOrderOf(const EngineChoiceSettings& settings, const std::string& systemHost,
                          const std::map<std::string, std::string>& hosts = {});

} // namespace shareseek
