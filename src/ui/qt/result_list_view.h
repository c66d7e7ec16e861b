#pragma once

class QTableView;

namespace shareseek {

class ResultModel;

// Makes `view` a result list with a model of its own, which it returns: one row selected at a
// time, drawn only while the list has the focus; the columns at their widths, sorting nothing.
ResultModel* dressResultList(QTableView& view);

} // namespace shareseek
