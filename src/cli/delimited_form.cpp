#include "cli/form_writers.h"
#include "cli/row_fields.h"
#include "cli/terminal_text.h"
#include "text/csv.h"

namespace shareseek::cli {
namespace {

// A header line first, then a row a line as it is known. TSV and CSV differ only in their
// separator, their line end and how a field is written.
class DelimitedWriter : public RowWriter {
public:
    using Field = std::function<std::string(std::string utf8)>;
    DelimitedWriter(ByteSink sink, std::string separator, std::string lineEnd, Field field,
                    bool withStatus)
        : sink_(std::move(sink)), separator_(std::move(separator)), lineEnd_(std::move(lineEnd)),
          field_(std::move(field)), columns_(delimitedColumns(withStatus)) {}
    bool row(const Row& row) override {
        if (!headerWritten_ && !sink_(header()))
            return false;
        headerWritten_ = true;
        std::vector<std::string> fields;
        for (const Column& column : columns_)
            fields.push_back(field_(column.value(row)));
        return sink_(line(fields));
    }
    bool end(const std::vector<SiteOutcome>&) override { return headerWritten_ || sink_(header()); }

private:
    std::string header() const {
        std::vector<std::string> names;
        for (const Column& column : columns_)
            names.emplace_back(column.name);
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
    std::vector<Column> columns_;
    bool headerWritten_ = false;
};

// A tab or line break inside a TSV field would cut it, so those are written as spaces.
std::string tsvField(std::string out) {
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

} // namespace

std::unique_ptr<RowWriter> makeTsvWriter(ByteSink sink, bool toTerminal, bool withStatus) {
    return std::make_unique<DelimitedWriter>(
        std::move(sink), "\t", "\n",
        [toTerminal](std::string text) {
            return toTerminal ? visibleUtf8(text) : tsvField(std::move(text));
        },
        withStatus);
}

std::unique_ptr<RowWriter> makeCsvWriter(ByteSink sink, bool toTerminal, bool withStatus) {
    return std::make_unique<DelimitedWriter>(
        std::move(sink), ",", "\r\n",
        [toTerminal](std::string text) { return csvField(toTerminal ? visibleUtf8(text) : text); },
        withStatus);
}

} // namespace shareseek::cli
