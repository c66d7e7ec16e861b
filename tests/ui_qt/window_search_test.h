/*
 * Declares the Qt Test object for the main window's search tests. moc reads its private slots, and
 * Qt Test runs each slot as one test function.
 */
#pragma once

#include <QObject>

#include <memory>

namespace shareseek {
class MainWindow;
}

// Declared apart from its definitions so that moc reads only Qt here.
class WindowSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared, each standing alone as one test.
    void rowsAppearAreCountedAndFilter();
    void workerCallsAreCarriedOutOnTheWindowsThread();
    void popupCopyUsesTheHiddenFullListsSelection();
    void rowsInViewShowAtOnceAndTheRestSoonAfter();
    void theWindowsEndReleasesWaitingWorkers();
    void aSliceThatEndsPastItsBudgetNeverStrandsAWorker();
    void aChangeOnTheWindowsThreadWaitsNoLongerThanASlice();
    void commandsSeeTheRowsStillBeingHandedOver();
    void eachSitesOutcomeShowsInTheWindow();
    void aSearchThatFoundNothingBecauseSitesFailedSaysSoOnce();
    void everySearchThatFoundNothingIsExplained();
    void aVerificationPagesTitleShowsAsPlainText();
    void eachRowShowsItsShareAndCopiesLinkAndCode();
    void aRowsRedirectAddressIsResolvedWhenItsLinkIsCopied();
    void rowsWithAShareShowWhetherItIsStillThere();
    void aSiteWhoseEngineVerifiesGoesOnWithTheChosenOrder();
    void channelsRowsArriveBesideTheSitesRows();
    void channelsAreReadThroughTheProxySet();
    void enginesGoThroughTheProxyWhenTicked();
};
