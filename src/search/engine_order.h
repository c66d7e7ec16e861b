#pragma once

#include "sources/engine_profiles.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Which engines a site's search asks: the first always; each next one only when the one before
// asked for verification and falling back is on.
namespace shareseek {

struct EngineChoice {
    const EngineProfile* profile = nullptr; // none: the system's own engine, asked as it always was
    std::string host;                       // where it is asked
    // "baidu", "bing", ...
    std::string_view name() const { return profile ? profile->name : std::string_view("baidu"); }
};

struct EngineOrder {
    std::vector<EngineChoice> engines; // empty: the system's engine alone
    bool fallBack = false;
};

// The engines named (profile names, "baidu" the system's engine at `systemHost`), in that
// order, each at the host `hosts` names for it or its own; nothing when a name is none.
std::optional<EngineOrder> engineOrderOf(const std::vector<std::string>& names,
                                         const std::string& systemHost,
                                         const std::map<std::string, std::string>& hosts = {});

// The engine named first, then every other in the default order.
std::vector<std::string> engineNamesStartingWith(const std::string& first);

} // namespace shareseek
