#include "checks/verdict_text.h"
#include "cli/form_writers.h"
#include "cli/row_fields.h"
#include "cli/terminal_text.h"
#include "search/export_file.h"
#include "text/codepage.h"

namespace shareseek::cli {
namespace {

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

} // namespace

std::unique_ptr<RowWriter> makeTextWriter(ByteSink sink, bool toTerminal, bool withStatus) {
    return std::make_unique<TextWriter>(std::move(sink), toTerminal, withStatus);
}

} // namespace shareseek::cli
