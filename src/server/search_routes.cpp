/*
 * Wires the search, sign-in and page routes onto the service's HTTP server. GET and POST
 * /api/search turn query-string parameters or a JSON body into a QueryRead and hand it to one
 * shared handler. That handler rejects field errors, asks the search service for rows and writes
 * the JSON envelope. The auth routes answer the login, verify and logout calls, built around the
 * one configured token, and / serves the built-in search page.
 */
#include "server/auth.h"
#include "server/http_answers.h"
#include "server/page.h"
#include "server/search_answer.h"
#include "server/service.h"

#include <httplib.h>

namespace shareseek::server {

void Service::routeSearch() {
    // Shared by GET and POST so both answer alike: a parse error, then a source error, then a
    // non-200 search outcome each end the request before any rows are shaped; only a 200 reaches
    // searchData.
    const auto answer = [this](const QueryRead& read, const httplib::Request& request,
                               httplib::Response& response) {
        if (const FieldError* wrong = std::get_if<FieldError>(&read))
            return answerFieldError(response, *wrong);
        const SearchQuery& query = std::get<SearchQuery>(read);
        // Checked after parsing because it needs the search service: a query may be well formed
        // yet name a channel that is not a channel name.
        if (const std::optional<FieldError> wrong = searches_->sourcesError(query))
            return answerFieldError(response, *wrong);
        // The remote address is the client key for the per-client rate, so requests from one
        // address share one budget.
        const SearchAnswer found = searches_->search(query, request.remote_addr);
        if (found.status != 200) {
            // Retry-After is sent only for a positive wait, as the 429 and 503 answers carry; a
            // 500 has none.
            if (found.retryAfter.count() > 0)
                response.set_header("Retry-After", std::to_string(found.retryAfter.count()));
            // Errors repeat the HTTP status as "code", unlike success, whose code is 0.
            return answerJson(response, found.status,
                              {{"code", found.status}, {"message", found.message}});
        }
        nlohmann::json data = searchData(*found.rows, query);
        data["cached"] = found.cached; // ours: whether the answer came from the search cache
        answerJson(response, 200, {{"code", 0}, {"message", "success"}, {"data", std::move(data)}});
    };
    http_->Get("/api/search",
               [answer](const httplib::Request& request, httplib::Response& response) {
                   // Copied into the std::multimap that searchQueryFromParameters takes; a
                   // parameter given more than once keeps all its values.
                   std::multimap<std::string, std::string> parameters(request.params.begin(),
                                                                      request.params.end());
                   answer(searchQueryFromParameters(parameters), request, response);
               });
    http_->Post("/api/search",
                [answer](const httplib::Request& request, httplib::Response& response) {
                    answer(searchQueryFromJson(request.body), request, response);
                });
}

void Service::routeAuth() {
    http_->Post("/api/auth/login", [this](const httplib::Request& request,
                                          httplib::Response& response) {
        // Parsing without exceptions turns a bad body into a discarded value, which is not an
        // object, so both fields read as null and the answer is 400 rather than a thrown error.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        const nlohmann::json name =
            body.is_object() ? body.value("username", nlohmann::json()) : nlohmann::json();
        const nlohmann::json password =
            body.is_object() ? body.value("password", nlohmann::json()) : nlohmann::json();
        if (!name.is_string() || !password.is_string())
            return answerJson(response, 400,
                              {{"code", 400}, {"message", "需要username和password"}});
        // With a token configured the password must equal it; the username is never checked and is
        // echoed back as given.
        if (!config_.token.empty() && !sameSecret(password.get<std::string>(), config_.token))
            return answerJson(response, 401, {{"error", "用户名或密码错误"}});
        // The one token there is; it holds as long as the server runs with it.
        const auto year = std::chrono::system_clock::now() + std::chrono::hours(24 * 365);
        // expires_at is in seconds since the epoch, now plus 365 days: a login at second 1,000,000
        // gives 32,536,000.
        answerJson(
            response, 200,
            {{"token", config_.token},
             {"expires_at",
              std::chrono::duration_cast<std::chrono::seconds>(year.time_since_epoch()).count()},
             {"username", name}});
    });
    http_->Post("/api/auth/verify",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const std::string header = request.get_header_value("Authorization");
                    // Answers only valid or not; the username is fixed rather than the one given
                    // at login.
                    if (refusal(config_.token, "/api/verify", header))
                        return answerJson(response, 401, {{"valid", false}});
                    answerJson(response, 200, {{"valid", true}, {"username", "shareseek"}});
                });
    // No state is kept per login, so logout only acknowledges and the token stays as it was.
    http_->Post("/api/auth/logout", [](const httplib::Request&, httplib::Response& response) {
        answerJson(response, 200, {{"message", "已退出"}});
    });
}

void Service::routePage() {
    http_->Get("/", [](const httplib::Request&, httplib::Response& response) {
        const std::string_view page = searchPage();
        response.set_content(page.data(), page.size(), "text/html; charset=utf-8");
        // Lets the page run its inline script and style while other resources load only from this
        // server.
        response.set_header("Content-Security-Policy",
                            "default-src 'self'; script-src 'unsafe-inline'; "
                            "style-src 'unsafe-inline'");
    });
}

} // namespace shareseek::server
