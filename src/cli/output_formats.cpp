/*
 * Picks the RowWriter for the chosen form; only JSON takes the keyword, and only text, TSV and CSV
 * take the terminal flag.
 */
#include "cli/output_formats.h"

#include "cli/form_writers.h"

namespace shareseek::cli {

std::unique_ptr<RowWriter> makeRowWriter(Format format, const Text& keyword, ByteSink sink,
                                         bool toTerminal, bool withStatus) {
    switch (format) {
    case Format::text:
        return makeTextWriter(std::move(sink), toTerminal, withStatus);
    case Format::tsv:
        return makeTsvWriter(std::move(sink), toTerminal, withStatus);
    case Format::csv:
        return makeCsvWriter(std::move(sink), toTerminal, withStatus);
    case Format::json:
        return makeJsonWriter(keyword, std::move(sink), withStatus);
    case Format::ndjson:
        return makeNdjsonWriter(std::move(sink), withStatus);
    }
    // Reached only for a value outside the enum's five forms.
    return nullptr;
}

} // namespace shareseek::cli
