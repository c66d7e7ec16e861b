#pragma once

#include "server/search_query.h"

#include <nlohmann/json.hpp>

namespace httplib {
struct Response;
}

// How every answer of the service is written: JSON in UTF-8, one form for a field at fault.
namespace shareseek::server {

void answerJson(httplib::Response& response, int status, const nlohmann::json& body);
// 400 {"code": 400, "message": "...", "field": "..."}.
void answerFieldError(httplib::Response& response, const FieldError& error);

} // namespace shareseek::server
