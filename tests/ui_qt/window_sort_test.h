#pragma once

#include <QObject>

// Declared apart from its definitions so that moc reads only Qt here.
class WindowSortTest : public QObject {
    Q_OBJECT
private slots:
    void aSearchShowsInEachOrderAndFilterWithItsNumbersAndExports();
    void rowsArrivingWhileSortedLeaveTheSelectionInPlace();
    void theFilteredListShowsItsRowsInTheChosenOrder();
    void onlyAliveRowsStayInViewWhateverTheOrder();
    void aShareFoundTwiceShowsOnceWithBothTitles();
};
