#pragma once

#include <QObject>

#include <array>
#include <vector>

class QAction;
class QMenu;
class QSettings;
class QTableView;

namespace shareseek {

// The columns of both result lists as the user chose them: which show, in what order, how
// wide. The header's popup menu ticks each column (the always shown ones ticked for good) and
// ends with 恢复默认列; dragging a header moves or widens its column. Until the user widens
// one, the widths follow the list's room: narrow at the default size, full with room to
// spare. Only the view changes: the rows, their columns and what is exported stay as they are.
class ColumnChooser : public QObject {
public:
    ColumnChooser(QTableView& full, QTableView& filtered, QObject* parent);

    QMenu* menu() const { return menu_; }
    // The menu's item of the column at `index`.
    QAction* columnAction(int index) const;
    QAction* resetAction() const { return reset_; }

    // What the settings file keeps, over the defaults.
    void restore(const QSettings& settings);
    void keep(QSettings& settings) const;
    // Every column back to its default place, width and showing.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both lists as the choice says.
    void apply();
    // The widths that fill the list's room, while the user has set none.
    void fit();
    // The user moved or widened a column of `view`: the other list follows.
    void takeFrom(const QTableView& view);
    void tick();

    std::array<QTableView*, 2> views_;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> items_;
    QAction* reset_ = nullptr;
    std::vector<int> order_; // columns by place, from the left
    std::vector<bool> shown_;
    std::vector<int> widths_;
    bool widthsChosen_ = false; // set by the user, kept; else fitted to the room
    bool applying_ = false;
};

} // namespace shareseek
