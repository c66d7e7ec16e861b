/*
 * Keeps one choice of column order, showing and width for two table views and copies it onto both
 * headers. The constructor builds a checkable menu from resultColumns(), routes header drags and
 * resizes back into that shared state through takeFrom, and ends with reset. Every change goes
 * through fit, which does nothing once widthsChosen_ is set, and then apply, which writes order_,
 * shown_ and widths_ to both headers. applying_ is raised during apply so that the header signals
 * and menu toggles apply itself causes are ignored. restore and keep move the state to and from
 * QSettings by column key rather than by index.
 */
#include "ui/qt/column_chooser.h"

#include "seams/control_names.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace shareseek {

namespace {

// Each of the three values is a string list of column keys. On restore, columnKeyed skips any
// entry whose key no longer names a column.
const QString orderKey = QStringLiteral("columns/order");
const QString hiddenKey = QStringLiteral("columns/hidden");
const QString widthsKey = QStringLiteral("columns/widths");

// Casts an int column index or place to a vector subscript without any check.
std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// Linear search over the catalogue. Returns -1 for a key no column has, and restore drops such
// entries.
int columnKeyed(const QString& key) {
    for (const ResultColumn& c : resultColumns())
        if (key == QLatin1String(c.key))
            return c.index;
    return -1;
}

// The width the columns share: the list less its frame and its vertical scroll bar, there or
// not, so that rows arriving never make the columns overflow.
int roomOf(const QTableView& view) {
    const int bar =
        view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    // For example, a view 700 wide with a 1-pixel frame and a 16-pixel bar leaves 700 - 2 - 16 =
    // 682 for the columns.
    return view.width() - 2 * view.frameWidth() - bar;
}

} // namespace

ColumnChooser::ColumnChooser(QTableView& full, QTableView& filtered, QObject* parent)
    : QObject(parent), views_{&full, &filtered}, menu_(new QMenu(&full)) {
    // items_ is indexed by column index, not by listing order. It is sized first so that
    // items_[c.index] exists for every column.
    items_.resize(resultColumns().size());
    for (const ResultColumn& c : resultColumns()) {
        QAction* item = menu_->addAction(qs(c.title));
        item->setCheckable(true);
        // An always-shown column's item stays ticked and disabled, so the user cannot hide that
        // column.
        item->setEnabled(!c.always);
        const int index = c.index;
        connect(item, &QAction::toggled, this, [this, index](bool on) {
            // Ignores the toggles tick makes during apply, and toggles that already match shown_.
            // Any other toggle refits and reapplies both views.
            if (applying_ || shown_[at(index)] == on)
                return;
            shown_[at(index)] = on;
            fit();
            apply();
        });
        items_[at(c.index)] = item;
    }
    menu_->addSeparator();
    reset_ = menu_->addAction(qs(u8"恢复默认列"));
    connect(reset_, &QAction::triggered, this, &ColumnChooser::reset);
    // Both headers share the one menu and feed back into the same state, so a change made in
    // either list reaches the other.
    for (QTableView* view : views_) {
        QHeaderView* header = view->horizontalHeader();
        header->setSectionsMovable(true);
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this,
                [this, header](QPoint at) { menu_->popup(header->mapToGlobal(at)); });
        // takeFrom itself returns while applying_ is set, so the moves apply makes are not fed
        // back.
        connect(header, &QHeaderView::sectionMoved, this, [this, view] { takeFrom(*view); });
        connect(header, &QHeaderView::sectionResized, this, [this, view] {
            // apply's own resizeSection calls emit sectionResized. Without this guard, every apply
            // would mark the widths as the user's.
            if (applying_)
                return;
            // From here on fit leaves the widths alone, and keep saves them.
            widthsChosen_ = true;
            takeFrom(*view);
        });
        // Only the first view's resizes are acted on; see eventFilter.
        view->installEventFilter(this);
    }
    // Establishes the defaults and applies them to both views before any restore.
    reset();
}

QAction* ColumnChooser::columnAction(int index) const {
    // Returns nullptr for a negative or out-of-range index.
    return index >= 0 && at(index) < items_.size() ? items_[at(index)] : nullptr;
}

void ColumnChooser::reset() {
    // Indexed by column, placed in the order the columns are listed.
    order_.clear();
    // shown_ and widths_ are indexed by column index, while order_ holds column indexes by place.
    shown_.assign(resultColumns().size(), false);
    widths_.assign(resultColumns().size(), 0);
    for (const ResultColumn& c : resultColumns()) {
        order_.push_back(c.index);
        shown_[at(c.index)] = c.shown || c.always;
        widths_[at(c.index)] = c.width;
    }
    // Cleared before fit, so fit replaces the catalogue widths just set with widths that fill the
    // current room.
    widthsChosen_ = false;
    fit();
    apply();
}

void ColumnChooser::restore(const QSettings& settings) {
    // Without a stored order the current state is left untouched, and nothing is reset.
    if (!settings.contains(orderKey))
        return;
    // Starts from the defaults, so whatever the file leaves out takes its default.
    reset();
    // Columns the file names, in its order; any it does not know of (newer than the file)
    // right after the column it follows as shipped, so that 大小 still stands beside 状态.
    std::vector<int> order;
    // Unknown keys and repeated keys are dropped, and the first occurrence keeps its place.
    for (const QString& key : settings.value(orderKey).toStringList())
        if (const int index = columnKeyed(key);
            index >= 0 && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    // The columns the file names. Only these take their showing from the file.
    const std::vector<int> known = order;
    // Walks the catalogue order and slots each column the file lacks in after its catalogue
    // predecessor, or first if it has none or that predecessor is absent. For example, with
    // catalogue A, B, C and file C, A: B is missing, its predecessor A is at place 1, so the
    // result is C, A, B. A predecessor slotted in earlier in the walk counts too.
    for (std::size_t shipped = 0; shipped < order_.size(); ++shipped) {
        const int index = order_[shipped];
        if (std::find(known.begin(), known.end(), index) != known.end())
            continue;
        const auto after =
            shipped == 0 ? order.end() : std::find(order.begin(), order.end(), order_[shipped - 1]);
        order.insert(after == order.end() ? order.begin() : after + 1, index);
    }
    order_ = order;
    const QStringList hidden = settings.value(hiddenKey).toStringList();
    // Columns the file does not name keep their default showing, and always-shown columns stay
    // shown whatever the hidden list says.
    for (const int index : known)
        if (const ResultColumn& c = *resultColumn(index); !c.always)
            shown_[at(index)] = !hidden.contains(QLatin1String(c.key));
    // Entries are "key:width", such as "k:250", which gives column k a width of 250. An entry is
    // skipped if its key is unknown, its width is not a number, or its width is 0 or less. Widths
    // are capped at 4000. The flag is set as soon as the key exists, even if every entry was
    // skipped.
    if (settings.contains(widthsKey)) {
        for (const QString& pair : settings.value(widthsKey).toStringList()) {
            const int index = columnKeyed(pair.section(QLatin1Char(':'), 0, 0));
            bool number = false;
            const int width = pair.section(QLatin1Char(':'), 1).toInt(&number);
            if (index >= 0 && number && width > 0)
                widths_[at(index)] = std::min(width, 4000);
        }
        widthsChosen_ = true;
    }
    // fit returns at once if stored widths were found; otherwise it fits the restored showing to
    // the room.
    fit();
    apply();
}

void ColumnChooser::keep(QSettings& settings) const {
    QStringList order;
    QStringList hidden;
    QStringList widths;
    // Written in the current order. Hidden columns still get a width entry, which holds their last
    // width.
    for (const int index : order_) {
        const ResultColumn& c = *resultColumn(index);
        order << QLatin1String(c.key);
        if (!shown_[at(index)])
            hidden << QLatin1String(c.key);
        widths << QStringLiteral("%1:%2").arg(QLatin1String(c.key)).arg(widths_[at(index)]);
    }
    settings.setValue(orderKey, order);
    settings.setValue(hiddenKey, hidden);
    // Fitted widths are removed rather than saved, so the next run fits them again to its own
    // room.
    if (widthsChosen_)
        settings.setValue(widthsKey, widths);
    else
        settings.remove(widthsKey);
}

// narrow sums the default widths of the shown columns and full sums their full widths. Room at or
// above full gives full widths. Room between the two widens each column by the same share of its
// gap. Room at or below narrow leaves the defaults. For example, X is 100/200 and Y is 50/150, so
// narrow is 150 and full is 350. With room 250, X is 100 + 100*100/200 = 150 and Y is 50 +
// 100*100/200 = 100. With room 400, they are 200 and 150, and 名称 gets the 50 left over.
void ColumnChooser::fit() {
    if (widthsChosen_)
        return;
    const int room = roomOf(*views_[0]);
    int narrow = 0;
    int full = 0;
    for (const ResultColumn& c : resultColumns())
        if (shown_[at(c.index)]) {
            narrow += c.width;
            full += c.fullWidth;
        }
    // Between the two, each column widens in proportion to what it lacks; what rounding or
    // the room past the full widths leaves goes to the title.
    int given = 0;
    for (const ResultColumn& c : resultColumns()) {
        int width = c.width;
        if (room >= full)
            width = c.fullWidth;
        else if (room > narrow)
            width = c.width + (c.fullWidth - c.width) * (room - narrow) / (full - narrow);
        // Hidden columns get a width too, but it is left out of given.
        widths_[at(c.index)] = width;
        if (shown_[at(c.index)])
            given += width;
    }
    if (room > narrow)
        widths_[at(column::名称)] += room - given;
}

void ColumnChooser::apply() {
    // Holds while the header moves, resizes and menu ticks below emit their signals, so none of
    // their handlers writes back into the state being applied.
    applying_ = true;
    for (QTableView* view : views_) {
        QHeaderView* header = view->horizontalHeader();
        // Left to right, each place receives its column. A move only shifts the sections from that
        // place rightward, so the places already filled stay put.
        for (int place = 0; place < static_cast<int>(order_.size()); ++place)
            if (const int from = header->visualIndex(order_[at(place)]); from != place)
                header->moveSection(from, place);
        for (const ResultColumn& c : resultColumns()) {
            view->setColumnHidden(c.index, !shown_[at(c.index)]);
            // A hidden column's header size is left as it is.
            if (shown_[at(c.index)])
                header->resizeSection(c.index, widths_[at(c.index)]);
        }
    }
    // Called while applying_ is still true, so the toggled handlers return early.
    tick();
    applying_ = false;
}

// Reads the visual order of the view's header and the current width of each shown column, then
// applies them so the other view matches.
void ColumnChooser::takeFrom(const QTableView& view) {
    if (applying_)
        return;
    const QHeaderView* header = view.horizontalHeader();
    for (int place = 0; place < header->count(); ++place)
        order_[at(place)] = header->logicalIndex(place);
    // Hidden columns are not read, because a hidden section reports size 0 and would overwrite the
    // kept width.
    for (const ResultColumn& c : resultColumns())
        if (shown_[at(c.index)])
            widths_[at(c.index)] = header->sectionSize(c.index);
    apply();
}

void ColumnChooser::tick() {
    // The always-shown columns get ticked here too, since shown_ is true for them.
    for (const ResultColumn& c : resultColumns())
        items_[at(c.index)]->setChecked(shown_[at(c.index)]);
}

bool ColumnChooser::eventFilter(QObject* watched, QEvent* event) {
    // Refits only while the widths follow the room. The filtered view is updated by apply, not by
    // its own resizes.
    if (event->type() == QEvent::Resize && watched == views_[0] && !widthsChosen_) {
        fit();
        apply();
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace shareseek
