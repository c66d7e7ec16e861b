#pragma once

#include "seams/controls.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace shareseek::testing {

// The main window's controls in memory. Every call is carried out under one lock, so calls
// from workers are serialised the way the window serialises them on its own thread.
class FakeControls : public Controls {
public:
    using Row = std::vector<Text>;

    Text text(ControlName name) override;
    void setText(ControlName name, const Text& text) override;
    bool ticked(ControlName name) override;
    void setTicked(ControlName name, bool ticked) override;
    void setEnabled(ControlName name, bool enabled) override;
    void setVisible(ControlName name, bool visible) override;
    void deleteAllRows(ControlName list) override;
    int rowCount(ControlName list) override;
    int appendRow(ControlName list) override;
    void setCell(ControlName list, int row, int column, const Text& text) override;
    // Keeps the code page 936 text a reader gets back, and the UTF-8 shown (see shownUtf8).
    void setCellUtf8(ControlName list, int row, int column, const std::string& utf8) override;
    Text cell(ControlName list, int row, int column) override;
    int currentSelection(ControlName list) override;
    void repaintNow(ControlName list) override;
    void showPopupMenu() override;

    // What tests look at and arrange.
    bool enabled(ControlName name);
    bool visible(ControlName name);
    std::vector<Row> rows(ControlName list);
    // What setCellUtf8 last showed in a cell; empty when nothing.
    std::string shownUtf8(ControlName list, int row, int column);
    void select(ControlName list, int row);
    int repaints();
    int popupMenus();
    // Every caption written to a label, in order.
    std::vector<Text> captionsWritten(ControlName name);

private:
    struct State {
        Text text;
        bool ticked = false;
        bool enabled = true;
        bool visible = true;
        std::vector<Row> rows;
        std::map<std::pair<int, int>, std::string> shownUtf8; // by row and column
        int selection = -1;
        std::vector<Text> written;
    };
    State& at(ControlName name);

    std::mutex mutex_;
    std::map<std::u8string, State, std::less<>> controls_;
    int repaints_ = 0;
    int popupMenus_ = 0;
};

} // namespace shareseek::testing
