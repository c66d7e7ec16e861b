/*
 * Builds the HTTP service around one httplib server. The constructor makes the search service and
 * link checker from the configuration, then route sets limits, threads, CORS and the token check
 * before registering the health, link-check, search, auth and page routes. bind must succeed
 * before run listens, since run does nothing without a bound port; stop ends listening and also
 * runs on destruction. Answers the routes left empty get a JSON body by status, and an exception
 * in a handler becomes a 500.
 */
#include "server/service.h"

#include "files/user_files.h"
#include "server/auth.h"
#include "server/http_answers.h"

#include <httplib.h>

namespace shareseek::server {
namespace {

constexpr std::size_t connectionThreads = 96;

// What an answer the routes did not write says.
std::string errorText(int status) {
    // Any status without its own text, such as 400, gets the generic invalid-request text.
    switch (status) {
    case 404:
        return "没有这个接口";
    case 405:
        return "不支持此方法";
    case 413:
        return "请求体太大";
    case 414:
        return "地址太长";
    default:
        return "请求无效";
    }
}

} // namespace

// SearchService keeps a reference to the config, so it is given config_, the moved-in member,
// never the parameter.
Service::Service(ServerConfig config)
    : config_(std::move(config)), searches_(std::make_unique<SearchService>(config_)),
      http_(std::make_unique<httplib::Server>()) {
    const cli::CheckPlan& plan = config_.base.checks;
    // An empty cache folder gives an empty store path, as the search cache does.
    const FilePath store = plan.cacheFolder.empty() ? FilePath() : verdictFileIn(plan.cacheFolder);
    checks_ = std::make_unique<LinkChecks>(
        makeLinkChecker(store, plan.pace, config_.base.plan.limits, plan.origins));
    route();
}

Service::~Service() {
    stop();
}

bool Service::bind() {
    // Port 0 binds any free port and records it; a failed fixed bind records -1, so bind returns
    // false on any failed bind.
    if (config_.port == 0)
        port_ = http_->bind_to_any_port(config_.address);
    else
        port_ = http_->bind_to_port(config_.address, config_.port) ? config_.port : -1;
    return port_ > 0;
}

void Service::run() {
    // Blocks listening until stop; without a bound port it returns at once.
    if (port_ > 0)
        http_->listen_after_bind();
}

void Service::stop() {
    http_->stop();
}

void Service::route() {
    httplib::Server& http = *http_;
    // Bodies over maxBody, 64 KiB by default, get 413.
    http.set_payload_max_length(config_.maxBody);
    // One timeout serves reading, writing and keep-alive; with the default 10 s, a client slow or
    // idle that long is dropped.
    const auto timeout = static_cast<time_t>(config_.clientTimeout.count());
    http.set_read_timeout(timeout, 0);
    http.set_write_timeout(timeout, 0);
    http.set_keep_alive_timeout(timeout);
    // A connection holds its thread while it lives, and a search waiting its turn holds one
    // too: enough threads that waiting searches never starve the cached answers and health.
    http.new_task_queue = [] { return new httplib::ThreadPool(connectionThreads); };
    http.set_keep_alive_max_count(1000);
    // Headers and body go out as two writes: without this the second waits for the client's
    // delayed acknowledgement, some 40 ms an answer.
    http.set_tcp_nodelay(true);
    // Any origin may call; who may is the token's business.
    http.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // Runs before any route: preflight OPTIONS is answered here without a token, and every other
    // request passes through refusal with its path, so the token rule for all routes lives in one
    // place.
    http.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.method == "OPTIONS") {
                response.status = 204;
                response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                response.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
                response.set_header("Access-Control-Max-Age", "86400");
                return httplib::Server::HandlerResponse::Handled;
            }
            // An absent header goes to refusal as none rather than as an empty string, keeping
            // missing and empty apart.
            const std::optional<std::string> authorization =
                request.has_header("Authorization")
                    ? std::optional(request.get_header_value("Authorization"))
                    : std::nullopt;
            if (const std::optional<AuthRefusal> refused =
                    refusal(config_.token, request.path, authorization)) {
                answerJson(response, 401, {{"error", refused->message}, {"code", refused->code}});
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // Only empty bodies are filled, so an error answer a route wrote keeps its own JSON.
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            answerJson(response, response.status,
                       {{"code", response.status}, {"message", errorText(response.status)}});
    });
    // The exception itself never reaches the client; every handler failure gets the same 500 text.
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            answerJson(response, 500, {{"code", 500}, {"message", "搜索失败: 内部错误"}});
        });
    // Lists the same channels and plugins a search request may name.
    http.Get("/api/health", [this](const httplib::Request&, httplib::Response& response) {
        const std::vector<std::string> channels = searches_->channels();
        const std::vector<std::string> plugins = searches_->plugins();
        answerJson(response, 200,
                   {{"status", "ok"},
                    {"auth_enabled", !config_.token.empty()},
                    {"plugins_enabled", !plugins.empty()},
                    {"channels", channels},
                    {"channels_count", channels.size()},
                    {"plugin_count", plugins.size()},
                    {"plugins", plugins},
                    {"version", SHARESEEK_VERSION}});
    });
    http.Post("/api/check/links",
              [this](const httplib::Request& request, httplib::Response& response) {
                  auto answer = checks_->check(request.body);
                  if (const FieldError* wrong = std::get_if<FieldError>(&answer))
                      return answerFieldError(response, *wrong);
                  answerJson(response, 200, std::get<nlohmann::json>(answer));
              });
    routeSearch();
    routeAuth();
    routePage();
}

} // namespace shareseek::server
