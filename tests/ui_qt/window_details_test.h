#pragma once

#include <QObject>

// Declared apart from its definitions so that moc reads only Qt here.
class WindowDetailsTest : public QObject {
    Q_OBJECT
private slots:
    void aSearchsChecksFillSizeAndFilesAndTheFiltersNarrowTogether();
    void theContentsWindowShowsTheFilesAsATreeAndCopiesThem();
    void filtersChosenFirstHoldForRowsAndVerdictsThatComeLater();
};
