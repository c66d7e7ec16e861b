/*
 * Two writers for the JSON forms: one builds a single document of every row and writes it only at
 * end(), the other writes each row, each verdict and each site's outcome as its own line as soon
 * as it is handed over.
 */
#include "checks/verdict_text.h"
#include "cli/form_writers.h"
#include "cli/row_fields.h"

namespace shareseek::cli {
namespace {

using nlohmann::json;

// One document: the keyword, every row, then every site's outcome.
class JsonWriter : public RowWriter {
public:
    // The keyword and an empty rows array are set up front, so a search with no rows still gives
    // both keys.
    JsonWriter(const Text& keyword, ByteSink sink, bool withStatus)
        : sink_(std::move(sink)), withStatus_(withStatus) {
        document_["keyword"] = utf8(keyword);
        document_["rows"] = json::array();
    }
    bool row(const Row& row) override {
        document_["rows"].push_back(rowJson(row, withStatus_));
        // Nothing is written before end(), so adding a row cannot fail.
        return true;
    }
    bool end(const std::vector<SiteOutcome>& outcomes) override {
        // The sites go in last, after every row has been added.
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
        // "n" is the row's number, tying this line to the row line written before it.
        json line = {{"type", "check"},
                     {"n", number},
                     {"status", verdictName(verdict.verdict)},
                     {"reason", orNull(verdict.reason)}};
        putDetails(line, verdict.details);
        return sink_(dump(line) + "\n");
    }
    bool end(const std::vector<SiteOutcome>& outcomes) override {
        for (const SiteOutcome& outcome : outcomes) {
            json line = outcomeJson(outcome);
            line["type"] = "site";
            // Stops at the first line the sink refuses; the outcomes after it are not written.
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

std::unique_ptr<RowWriter> makeJsonWriter(const Text& keyword, ByteSink sink, bool withStatus) {
    return std::make_unique<JsonWriter>(keyword, std::move(sink), withStatus);
}

std::unique_ptr<RowWriter> makeNdjsonWriter(ByteSink sink, bool withStatus) {
    return std::make_unique<NdjsonWriter>(std::move(sink), withStatus);
}

} // namespace shareseek::cli
