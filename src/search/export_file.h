#pragma once

#include "text/text.h"

#include <vector>

// The export file's form, as the window's export writes it and the command line's text form
// repeats it: each row's title and address, then "筛选后：", then each filtered row.
namespace shareseek {

struct ExportRow {
    Text title;
    Text address;
};

// Every row of `all` as "title" + six spaces + "address" + two line breaks (CR LF), then
// "筛选后：" and two line breaks, then every row of `filtered` alike. The form only joins its
// fields with ASCII, so fields in another encoding give the form in that encoding.
Text exportText(const std::vector<ExportRow>& all, const std::vector<ExportRow>& filtered);

} // namespace shareseek
