/*
 * Writes the export text. It holds every row, a heading, then the filtered rows, each row as
 * title, six spaces, address and two CR LF pairs.
 */
#include "search/export_file.h"

#include "text/codepage.h"
#include "text/text_ops.h"

namespace shareseek {
namespace {

void appendRows(const std::vector<ExportRow>& rows, Text& out) {
    const Text between = spaceRun(6);
    const Text end("\r\n\r\n");
    for (const ExportRow& row : rows)
        out += row.title + between + row.address + end;
}

} // namespace

Text exportText(const std::vector<ExportRow>& all, const std::vector<ExportRow>& filtered) {
    Text out;
    appendRows(all, out);
    // The heading is written even when filtered is empty, so the form always has both parts.
    out += literal(u8"筛选后：\r\n\r\n");
    appendRows(filtered, out);
    return out;
}

} // namespace shareseek
