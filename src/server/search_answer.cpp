/*
 * Builds a search answer's data from the served rows. Each row that passes the include and exclude
 * words becomes one result carrying a single link. Separately, the passing rows that have an
 * address are merged by type, one link per type and address, and are also limited to the asked
 * cloud types, which the per-row results ignore. The query's form picks which of the two is built,
 * and total counts whichever list the form makes its answer.
 */
#include "server/search_answer.h"

#include <algorithm>
#include <map>

namespace shareseek::server {
namespace {

using nlohmann::json;

// Only A to Z are folded, so other bytes, such as UTF-8 Chinese text, compare exactly: "ABC中"
// becomes "abc中".
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Each word is lowered on every call, so the words' case never matters. Note that an empty word
// would match any text.
bool holdsAnyOf(const std::string& lowered, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return lowered.find(asciiLower(word)) != std::string::npos;
    });
}

// The placeholder "0001-…" compares below any real time of the same form, so a row with a known
// time wins the newest-time test in mergedByType.
std::string timeOf(const ServedRow& row) {
    return row.time.empty() ? std::string(unknownTime) : row.time;
}

// What we add to a link beside the clients' fields: its status once asked, and what the share
// holds where that is known.
void addOurs(json& link, const ServedRow& row) {
    // Status and reason appear only once a status has been set; reason is written even when empty.
    if (!row.status.empty()) {
        link["status"] = row.status;
        link["reason"] = row.reason;
    }
    putShareHolding(link, row.shareName, row.size, row.fileCount);
}

json resultOf(const ServedRow& row) {
    json link = {{"type", row.type},
                 {"url", row.url},
                 {"password", row.password},
                 {"datetime", timeOf(row)},
                 {"work_title", row.title}};
    addOurs(link, row);
    // unique_id is "channel_number" for a channel's row and "site-number" otherwise; for example,
    // channel "abc" and number 12 give "abc_12", and site "x" gives "x-12".
    const std::string id = std::to_string(row.number);
    return {{"message_id", id},
            {"unique_id", row.channel.empty() ? row.site + "-" + id : row.channel + "_" + id},
            {"channel", row.channel},
            {"datetime", timeOf(row)},
            {"title", row.title},
            {"content", row.content},
            {"links", json::array({link})}};
}

json mergedLink(const ServedRow& row) {
    json link = {{"url", row.url},
                 {"password", row.password},
                 {"note", row.title},
                 {"datetime", timeOf(row)},
                 {"source", row.channel.empty() ? "plugin:" + row.site : "tg:" + row.channel}};
    addOurs(link, row);
    return link;
}

// Links by type, one per address (the newest kept), in the order they were first found.
json mergedByType(const std::vector<ServedRow>& rows, const SearchQuery& query, int& total) {
    std::map<std::string, std::vector<const ServedRow*>> byType;
    std::map<std::string, std::size_t> slotOf; // address -> its place in its type's list
    for (const ServedRow& row : rows) {
        if (row.url.empty() || !passesFilter(row.title, query))
            continue;
        if (!query.cloudTypes.empty() && std::find(query.cloudTypes.begin(), query.cloudTypes.end(),
                                                   row.type) == query.cloudTypes.end())
            continue;
        std::vector<const ServedRow*>& list = byType[row.type];
        // The key joins type and address, so one address under two types stays in both lists.
        // try_emplace records the list's current size as the slot only for a new key; for a known
        // key it returns the old slot.
        const auto [found, fresh] = slotOf.try_emplace(row.type + " " + row.url, list.size());
        if (fresh)
            list.push_back(&row);
        else if (timeOf(row) > timeOf(*list[found->second]))
            list[found->second] = &row;
    }
    json merged = json::object();
    total = 0;
    for (const auto& [type, list] : byType) {
        json& links = merged[type] = json::array();
        for (const ServedRow* row : list)
            links.push_back(mergedLink(*row));
        // total counts the merged links after de-duplication, not the rows.
        total += static_cast<int>(list.size());
    }
    return merged;
}

} // namespace

bool passesFilter(const std::string& text, const SearchQuery& query) {
    const std::string lowered = asciiLower(text);
    if (holdsAnyOf(lowered, query.exclude))
        return false;
    return query.include.empty() || holdsAnyOf(lowered, query.include);
}

json searchData(const std::vector<ServedRow>& rows, const SearchQuery& query) {
    json data = json::object();
    int mergedTotal = 0;
    // The results form skips merging, so mergedTotal stays 0, but it is then unused.
    if (query.form != ResultForm::results)
        data["merged_by_type"] = mergedByType(rows, query, mergedTotal);
    json results = json::array();
    if (query.form != ResultForm::merge)
        for (const ServedRow& row : rows)
            if (passesFilter(row.title, query))
                results.push_back(resultOf(row));
    // For merge the count is the merged links; for results and all, it is the per-row results.
    data["total"] =
        query.form == ResultForm::merge ? mergedTotal : static_cast<int>(results.size());
    // Strict clients reject an answer without it, whatever the form.
    data["results"] = std::move(results);
    return data;
}

} // namespace shareseek::server
