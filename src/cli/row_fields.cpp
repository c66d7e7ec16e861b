/*
 * Turns a Row or a SiteOutcome into the fields of the UTF-8 forms: string columns for the
 * delimited forms, JSON objects for the JSON ones, and a one-line dump that escapes DEL and C1
 * controls. Size, file count and share name prefer the check's details over what a search service
 * listed, and the columns and the JSON both read them through sizeOf and fileCountOf, so the two
 * forms agree. Title and snippet prefer the page's own UTF-8 text over the converted system text.
 * A value that is absent becomes an empty string in a column and null in JSON, through orNull and
 * optionalJson.
 */
#include "cli/row_fields.h"

#include "checks/verdict_text.h"
#include "search/outcome_text.h"
#include "shares/share_services.h"
#include "text/codepage.h"

namespace shareseek::cli {
namespace {

using nlohmann::json;

// One name per SiteEnd value for the JSON "end" field; the empty string after the switch is
// reached only for a value outside the enum.
const char* endName(SiteEnd end) {
    switch (end) {
    case SiteEnd::running:
        return "running";
    case SiteEnd::noNextPage:
        return "no_next_page";
    case SiteEnd::pageCap:
        return "page_cap";
    case SiteEnd::repeatedPage:
        return "repeated_page";
    case SiteEnd::verification:
        return "verification";
    case SiteEnd::unreadablePage:
        return "unreadable_page";
    case SiteEnd::networkFailure:
        return "network_failure";
    case SiteEnd::aborted:
        return "aborted";
    case SiteEnd::skipped:
        return "skipped";
    }
    return "";
}

// The share's service, its canonical address and its code: each empty when the row is no
// share link known to us.
std::string kindOf(const Row& row) {
    // The service's name comes from shareService for the share's kind; a row with no share gives
    // empty, which rowJson turns into null.
    return row.share ? std::string(shareService(row.share->kind).name) : std::string();
}
std::string shareUrlOf(const Row& row) {
    return row.share ? row.share->canonical : std::string();
}
std::string codeOf(const Row& row) {
    return row.share ? row.share->code : std::string();
}

// What a row's check said; empty when it was not checked (no share known).
std::string statusOf(const Row& row) {
    return row.check ? std::string(verdictName(row.check->verdict)) : std::string();
}
std::string reasonOf(const Row& row) {
    return row.check ? row.check->reason : std::string();
}

// Decimal text for the delimited forms, empty when absent; a size of 1048576 reads "1048576".
std::string optionalText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

// null, not 0, when absent, so a size not said stays apart from a size of zero.
json optionalJson(const std::optional<std::int64_t>& value) {
    return value ? json(*value) : json(nullptr);
}

// Details exist only when a check was made; for a row never checked the size and count fall back
// to the row's own listed fields.
const ShareDetails* detailsOf(const Row& row) {
    return row.check ? &row.check->details : nullptr;
}

} // namespace

// The check's size wins only when it holds a value: a check that answered without a size still
// falls back to the listed text through parseSize, and an empty listing gives nothing without
// being parsed.
std::optional<std::int64_t> sizeOf(const Row& row) {
    if (const ShareDetails* details = detailsOf(row); details && details->size)
        return details->size;
    return row.size.empty() ? std::nullopt : parseSize(row.size);
}

// A negative row.files means the listing gave no count; zero and above are kept, so a listed 0 is
// a count of 0.
std::optional<std::int64_t> fileCountOf(const Row& row) {
    if (const ShareDetails* details = detailsOf(row); details && details->fileCount)
        return details->fileCount;
    return row.files >= 0 ? std::optional<std::int64_t>(row.files) : std::nullopt;
}

std::string shareNameOf(const Row& row) {
    const ShareDetails* details = detailsOf(row);
    return details ? details->name : std::string();
}

// An empty file list is written as null, not as an empty array, like the other fields not said;
// otherwise each file becomes its name, its size (null when not said) and file.folder under "dir".
void putDetails(json& object, const ShareDetails& details) {
    object["share_name"] = orNull(details.name);
    object["size"] = optionalJson(details.size);
    object["file_count"] = optionalJson(details.fileCount);
    if (details.files.empty()) {
        object["files"] = nullptr;
        return;
    }
    json files = json::array();
    for (const SharedFile& file : details.files) {
        json entry{{"name", file.name}, {"size", optionalJson(file.size)}, {"dir", file.folder}};
        files.push_back(std::move(entry));
    }
    object["files"] = std::move(files);
}

std::string utf8(const Text& text) {
    return textToUtf8(text);
}

// pageTitle is already UTF-8 and is taken whole when not empty; otherwise the Text title is
// converted.
std::string titleOf(const Row& row) {
    return row.pageTitle.empty() ? utf8(row.title) : row.pageTitle;
}

std::string snippetOf(const Row& row) {
    return row.pageSnippet.empty() ? utf8(row.snippet) : row.pageSnippet;
}

// Nine columns in a fixed order; with checks, five more follow, and the size and file count among
// them use the same fallbacks as rowJson.
std::vector<Column> delimitedColumns(bool withStatus) {
    std::vector<Column> columns{
        {"n", [](const Row& row) { return std::to_string(row.number); }},
        {"site", [](const Row& row) { return utf8(row.site); }},
        {"title", titleOf},
        {"address", [](const Row& row) { return utf8(row.address); }},
        {"kind", kindOf},
        {"share_url", shareUrlOf},
        {"code", codeOf},
        {"snippet", snippetOf},
        {"time", [](const Row& row) { return row.time; }},
    };
    if (withStatus)
        columns.insert(
            columns.end(),
            {{"status", statusOf},
             {"reason", reasonOf},
             {"share_name", shareNameOf},
             {"size", [](const Row& row) { return optionalText(sizeOf(row)); }},
             {"file_count", [](const Row& row) { return optionalText(fileCountOf(row)); }}});
    return columns;
}

json orNull(const std::string& value) {
    return value.empty() ? json(nullptr) : json(value);
}

// The first eight fields are always present; time, score with relevant, and size_text appear only
// when known, and status, reason and the details only with checks.
json rowJson(const Row& row, bool withStatus) {
    json object = {{"n", row.number},
                   {"site", utf8(row.site)},
                   {"title", titleOf(row)},
                   {"address", utf8(row.address)},
                   {"kind", orNull(kindOf(row))},
                   {"share_url", orNull(shareUrlOf(row))},
                   {"code", orNull(codeOf(row))},
                   {"snippet", snippetOf(row)}};
    if (!row.time.empty())
        object["time"] = row.time;
    // relevant is written only beside a score, so a row never ranked carries neither field.
    if (row.score) {
        object["score"] = *row.score;
        object["relevant"] = row.relevant; // false: title and snippet share nothing with it
    }
    // A search service's own words for the size.
    if (!row.size.empty())
        object["size_text"] = row.size;
    // putDetails writes the check's own size and count, and the loop below then overwrites both
    // with sizeOf and fileCountOf, so with checks an unchecked row that listed a size still shows
    // it.
    if (withStatus) {
        object["status"] = orNull(statusOf(row));
        object["reason"] = orNull(reasonOf(row));
        // An unchecked row's details are not known: null, as its status.
        putDetails(object, row.check ? row.check->details : ShareDetails{});
    }
    // The size and count as the check said, else as a search service listed them; with checks,
    // null when neither did.
    for (const auto& [key, value] :
         {std::pair{"size", sizeOf(row)}, std::pair{"file_count", fileCountOf(row)}})
        if (value || withStatus)
            object[key] = optionalJson(value);
    return object;
}

// elapsed holds milliseconds and is written as seconds with a fraction: 1500 ms reads 1.5.
json outcomeJson(const SiteOutcome& outcome) {
    return {{"site", utf8(outcome.caption)},
            {"host", utf8(outcome.host)},
            {"pages", outcome.pages},
            {"rows", outcome.rows},
            {"seconds", static_cast<double>(outcome.elapsed.count()) / 1000.0},
            {"end", endName(outcome.end)},
            {"reason", utf8(outcome.reason)},
            {"status", utf8(endText(outcome))},
            {"engines", outcome.engines}};
}

std::string dump(const json& value) {
    // Indent -1 gives one line; error_handler_t::replace puts U+FFFD in place of invalid UTF-8
    // instead of throwing.
    const std::string dumped = value.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dumped[i]);
        const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
        // The dump escapes only what JSON requires, the controls below 0x20, so DEL and the C1
        // controls are escaped here by hand.
        if (byte == 0x7F) {
            out += "\\u007f";
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            constexpr std::string_view hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 15];
            ++i;
        } else {
            out += dumped[i];
        }
    }
    return out;
}

} // namespace shareseek::cli
