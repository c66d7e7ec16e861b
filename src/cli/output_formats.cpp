#include "cli/output_formats.h"

#include "checks/verdict_text.h"
#include "cli/terminal_text.h"
#include "search/export_file.h"
#include "search/outcome_text.h"
#include "shares/share_services.h"
#include "text/codepage.h"
#include "text/csv.h"

#include <nlohmann/json.hpp>

namespace shareseek::cli {
namespace {

using nlohmann::json;

std::string utf8(const Text& text) {
    return textToUtf8(text);
}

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
    }
    return "";
}

// What a row tells beside the system's cells: the share's service, its canonical address and
// its code (each empty when the row is no share link known to us), and the hit's snippet.
struct ShareFields {
    std::string kind, shareUrl, code;
};

ShareFields shareFields(const Row& row) {
    if (!row.share)
        return {};
    return {std::string(shareService(row.share->kind).name), row.share->canonical, row.share->code};
}

// The title and snippet in the page's own words where known (every character kept), else
// the system's text.
std::string titleOf(const Row& row) {
    return row.pageTitle.empty() ? utf8(row.title) : row.pageTitle;
}
std::string snippetOf(const Row& row) {
    return row.pageSnippet.empty() ? utf8(row.snippet) : row.pageSnippet;
}

json orNull(const std::string& value) {
    return value.empty() ? json(nullptr) : json(value);
}

// What a row's check said: its status and reason; both empty when it was not checked (no
// share known).
struct StatusFields {
    std::string status, reason;
};

StatusFields statusFields(const Row& row) {
    if (!row.check)
        return {};
    return {std::string(verdictName(row.check->verdict)), row.check->reason};
}

json rowJson(const Row& row, bool withStatus) {
    const ShareFields share = shareFields(row);
    json object = {{"n", row.number},
                   {"site", utf8(row.site)},
                   {"title", titleOf(row)},
                   {"address", utf8(row.address)},
                   {"kind", orNull(share.kind)},
                   {"share_url", orNull(share.shareUrl)},
                   {"code", orNull(share.code)},
                   {"snippet", snippetOf(row)}};
    if (!row.time.empty())
        object["time"] = row.time;
    if (withStatus) {
        const StatusFields status = statusFields(row);
        object["status"] = orNull(status.status);
        object["reason"] = orNull(status.reason);
    }
    return object;
}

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

// JSON escapes C0 controls itself; DEL and the C1 controls (which some terminals obey) are
// escaped too, which JSON allows anywhere. Markup is ASCII, so they can only stand in strings.
std::string dump(const json& value) {
    const std::string dumped = value.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dumped[i]);
        const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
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

// A field for a terminal: in its own encoding, control characters shown.
std::string forTerminal(const Text& text) {
    return visibleUtf8(utf8(text));
}

// The export file's form: rows kept, written whole at the end. A terminal gets the same
// form in UTF-8: code page 936 bytes would be unreadable there, and some pairs of them read
// as control characters.
class TextWriter : public RowWriter {
public:
    TextWriter(ByteSink sink, bool toTerminal, bool withStatus)
        : sink_(std::move(sink)), toTerminal_(toTerminal), withStatus_(withStatus) {}
    bool row(const Row& row) override {
        if (!withStatus_) {
            rows_.push_back({row.title, row.address});
            return true;
        }
        // The status as a third field, joined as the form joins the other two.
        const std::string words = row.check ? verdictWords(*row.check) : std::string();
        rows_.push_back({row.title, row.address + Text("      ") + utf8ToText(words)});
        return true;
    }
    bool end(const std::vector<SiteOutcome>&) override {
        if (!toTerminal_)
            return sink_(exportText(rows_, {}).view());
        // The form only joins its fields with ASCII, so UTF-8 fields make it UTF-8 whole.
        for (ExportRow& row : rows_)
            row = {Text(forTerminal(row.title)), Text(forTerminal(row.address))};
        return sink_(exportText(rows_, {}).view());
    }

private:
    ByteSink sink_;
    bool toTerminal_;
    bool withStatus_;
    std::vector<ExportRow> rows_;
};

// A header line first, then a row a line as it is known. TSV and CSV differ only in their
// separator, their line end and how a field is written.
class DelimitedWriter : public RowWriter {
public:
    using Field = std::function<std::string(std::string utf8)>;
    DelimitedWriter(ByteSink sink, std::string separator, std::string lineEnd, Field field,
                    bool withStatus)
        : sink_(std::move(sink)), separator_(std::move(separator)), lineEnd_(std::move(lineEnd)),
          field_(std::move(field)), withStatus_(withStatus) {}
    bool row(const Row& row) override {
        if (!headerWritten_ && !sink_(header()))
            return false;
        headerWritten_ = true;
        const ShareFields share = shareFields(row);
        std::vector<std::string> fields{std::to_string(row.number), field_(utf8(row.site)),
                                        field_(titleOf(row)),       field_(utf8(row.address)),
                                        field_(share.kind),         field_(share.shareUrl),
                                        field_(share.code),         field_(snippetOf(row))};
        if (withStatus_) {
            const StatusFields status = statusFields(row);
            fields.push_back(field_(status.status));
            fields.push_back(field_(status.reason));
        }
        return sink_(line(fields));
    }
    bool end(const std::vector<SiteOutcome>&) override { return headerWritten_ || sink_(header()); }

private:
    // Today's columns first, then what we learn beside them.
    std::string header() const {
        std::vector<std::string> names{"n",    "site",      "title", "address",
                                       "kind", "share_url", "code",  "snippet"};
        if (withStatus_)
            names.insert(names.end(), {"status", "reason"});
        return line(names);
    }
    std::string line(const std::vector<std::string>& fields) const {
        std::string out;
        for (const std::string& field : fields) {
            if (!out.empty())
                out += separator_;
            out += field;
        }
        return out + lineEnd_;
    }
    ByteSink sink_;
    std::string separator_, lineEnd_;
    Field field_;
    bool withStatus_;
    bool headerWritten_ = false;
};

// A tab or line break inside a TSV field would cut it, so those are written as spaces.
std::string tsvField(std::string out) {
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

class JsonWriter : public RowWriter {
public:
    JsonWriter(const Text& keyword, ByteSink sink, bool withStatus)
        : sink_(std::move(sink)), withStatus_(withStatus) {
        document_["keyword"] = utf8(keyword);
        document_["rows"] = json::array();
    }
    bool row(const Row& row) override {
        document_["rows"].push_back(rowJson(row, withStatus_));
        return true;
    }
    bool end(const std::vector<SiteOutcome>& outcomes) override {
        document_["sites"] = json::array();
        for (const SiteOutcome& outcome : outcomes)
            document_["sites"].push_back(outcomeJson(outcome));
        return sink_(dump(document_) + "\n");
    }

private:
    ByteSink sink_;
    bool withStatus_;
    json document_;
};

// One JSON object a line: each row when it is known, each verdict when it comes ("type":
// "check"), then each site's outcome.
class NdjsonWriter : public RowWriter {
public:
    NdjsonWriter(ByteSink sink, bool withStatus)
        : sink_(std::move(sink)), withStatus_(withStatus) {}
    bool row(const Row& row) override { return sink_(dump(rowJson(row, withStatus_)) + "\n"); }
    bool verdict(int number, const CheckVerdict& verdict) override {
        const json line = {{"type", "check"},
                           {"n", number},
                           {"status", verdictName(verdict.verdict)},
                           {"reason", orNull(verdict.reason)}};
        return sink_(dump(line) + "\n");
    }
    bool end(const std::vector<SiteOutcome>& outcomes) override {
        for (const SiteOutcome& outcome : outcomes) {
            json line = outcomeJson(outcome);
            line["type"] = "site";
            if (!sink_(dump(line) + "\n"))
                return false;
        }
        return true;
    }

private:
    ByteSink sink_;
    bool withStatus_;
};

} // namespace

std::unique_ptr<RowWriter> makeRowWriter(Format format, const Text& keyword, ByteSink sink,
                                         bool toTerminal, bool withStatus) {
    switch (format) {
    case Format::text:
        return std::make_unique<TextWriter>(std::move(sink), toTerminal, withStatus);
    case Format::tsv:
        return std::make_unique<DelimitedWriter>(
            std::move(sink), "\t", "\n",
            [toTerminal](std::string text) {
                return toTerminal ? visibleUtf8(text) : tsvField(std::move(text));
            },
            withStatus);
    case Format::csv:
        return std::make_unique<DelimitedWriter>(
            std::move(sink), ",", "\r\n",
            [toTerminal](std::string text) {
                return csvField(toTerminal ? visibleUtf8(text) : text);
            },
            withStatus);
    case Format::json:
        return std::make_unique<JsonWriter>(keyword, std::move(sink), withStatus);
    case Format::ndjson:
        return std::make_unique<NdjsonWriter>(std::move(sink), withStatus);
    }
    return nullptr;
}

} // namespace shareseek::cli
