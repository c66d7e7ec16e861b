#include "ui/qt/result_list_view.h"

#include "seams/control_names.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTableView>

#include <optional>

namespace shareseek {

namespace {

// The result lists draw their selection only while they have the focus, whatever the
// colours of the skin: a selected row without the focus is drawn as any other.
class ResultListStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelItemViewRow || element == PE_PanelItemViewItem)
            if (const auto plain = withoutHiddenSelection(option, widget))
                return QProxyStyle::drawPrimitive(element, &*plain, painter, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem)
            if (const auto plain = withoutHiddenSelection(option, widget))
                return QProxyStyle::drawControl(element, &*plain, painter, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // The option of a selected cell of a list without the focus, unselected; nothing for any
    // other option.
    static std::optional<QStyleOptionViewItem> withoutHiddenSelection(const QStyleOption* option,
                                                                      const QWidget* widget) {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (!item || !widget || widget->hasFocus() || !(item->state & State_Selected))
            return std::nullopt;
        QStyleOptionViewItem plain = *item;
        plain.state &= ~State_Selected;
        return plain;
    }
};

} // namespace

ResultModel* dressResultList(QTableView& view) {
    auto* model = new ResultModel(&view);
    view.setModel(new RankedRows(*model, view)); // the rows in the order 排序 chooses
    view.setShowGrid(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSortingEnabled(false);
    view.setWordWrap(false);
    auto* style = new ResultListStyle;
    style->setParent(&view);
    view.setStyle(style);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    QHeaderView* header = view.horizontalHeader();
    header->setSectionsClickable(true); // header items are buttons, but sort nothing
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    const int widths[column::count] = {50, 400, 200, 70, 60, 260, 300, 110, 86, 76, 50};
    for (int at = 0; at < column::count; ++at)
        header->resizeSection(at, widths[at]);
    view.setColumnHidden(column::摘要, true); // kept for the exports
    return model;
}

} // namespace shareseek
