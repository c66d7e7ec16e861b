#include "ui/qt/result_columns.h"

#include "seams/control_names.h"

namespace shareseek {

namespace {

// At the default size the shown columns fit the list without scrolling, 名称 and 状态 both in
// view; given room, they widen towards their full widths. The order here is the order shown.
constexpr ResultColumn columns[] = {
    // clang-format off
    {column::序号,     u8"序号",     "number",  36,  50, true,  true,  false},
    {column::名称,     u8"名称",     "title",   190, 400, true,  true,  true},
    {column::地址,     u8"地址",     "address", 64,  170, true,  true,  true},
    {column::网盘,     u8"网盘",     "service", 64,  70,  true,  false, false},
    {column::提取码,   u8"提取码",   "code",    44,  60,  true,  false, false},
    {column::真实地址, u8"真实地址", "real",    72,  260, true,  false, true},
    {column::摘要,     u8"摘要",     "snippet", 200, 300, false, false, true},
    {column::状态,     u8"状态",     "status",  60,  110, true,  false, true},
    {column::大小,     u8"大小",     "size",    64,  70,  true,  false, false},
    {column::文件,     u8"文件",     "files",   40,  44,  true,  false, false},
    {column::时间,     u8"时间",     "time",    76,  86,  false, false, false},
    // clang-format on
};
static_assert(std::size(columns) == column::count, "every column of the rows has its line");

} // namespace

std::span<const ResultColumn> resultColumns() {
    return columns;
}

const ResultColumn* resultColumn(int index) {
    for (const ResultColumn& c : columns)
        if (c.index == index)
            return &c;
    return nullptr;
}

} // namespace shareseek
