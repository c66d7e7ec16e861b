#pragma once

#include "checks/share_details.h"
#include "seams/control_names.h"

#include <memory>

// What each row's share holds, kept beside the row's cells for the window to show (a row's
// tooltip, its files, the size and kind filters). Carried out in order with the control
// operations, so that details land on the row they were meant for.
namespace shareseek {

class RowDetails {
public:
    virtual ~RowDetails() = default;
    // Nothing (or empty details) for a row whose share said nothing; a row outside the list is
    // left alone.
    virtual void setDetails(ControlName list, int row,
                            std::shared_ptr<const ShareDetails> details) = 0;
    // Row `toRow` of `to` holds what row `fromRow` of `from` holds.
    virtual void copyDetails(ControlName from, int fromRow, ControlName to, int toRow) = 0;
};

// The 大小 and 文件 cells of `details` (UTF-8): empty where the service said nothing.
std::string sizeCellOf(const ShareDetails& details);
std::string fileCountCellOf(const ShareDetails& details);

} // namespace shareseek
