/*
 * Turns a share's optional size and file count into the UTF-8 text of the 大小 and 文件 cells.
 */
#include "ui/row_details.h"

namespace shareseek {

std::string sizeCellOf(const ShareDetails& details) {
    return details.size ? sizeWords(*details.size) : std::string();
}

std::string fileCountCellOf(const ShareDetails& details) {
    return details.fileCount ? std::to_string(*details.fileCount) : std::string();
}

} // namespace shareseek
