#pragma once

#include "cli/ordered_search.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A found row as the service gives it: where it came from, its words, its one link in the
// clients' terms (type, address, code), its time and, once asked, its status. Kept in the
// search cache as JSON.
namespace shareseek::server {

struct ServedRow {
    int number = 0;
    std::string channel; // the channel's name for a channel's row
    std::string site;    // the share host an engine was asked about, for a site's row
    std::string title, content, address;
    std::string type, url, password;
    std::string time;           // RFC 3339; empty when unknown
    std::string status, reason; // empty when not asked
    // What the share holds, where its check said.
    std::string shareName;
    std::optional<std::int64_t> size, fileCount;
};

// Where each row of a search came from, by the caption the row carries.
struct RowSource {
    std::string channel, site;
};
using RowSources = std::map<std::string, RowSource>; // by caption (code page 936 bytes)

ServedRow servedRow(const cli::Row& row, const RowSources& sources);

// The type clients call a link of this row by ("baidu", "123", "mobile", ..., "others").
std::string linkTypeOf(const cli::Row& row);

// Ours beside the clients' fields of a link: "share_name", "size" and "file_count", each only
// where its service said it.
void putShareHolding(nlohmann::json& link, const std::string& name,
                     const std::optional<std::int64_t>& size,
                     const std::optional<std::int64_t>& fileCount);

nlohmann::json rowsToJson(const std::vector<ServedRow>& rows);
// Nothing for a document that is not what rowsToJson wrote.
std::optional<std::vector<ServedRow>> rowsFromJson(const nlohmann::json& document);

} // namespace shareseek::server
