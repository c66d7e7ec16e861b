/*
 * Serves JSON search answers on loopback in two forms: a GET to /api/search with kw, answered with
 * one page grouped by share kind, and a POST to either disk path with a JSON body naming q and
 * page, answered with a flat list. Both forms build their items from item numbers through itemsOf
 * and the fakeService helpers, so a test can predict each link, code and time. A few keywords
 * choose a refusal, a truncated body, an oversized body or no items.
 */
#include "fake_engine/fake_json_services.h"

#include <nlohmann/json.hpp>

namespace shareseek::fake {
namespace {

using json = nlohmann::json;

// Pads to six digits, 42 → "000042"; longer numbers are left as they are.
std::string paddedNumber(int number) {
    std::string text = std::to_string(number);
    return std::string(text.size() < 6 ? 6 - text.size() : 0, '0') + text;
}

// The items of page `page` (from 1) for `shape`: their numbers.
std::pair<int, int> itemsOf(const JsonServiceShape& shape, int page) {
    // The range is half-open [first, end); pages 1..pages hold perPage items, page pages+1 holds
    // lastPage. With perPage 10, pages 2 and lastPage 4, page 3 gives 21..24, and page 0 or 4
    // gives none.
    if (page < 1 || page > shape.pages + 1)
        return {0, 0};
    const int first = (page - 1) * shape.perPage + 1;
    return {first, first + (page <= shape.pages ? shape.perPage : shape.lastPage)};
}

json diskItem(const std::string& keyword, int n) {
    return {{"disk_id", std::string("d").append(paddedNumber(n))},
            {"disk_name",
             std::string("<em>").append(keyword).append("</em> 合集 ").append(std::to_string(n))},
            {"disk_pass", fakeServiceCode(n)},
            {"disk_type", "QUARK"},
            {"link", fakeServiceLink(n)},
            {"files", "第一集.mkv\n第二集.mkv\n字幕.srt"},
            {"share_user", "someone"},
            {"shared_time", fakeServiceTime(n)}};
}

// Returns the text up to the next '&' or the end, or empty when the name is absent.
std::string valueAfter(const std::string& target, const std::string& name) {
    const std::size_t at = target.find(name + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + name.size() + 1;
    return target.substr(start, target.find('&', start) - start);
}

std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    return out;
}

// The answer to `keyword`'s page `page`, in the disk form or the merged one.
std::string answerFor(const JsonServiceShape& shape, const std::string& keyword, int page,
                      bool merged) {
    if (keyword == "refuse")
        return R"({"code": 429, "msg": "请求过于频繁，请稍后再试"})";
    if (keyword == "malformed")
        return R"({"code": 200, "data": {"list": [{"disk_name": "cut)";
    if (keyword == "huge")
        return std::string(R"({"code": 200, "data": {"list": [)") +
               std::string(80 * 1024 * 1024, ' ') + "]}}";
    // total is end - first, the count on this page only, not across pages.
    const auto [first, end] = keyword == "nothing" ? std::pair{0, 0} : itemsOf(shape, page);
    if (!merged) {
        json list = json::array();
        for (int n = first; n < end; ++n)
            list.push_back(diskItem(keyword, n));
        return json{{"code", 200}, {"data", {{"list", list}, {"total", end - first}}}}.dump();
    }
    // Odd numbers go under "quark" and even ones under "baidu", the same split fakeServiceLink
    // makes, so each group's links match its kind.
    json byKind = {{"quark", json::array()}, {"baidu", json::array()}};
    for (int n = first; n < end; ++n)
        byKind[n % 2 ? "quark" : "baidu"].push_back(
            {{"url", fakeServiceLink(n)},
             {"password", fakeServiceCode(n)},
             {"note", keyword + " 合集 " + std::to_string(n)},
             {"datetime", fakeServiceTime(n)},
             {"source", "tg:someone"}});
    return json{{"code", 0}, {"data", {{"total", end - first}, {"merged_by_type", byKind}}}}.dump();
}

} // namespace

std::string fakeServiceLink(int number) {
    return (number % 2 ? "https://pan.quark.cn/s/q" : "https://pan.baidu.com/s/1b") +
           paddedNumber(number);
}

// Multiples of 3 have no code; other numbers give "c" plus their last three digits, e.g. 1001 →
// "c1".
std::string fakeServiceCode(int number) {
    // Appended in two steps: g++ 12 at -O3 warns wrongly about a literal joined to a temporary.
    return number % 3 == 0 ? "" : std::string("c").append(std::to_string(number % 1000));
}

// Days run from 10 to 27, so every date is valid.
std::string fakeServiceTime(int number) {
    return "2025-01-" + std::to_string(10 + number % 18) + " 03:04:05";
}

FakeJsonServices::FakeJsonServices(JsonServiceShape shape)
    : shape_(shape), server_([this](Connection& c) {
          while (const auto request = c.readRequest()) {
              ++requests_;
              const std::size_t space = request->find(' ');
              const std::string target =
                  request->substr(space + 1, request->find(' ', space + 1) - space - 1);
              std::string answer;
              if (target.starts_with("/api/search?")) {
                  // The merged form is always page 1; kw is percent-decoded with '+' as a space.
                  answer = answerFor(shape_, decoded(valueAfter(target, "kw")), 1, true);
              } else if (target == "/v1/search/disk" || target == "/open/search/disk") {
                  const std::size_t bodyAt = request->find("\r\n\r\n");
                  // The body is whatever readRequest returned after the blank line; with
                  // exceptions off, bad JSON parses to a discarded value that fails is_object and
                  // gets the code 400 answer.
                  const json asked = json::parse(
                      bodyAt == std::string::npos ? std::string() : request->substr(bodyAt + 4),
                      nullptr, false);
                  if (!asked.is_object() || !asked.contains("q") || !asked["q"].is_string() ||
                      !asked.contains("page") || !asked["page"].is_number_integer()) {
                      c.send(httpResponse(R"({"code": 400, "data": {"list": null}})",
                                          "Content-Type: application/json\r\n"));
                      continue;
                  }
                  answer = answerFor(shape_, asked["q"].get<std::string>(),
                                     asked["page"].get<int>(), false);
              } else {
                  c.send(httpResponse("not here", "", "404 Not Found"));
                  continue;
              }
              c.send(httpResponse(answer, "Content-Type: application/json; charset=utf-8\r\n"));
          }
      }) {}

} // namespace shareseek::fake
