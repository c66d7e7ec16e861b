/*
 * Reads the result list into rows of UTF-8 strings and writes them out as CSV or JSON for export.
 * tableOf takes each row's cells through Controls up to the 时间 column, and tableText picks the
 * writer by TableForm. Both writers name the columns from the same names array, so a row's cells
 * are matched to names by position, cell 0 to "n", cell 1 to "title" and so on.
 */
#include "ui/table_export.h"

#include "text/codepage.h"
#include "text/csv.h"

#include <nlohmann/json.hpp>

#include <array>

namespace shareseek {
namespace {

// The name of each column, in the order of the list's columns; 时间 is only the window's
// reading of a row, never a cell of the list.
constexpr std::array<const char*, column::时间> names{"n",    "title",        "address", "service",
                                                      "code", "real_address", "snippet", "status"};

// Writes the header line from names first, then one line per row; every field goes through
// csvField and every line ends in CRLF. A row is written with all of its cells, however many it
// has.
std::string csvText(const std::vector<std::vector<std::string>>& rows) {
    const auto line = [](const auto& fields) {
        std::string out;
        for (const auto& field : fields) {
            if (!out.empty())
                out += ',';
            out += csvField(field);
        }
        return out + "\r\n";
    };
    std::string out = line(names);
    for (const auto& row : rows)
        out += line(row);
    return out;
}

std::string jsonText(const std::string& keyword,
                     const std::vector<std::vector<std::string>>& rows) {
    nlohmann::json document{{"keyword", keyword}, {"rows", nlohmann::json::array()}};
    for (const auto& row : rows) {
        nlohmann::json item = nlohmann::json::object();
        // Only cells that have a name become keys, so a short row gives a smaller object and cells
        // past the last name are dropped.
        for (std::size_t at = 0; at < names.size() && at < row.size(); ++at)
            item[names[at]] = row[at];
        document["rows"].push_back(std::move(item));
    }
    // Two-space indent, ensure_ascii off so non-ASCII text stays UTF-8, and
    // error_handler_t::replace so invalid UTF-8 in a cell becomes U+FFFD instead of throwing.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

std::vector<std::vector<std::string>> tableOf(Controls& controls, ControlName list) {
    std::vector<std::vector<std::string>> rows;
    const int count = controls.rowCount(list);
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        // Column indexes run from 0 up to, but not including, 时间, the same count as names.
        for (int at = 0; at < column::时间; ++at)
            cells.push_back(textToUtf8(controls.cell(list, row, at)));
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string tableText(TableForm form, const std::string& keyword,
                      const std::vector<std::vector<std::string>>& rows) {
    return form == TableForm::csv ? csvText(rows) : jsonText(keyword, rows);
}

} // namespace shareseek
