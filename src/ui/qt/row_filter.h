#pragma once

#include "checks/share_details.h"

#include <QObject>

#include <cstdint>
#include <optional>

class QTableView;

namespace shareseek {

class ResultModel;

// The filters over a list's rows that need no new search, all at once: "只看有效链接" (a share
// known to be alive), "大于 … GB" (a share known to be larger) and a kind of file (a share known
// to hold one). A row whose share did not say its size or files is not shown while a size or
// kind is chosen: it is not known to match. They apply to rows that come later and rows whose
// verdict or details change too; each turned off, its rows show again. Only the view changes:
// the rows, their numbers and the selection's row stay those of the list, wherever 排序 shows
// them.
class RowFilter : public QObject {
public:
    RowFilter(QTableView& view, ResultModel& model, QObject* parent);
    void setAliveOnly(bool on);
    // Nothing: any size.
    void setLargerThan(std::optional<std::int64_t> bytes);
    // Nothing: any kind.
    void setKind(std::optional<FileKind> kind);

    // Whether the list's `row` passes every filter set.
    bool passes(int row) const;

private:
    void update(int first, int last);

    QTableView& view_;
    ResultModel& model_;
    bool aliveOnly_ = false;
    std::optional<std::int64_t> largerThan_;
    std::optional<FileKind> kind_;
};

} // namespace shareseek
