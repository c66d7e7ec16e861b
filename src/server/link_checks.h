#pragma once

#include "checks/link_checker.h"
#include "server/search_query.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <variant>

// POST /api/check/links: each item's share asked of its service, at the services' pace, the
// answers in the items' order.
namespace shareseek::server {

inline constexpr std::size_t maxCheckItems = 200;

class LinkChecks {
public:
    explicit LinkChecks(std::shared_ptr<LinkChecker> checker) : checker_(std::move(checker)) {}

    // The answer's body, or the field at fault.
    std::variant<nlohmann::json, FieldError> check(const std::string& body);

private:
    std::shared_ptr<LinkChecker> checker_;
};

} // namespace shareseek::server
