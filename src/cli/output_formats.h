#pragma once

#include "cli/options.h"
#include "cli/ordered_search.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The forms the rows are written in. Text is byte for byte the export file's form (code page
// 936); the others are UTF-8.
namespace shareseek::cli {

// Where the bytes go; false when they could not be written (the reader went away).
using ByteSink = std::function<bool(std::string_view)>;

class RowWriter {
public:
    virtual ~RowWriter() = default;
    // Each row as it is known; a form that needs every row first keeps it.
    virtual bool row(const Row& row) = 0;
    // A verdict on row `number`'s share, given after the row itself (NDJSON writes it as a
    // line of its own; the other forms take rows with their verdict in).
    virtual bool verdict(int number, const CheckVerdict& verdict) {
        (void)number, (void)verdict;
        return true;
    }
    // After the last row, with every site's outcome.
    virtual bool end(const std::vector<SiteOutcome>& outcomes) = 0;
};

// `toTerminal`: the bytes go to a terminal, so every form is written in UTF-8 (the text form
// too) with control characters in titles and addresses shown, not sent. JSON escapes them
// always; the text, TSV and CSV forms bound for a file or a pipe keep the bytes.
// `withStatus`: each row tells whether its share is still there (status and reason; the text
// form a third field of the window's words).
std::unique_ptr<RowWriter> makeRowWriter(Format format, const Text& keyword, ByteSink sink,
                                         bool toTerminal, bool withStatus = false);

} // namespace shareseek::cli
