/*
 * Keeps every control's state in memory for tests: text, tick, enabled and visible flags, list
 * rows, the UTF-8 last shown in each cell, the selection and every caption written. Each public
 * method takes mutex_ before touching state and reaches a control through at(), which creates it
 * on first use, so a test can read any control without setting it up first. Read methods return
 * copies taken under the lock, so a test can inspect them while workers keep writing.
 */
#include "support/fake_controls.h"

#include "text/codepage.h"

namespace shareseek::testing {

// Must be called with mutex_ held. find takes the name through the transparent comparator, and
// only a control seen for the first time is copied into a key with default state.
FakeControls::State& FakeControls::at(ControlName name) {
    auto found = controls_.find(name);
    if (found == controls_.end()) {
        found = controls_.emplace(std::u8string(name), State{}).first;
        // The window's initial state: only the full result list is shown.
        if (name == control::超级列表框2)
            found->second.visible = false;
    }
    return found->second;
}

Text FakeControls::text(ControlName name) {
    std::lock_guard lock(mutex_);
    return at(name).text;
}

// Every write is also kept in written, so captionsWritten returns the whole history while text
// returns only the last value.
void FakeControls::setText(ControlName name, const Text& text) {
    std::lock_guard lock(mutex_);
    at(name).text = text;
    at(name).written.push_back(text);
}

bool FakeControls::ticked(ControlName name) {
    std::lock_guard lock(mutex_);
    return at(name).ticked;
}

void FakeControls::setTicked(ControlName name, bool ticked) {
    std::lock_guard lock(mutex_);
    at(name).ticked = ticked;
}

void FakeControls::setEnabled(ControlName name, bool enabled) {
    std::lock_guard lock(mutex_);
    at(name).enabled = enabled;
}

void FakeControls::setVisible(ControlName name, bool visible) {
    std::lock_guard lock(mutex_);
    at(name).visible = visible;
}

// Clearing the rows and the shown UTF-8, and setting the selection to -1 for no row, keeps an
// emptied list from showing leftovers of the old one.
void FakeControls::deleteAllRows(ControlName list) {
    std::lock_guard lock(mutex_);
    at(list).rows.clear();
    at(list).shownUtf8.clear();
    at(list).selection = -1;
}

int FakeControls::rowCount(ControlName list) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(at(list).rows.size());
}

int FakeControls::appendRow(ControlName list) {
    std::lock_guard lock(mutex_);
    // A new row has column::count empty cells, so setCell and cell can index any column; its index
    // is the size less one, which is 0 for the first row.
    at(list).rows.emplace_back(column::count);
    return static_cast<int>(at(list).rows.size()) - 1;
}

void FakeControls::setCell(ControlName list, int row, int column, const Text& text) {
    std::lock_guard lock(mutex_);
    auto& rows = at(list).rows;
    // Out-of-range rows and columns are ignored, just as cell below answers them with empty Text,
    // so a stray write never grows a list.
    if (row >= 0 && row < static_cast<int>(rows.size()) && column >= 0 && column < column::count)
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void FakeControls::setCellUtf8(ControlName list, int row, int column, const std::string& utf8) {
    // setCell takes the lock itself, and a std::mutex cannot be taken twice by one thread, so the
    // cell and the shown UTF-8 are updated under two separate locks; the UTF-8 is recorded even
    // where setCell ignored an out-of-range cell.
    setCell(list, row, column, utf8ToText(utf8));
    std::lock_guard lock(mutex_);
    at(list).shownUtf8[{row, column}] = utf8;
}

std::string FakeControls::shownUtf8(ControlName list, int row, int column) {
    std::lock_guard lock(mutex_);
    const auto& shown = at(list).shownUtf8;
    const auto found = shown.find({row, column});
    // An empty string means setCellUtf8 never wrote that cell.
    return found == shown.end() ? std::string() : found->second;
}

Text FakeControls::cell(ControlName list, int row, int column) {
    std::lock_guard lock(mutex_);
    const auto& rows = at(list).rows;
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column >= column::count)
        return Text();
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int FakeControls::currentSelection(ControlName list) {
    std::lock_guard lock(mutex_);
    return at(list).selection;
}

// Every repaint is counted into one total, whichever list it names.
void FakeControls::repaintNow(ControlName) {
    std::lock_guard lock(mutex_);
    ++repaints_;
}

void FakeControls::showPopupMenu() {
    std::lock_guard lock(mutex_);
    ++popupMenus_;
}

bool FakeControls::enabled(ControlName name) {
    std::lock_guard lock(mutex_);
    return at(name).enabled;
}

bool FakeControls::visible(ControlName name) {
    std::lock_guard lock(mutex_);
    return at(name).visible;
}

std::vector<FakeControls::Row> FakeControls::rows(ControlName list) {
    std::lock_guard lock(mutex_);
    return at(list).rows;
}

void FakeControls::select(ControlName list, int row) {
    std::lock_guard lock(mutex_);
    at(list).selection = row;
}

int FakeControls::repaints() {
    std::lock_guard lock(mutex_);
    return repaints_;
}

int FakeControls::popupMenus() {
    std::lock_guard lock(mutex_);
    return popupMenus_;
}

std::vector<Text> FakeControls::captionsWritten(ControlName name) {
    std::lock_guard lock(mutex_);
    return at(name).written;
}

} // namespace shareseek::testing
