/*
 * Checks a batch of share links sent as JSON. The batch is read and validated first. Each
 * recognised link then goes to a check queue, and the calling thread waits until every verdict has
 * come back. Each item is then written out as a result, with its state and how long that state
 * holds. Items whose links are not recognised are answered as unsupported without any check.
 */
#include "server/link_checks.h"

#include "checks/check_queue.h"
#include "checks/verdict_store.h"
#include "server/served_row.h"
#include "shares/share_link.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace shareseek::server {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// One entry of the request; share is empty when the url is no recognised share link, and verdict
// is filled by the queue's callback.
struct Item {
    std::string diskType, url;
    std::optional<ShareLink> share;
    std::optional<CheckVerdict> verdict;
};

const char* stateOf(const CheckVerdict& verdict) {
    switch (verdict.verdict) {
    case Verdict::alive:
        return "ok";
    case Verdict::dead:
        return "bad";
    case Verdict::needsCode:
        return "locked";
    case Verdict::unknown:
        return "uncertain";
    }
    // Reached only for a value outside the listed ones.
    return "uncertain";
}

// How long clients may take a state as it is: as long as a verdict is remembered; a failure
// on the way not at all.
std::chrono::milliseconds holds(const CheckVerdict& verdict) {
    // A verdict the service did not give itself, such as a failure along the way, expires at once.
    if (!saidByTheService(verdict))
        return 0ms;
    return verdictHolds(verdict);
}

std::variant<std::vector<Item>, FieldError> readItems(const std::string& body) {
    // Parsing without exceptions turns malformed JSON into a discarded value, which is answered as
    // a body error.
    const json request = json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return FieldError{"body", "请求体不是有效的JSON对象"};
    const json items = request.value("items", json());
    // A missing or null items field and an empty array both get the "cannot be empty" error.
    if (items.is_null() || (items.is_array() && items.empty()))
        return FieldError{"items", "items不能为空"};
    if (!items.is_array())
        return FieldError{"items", "items必须是数组"};
    if (items.size() > maxCheckItems)
        return FieldError{"items", "items太多（最多" + std::to_string(maxCheckItems) + "个）"};
    std::vector<Item> read;
    for (const json& item : items) {
        const json url = item.is_object() ? item.value("url", json()) : json();
        // A missing disk_type or password defaults to an empty string, while an explicit null
        // password is also accepted.
        const json type = item.is_object() ? item.value("disk_type", json("")) : json();
        const json password = item.is_object() ? item.value("password", json("")) : json();
        if (!url.is_string() || !type.is_string() || !(password.is_string() || password.is_null()))
            return FieldError{"items", "items的每一项须有字符串url、disk_type和password"};
        Item next{type.get<std::string>(), url.get<std::string>(),
                  recogniseShareLink(url.get<std::string>()), std::nullopt};
        // A password fills in the code only when the link carries none of its own, so a code
        // already in the url wins.
        if (next.share && next.share->code.empty() && password.is_string())
            next.share->code = password.get<std::string>();
        read.push_back(std::move(next));
    }
    return read;
}

json resultOf(const Item& item, long long now) {
    json result = {
        {"disk_type", item.diskType}, {"url", item.url}, {"cache_hit", false}, {"checked_at", now}};
    // Without a verdict nothing was checked, so expires_at equals checked_at.
    if (!item.share || !item.verdict) {
        result["state"] = "unsupported";
        result["expires_at"] = now;
        return result;
    }
    result["normalized_url"] = item.share->canonical;
    result["state"] = stateOf(*item.verdict);
    // If a verdict holds for 600000 ms, expires_at lands ten minutes after checked_at; both are
    // milliseconds since the epoch.
    result["expires_at"] = now + holds(*item.verdict).count();
    if (!item.verdict->reason.empty())
        result["summary"] = item.verdict->reason;
    // Ours beside the clients' fields: what the share holds, where its service said.
    const ShareDetails& details = item.verdict->details;
    putShareHolding(result, details.name, details.size, details.fileCount);
    return result;
}

} // namespace

std::variant<json, FieldError> LinkChecks::check(const std::string& body) {
    auto read = readItems(body);
    if (FieldError* wrong = std::get_if<FieldError>(&read))
        return *wrong;
    std::vector<Item>& items = std::get<std::vector<Item>>(read);
    std::mutex mutex;
    std::condition_variable done;
    // Counted before any is asked: a verdict may come before the next is asked, and the queue
    // hands it over under its own lock, so ours is never held while asking.
    int waiting = static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Item& item) { return item.share; }));
    {
        // The braces end the queue's life only after the wait has seen every verdict.
        CheckQueue queue(checker_, 2);
        for (Item& item : items) {
            if (!item.share)
                continue;
            // The pointer to each item stays valid because the vector is not resized once the
            // checks begin.
            queue.check(*item.share, [&, slot = &item](const CheckVerdict& verdict) {
                std::lock_guard inner(mutex);
                slot->verdict = verdict;
                --waiting;
                done.notify_all();
            });
        }
        std::unique_lock lock(mutex);
        // The predicate guards against spurious wakeups and against every verdict having arrived
        // before the wait starts.
        done.wait(lock, [&] { return waiting == 0; });
    }
    // All results share one checked_at, taken after the last verdict has arrived.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    json results = json::array();
    for (const Item& item : items)
        results.push_back(resultOf(item, now));
    return json{{"results", std::move(results)}};
}

} // namespace shareseek::server
