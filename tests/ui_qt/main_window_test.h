/*
 * Declares the Qt Test object for the main-window suite. QTest::qExec runs each private slot as a
 * test, calling init before every slot and cleanup after it.
 */
#pragma once

#include <QObject>

#include <memory>

namespace shareseek {
class MainWindow;
}

// Declared apart from its definitions so that moc reads only Qt here.
class MainWindowTest : public QObject {
    Q_OBJECT
public:
    // Only declared here, because MainWindow is incomplete in this header.
    MainWindowTest();
    ~MainWindowTest() override;

private slots:
    void init();
    void cleanup();
    void everyControlStandsAtItsPlaceWithItsCaption();
    void theWindowHasItsCaptionAndGrowsFromItsDefaultSize();
    void exactlyOneListIsVisible();
    void theListsHaveTheirColumnsAndSortNothing();
    void theSelectionIsDrawnOnlyWithTheFocus();
    void theMenuBarShowsTheUpdateMenuAndTheSearchStatus();
    void enterInTheKeywordBoxReportsKeyCode13();
    void theExtraSitesWindow();
    void textsCrossToQtAndBack();
    void labelsShowRemoteTextAsPlainText();
    void messageBoxesShowRemoteTextAsPlainText();
    void theKeywordBoxTakesAKeywordOfAnyLength();
    void aHostListConfirmedUnchangedGoesBackByteForByte();

private:
    // Rebuilt by init and released by cleanup around every slot.
    std::unique_ptr<shareseek::MainWindow> window;
};
