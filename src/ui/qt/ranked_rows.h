#pragma once

#include <QAbstractProxyModel>

#include <functional>
#include <vector>

class QTableView;

namespace shareseek {

class ResultModel;

// The rows one result list's view shows, as 排序 chooses: in the arrival order with no filter,
// every row of the list as it is, its signals passed through; otherwise only the rows it is
// given, in their order, each with its own 序号. The list itself never changes, so the control
// operations, the text filter and the exports read it as the system wrote it. When the rows
// shown change, the selected row stays selected and where the user saw it.
class RankedRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    // What the window reads of a row beyond its cells (its 时间, the titles of a merged row):
    // the list's row, a column and a role; nothing to show the cell as the list has it.
    using Reading = std::function<QVariant(int row, int column, int role)>;

    RankedRows(ResultModel& rows, QTableView& view);

    // Every row of the list, as it comes.
    void showAll();
    // Only the list's `rows`, in that order.
    void show(std::vector<int> rows);
    bool ranked() const { return ranked_; }
    void setReading(Reading reading) { reading_ = std::move(reading); }
    // The cells of `column` may read otherwise now, in every row.
    void columnChanged(int column);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;

private:
    // Changes what is shown, keeping the selection and its place in view.
    void reshow(const std::function<void()>& change);
    void passChanged(const QModelIndex& from, const QModelIndex& to, const QList<int>& roles);
    int placeOf(int row) const;

    ResultModel& rows_;
    QTableView& view_;
    bool ranked_ = false;
    std::vector<int> shown_; // the list's row at each place, when ranked
    std::vector<int> place_; // each list row's place, -1 when not shown
    Reading reading_;
};

// The list's row shown at the view's `row`, -1 for none; and back.
int listRowOf(const QTableView& view, int row);
QModelIndex shownIndexOf(const QTableView& view, const QModelIndex& listIndex);

} // namespace shareseek
