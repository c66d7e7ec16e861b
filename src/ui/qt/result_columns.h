#pragma once

#include <span>

namespace shareseek {

// One column of the result lists as the window shows it. A new column is one more line in
// resultColumns(): its header, its name in the settings file, its widths and whether it shows
// from the start.
struct ResultColumn {
    int index;            // its place in the rows (column::...)
    const char8_t* title; // its header
    const char* key;      // its name in the settings file
    int width;            // at the window's default size
    int fullWidth;        // when the list has room for every column
    bool shown;           // shown until the user hides it
    bool always;          // shown whatever the user says
    bool tooltip;         // the cell's whole text in its tooltip: often wider than the cell
};

// Every column, in the order the lists show them at first (大小 and 文件 beside 状态).
std::span<const ResultColumn> resultColumns();
// The column at `index`, nullptr past the last.
const ResultColumn* resultColumn(int index);

} // namespace shareseek
