#pragma once

#include <QObject>

class QTableView;

namespace shareseek {

class ResultModel;

// "只看有效链接": hides every row of a list whose share is not known to be alive, rows that come
// later and rows whose verdict changes too; turned off, every row shows again. Only the view
// changes: the rows, their numbers and the selection's row stay those of the list, wherever
// 排序 shows them.
class AliveOnly : public QObject {
public:
    AliveOnly(QTableView& view, ResultModel& model, QObject* parent);
    void setOn(bool on);

private:
    void update(int first, int last);

    QTableView& view_;
    ResultModel& model_;
    bool on_ = false;
};

} // namespace shareseek
