/*
 * Creates the size spin box and the kind combo box in the client area, plus one RowFilter per
 * result list. Each choice is forwarded to both filters, so the two lists always narrow alike.
 */
#include "ui/qt/share_filters.h"

#include "seams/control_names.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/row_filter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include <cmath>

namespace shareseek {

using namespace control;

namespace {

// The combo's entries follow this order after 全部类型, and each stores its FileKind as an int.
constexpr FileKind kinds[] = {FileKind::video, FileKind::document, FileKind::archive,
                              FileKind::music, FileKind::image,    FileKind::other};

} // namespace

ShareFilters::ShareFilters(MainWindow& window, QWidget& client) : QObject(&window) {
    auto* larger = new QLabel(qs(u8"大于"), &client);
    larger->setGeometry(13, 201, 26, 20);
    size_ = new QDoubleSpinBox(&client);
    size_->setObjectName(qs(u8"筛选_大小"));
    size_->setGeometry(40, 201, 78, 20);
    size_->setRange(0, 1 << 20);
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setSuffix(QStringLiteral(" GB"));
    // The special text shows at the minimum, so 0 reads as 不限.
    size_->setSpecialValueText(qs(u8"不限"));
    size_->setToolTip(qs(u8"只显示网盘说了大小、且大于这个大小的分享；"
                         u8"未检查或网盘没说大小的行此时不显示。不限：不按大小筛选"));
    kind_ = new QComboBox(&client);
    kind_->setObjectName(qs(u8"筛选_类型"));
    kind_->setGeometry(124, 201, 80, 20);
    kind_->addItem(qs(u8"全部类型"));
    for (const FileKind kind : kinds)
        kind_->addItem(fromUtf8(fileKindWords(kind)), static_cast<int>(kind));
    kind_->setToolTip(qs(u8"只显示含这类文件的分享（按文件名的扩展名）；"
                         u8"未检查或网盘没列出文件的行此时不显示"));
    for (std::size_t at = 0; at < filters_.size(); ++at) {
        const ControlName list = at == 0 ? 超级列表框1 : 超级列表框2;
        // Index 0 holds the first list's filter and index 1 the second's, matching the argument
        // filterOf takes.
        filters_[at] = new RowFilter(*window.list(list), *window.model(list), this);
    }
    connect(size_, &QDoubleSpinBox::valueChanged, this, [this](double gigabytes) {
        // Gigabytes here are binary: 1.5 becomes llround(1.5 × 1073741824) = 1610612736 bytes,
        // while 0 means no size limit.
        const auto bytes = gigabytes > 0 ? std::optional(static_cast<std::int64_t>(
                                               std::llround(gigabytes * 1024 * 1024 * 1024)))
                                         : std::nullopt;
        for (RowFilter* filter : filters_)
            filter->setLargerThan(bytes);
    });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant chosen = kind_->itemData(index);
        // 全部类型 was added without data, so its invalid variant means any kind.
        const auto kind =
            chosen.isValid() ? std::optional(static_cast<FileKind>(chosen.toInt())) : std::nullopt;
        for (RowFilter* filter : filters_)
            filter->setKind(kind);
    });
}

void ShareFilters::setAliveOnly(bool on) {
    for (RowFilter* filter : filters_)
        filter->setAliveOnly(on);
}

} // namespace shareseek
