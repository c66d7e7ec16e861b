#pragma once

#include "checks/share_details.h"

#include <QObject>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QWidget;

namespace shareseek {

class MainWindow;
class RowFilter;

// The filter row's choices of what a share holds, left of the result count: "大于 … GB" (0 is
// any size) and a kind of file (全部类型 is any kind); with "只看有效链接" they narrow both
// result lists together, and each set back shows its rows again.
class ShareFilters : public QObject {
public:
    // The boxes go into `client`, over the lists of `window`.
    ShareFilters(MainWindow& window, QWidget& client);

    QDoubleSpinBox* sizeBox() const { return size_; }
    QComboBox* kindBox() const { return kind_; }
    // 只看有效链接, on both lists.
    void setAliveOnly(bool on);
    RowFilter& filterOf(int list) const { return *filters_[static_cast<std::size_t>(list)]; }

private:
    QDoubleSpinBox* size_ = nullptr;
    QComboBox* kind_ = nullptr;
    std::array<RowFilter*, 2> filters_{}; // 超级列表框1, 超级列表框2
};

} // namespace shareseek
