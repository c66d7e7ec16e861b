/*
 * Turns found rows into the clients' form and back. servedRow takes a search row and the
 * caption-to-source map, naming the link type, taking address and code from a recognised share
 * when there is one, and check results when a check ran. rowsToJson writes every field of each
 * row; rowsFromJson reads that form back, giving nothing when the document or any item's n is
 * wrong and defaults for other missing or mistyped fields. putShareHolding adds the holding fields
 * to a link only where they are known.
 */
#include "server/served_row.h"

#include "checks/verdict_text.h"
#include "cli/row_fields.h"
#include "shares/share_services.h"

#include <map>

namespace shareseek::server {
namespace {

using nlohmann::json;

// Our services' names where clients call them otherwise; a service they have no name for is
// "others".
const std::map<std::string, std::string>& typeNames() {
    // Keys are service names as shareService gives them; most map to themselves, but 123pan
    // becomes 123 and caiyun becomes mobile.
    static const std::map<std::string, std::string> names{
        {"baidu", "baidu"},   {"aliyun", "aliyun"}, {"quark", "quark"},
        {"tianyi", "tianyi"}, {"123pan", "123"},    {"115", "115"},
        {"xunlei", "xunlei"}, {"uc", "uc"},         {"caiyun", "mobile"},
    };
    return names;
}

// The row's own target where the page named it, else the address it gave.
std::string targetOf(const cli::Row& row) {
    // Either one is converted to UTF-8 for the client.
    return row.realAddress.empty() ? cli::utf8(row.address) : cli::utf8(row.realAddress);
}

// Unknown numbers are written as JSON null rather than left out.
json numberOrNull(const std::optional<std::int64_t>& value) {
    return value ? json(*value) : json(nullptr);
}

} // namespace

std::string linkTypeOf(const cli::Row& row) {
    // A recognised share decides the type by its service; only rows without one fall back to the
    // address prefix.
    if (row.share) {
        const auto found = typeNames().find(std::string(shareService(row.share->kind).name));
        return found == typeNames().end() ? "others" : found->second;
    }
    const std::string target = targetOf(row);
    if (target.starts_with("magnet:"))
        return "magnet";
    if (target.starts_with("ed2k://"))
        return "ed2k";
    return "others";
}

ServedRow servedRow(const cli::Row& row, const RowSources& sources) {
    // A recognised share gives its canonical address and code; otherwise url is the row's own
    // target and password is empty.
    ServedRow served{.number = row.number,
                     .title = cli::titleOf(row),
                     .content = cli::snippetOf(row),
                     .address = cli::utf8(row.address),
                     .type = linkTypeOf(row),
                     .url = row.share ? row.share->canonical : targetOf(row),
                     .password = row.share ? row.share->code : std::string(),
                     .time = row.time};
    // A row whose caption is in no source keeps an empty channel and site.
    if (const auto found = sources.find(std::string(row.site.view())); found != sources.end()) {
        served.channel = found->second.channel;
        served.site = found->second.site;
    }
    // Status, reason and share name stay empty for unchecked rows.
    if (row.check) {
        served.status = std::string(verdictName(row.check->verdict));
        served.reason = row.check->reason;
        served.shareName = row.check->details.name;
    }
    served.size = cli::sizeOf(row);
    served.fileCount = cli::fileCountOf(row);
    return served;
}

void putShareHolding(json& link, const std::string& name, const std::optional<std::int64_t>& size,
                     const std::optional<std::int64_t>& fileCount) {
    if (!name.empty())
        link["share_name"] = name;
    if (size)
        link["size"] = *size;
    if (fileCount)
        link["file_count"] = *fileCount;
}

// Unlike putShareHolding, every key is written, with null for an unknown size or file count, so
// rowsFromJson can read back all of it.
json rowsToJson(const std::vector<ServedRow>& rows) {
    json out = json::array();
    for (const ServedRow& row : rows)
        out.push_back({{"n", row.number},
                       {"channel", row.channel},
                       {"site", row.site},
                       {"title", row.title},
                       {"content", row.content},
                       {"address", row.address},
                       {"type", row.type},
                       {"url", row.url},
                       {"password", row.password},
                       {"time", row.time},
                       {"status", row.status},
                       {"reason", row.reason},
                       {"share_name", row.shareName},
                       {"size", numberOrNull(row.size)},
                       {"file_count", numberOrNull(row.fileCount)}});
    return out;
}

std::optional<std::vector<ServedRow>> rowsFromJson(const json& document) {
    if (!document.is_array())
        return std::nullopt;
    std::vector<ServedRow> rows;
    for (const json& item : document) {
        // A missing or non-integer n rejects the whole document, not only this item.
        if (!item.is_object() || !item.value("n", json()).is_number_integer())
            return std::nullopt;
        // Missing or non-string text reads as empty and a missing or non-integer number as none,
        // the same values servedRow leaves for unknown fields.
        const auto text = [&](const char* name) {
            const json value = item.value(name, json());
            return value.is_string() ? value.get<std::string>() : std::string();
        };
        const auto number = [&](const char* name) -> std::optional<std::int64_t> {
            const json value = item.value(name, json());
            return value.is_number_integer() ? std::optional(value.get<std::int64_t>())
                                             : std::nullopt;
        };
        // Values go in ServedRow's declaration order, so a field moved there must move here too.
        rows.push_back({item["n"].get<int>(), text("channel"), text("site"), text("title"),
                        text("content"), text("address"), text("type"), text("url"),
                        text("password"), text("time"), text("status"), text("reason"),
                        text("share_name"), number("size"), number("file_count")});
    }
    return rows;
}

} // namespace shareseek::server
