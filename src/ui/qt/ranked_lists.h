#pragma once

#include "ui/row_ranking.h"

#include <QObject>
#include <QTimer>

#include <optional>
#include <set>

namespace shareseek {

class MainWindow;
class RankedRows;
class ResultListCommands;

// Both result lists shown as 排序 chooses: each new row of the full list is read once, a
// little after it comes (a batch at a time), and the rows chosen are shown in the chosen
// order, the filtered list's among them in the same order. Reads 时间 for every row and,
// with duplicates merged, shows a share's best title with every title in its tooltip.
class RankedLists : public QObject {
public:
    RankedLists(Controls& controls, const ResultListCommands& commands, MainWindow& window);

    // Shows the rows so from now on.
    void choose(const RankChoice& choice);
    const RankChoice& choice() const { return choice_; }

    // How long rows that came wait to be read and, ranked, given their place: re-sorting for
    // every row would keep the window busy while hundreds arrive.
    static constexpr int lookDelayMs = 150;

private:
    void soon();
    // Reads what came since: a new search, new rows, new verdicts; true when any did.
    bool read();
    void look();
    void rank();
    QVariant reading(bool filtered, int row, int column, int role) const;

    const ResultListCommands& commands_;
    MainWindow& window_;
    RowRanking ranking_;
    RankChoice choice_;
    RankedRows* full_ = nullptr;
    RankedRows* filtered_ = nullptr;
    QTimer timer_;
    std::optional<Text> newKeyword_; // the full list was emptied for a search of it
    std::set<int> verdictsChanged_;
    bool filteredChanged_ = false;
};

} // namespace shareseek
