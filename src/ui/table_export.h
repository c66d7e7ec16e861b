#pragma once

#include "seams/controls.h"

#include <string>
#include <vector>

// The result list as a table of every field of every row, in UTF-8, for 导出 CSV and 导出
// JSON: what the system's export file (titles and addresses in code page 936) cannot hold.
namespace shareseek {

enum class TableForm { csv, json };

// The cells of every row of `list`, each column's text in UTF-8.
std::vector<std::vector<std::string>> tableOf(Controls& controls, ControlName list);

// CSV (RFC 4180) with a header line, or JSON: {"keyword": ..., "rows": [{...}, ...]}.
std::string tableText(TableForm form, const std::string& keyword,
                      const std::vector<std::vector<std::string>>& rows);

} // namespace shareseek
