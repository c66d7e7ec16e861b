#include "server/http_answers.h"

#include <httplib.h>

namespace shareseek::server {

void answerJson(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    // Titles come from pages nobody here controls: bytes that are not UTF-8 are replaced.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

void answerFieldError(httplib::Response& response, const FieldError& error) {
    answerJson(response, 400, {{"code", 400}, {"message", error.message}, {"field", error.field}});
}

} // namespace shareseek::server
