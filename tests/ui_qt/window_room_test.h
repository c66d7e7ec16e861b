#pragma once

#include <QObject>

// Declared apart from its definitions so that moc reads only Qt here.
class WindowRoomTest : public QObject {
    Q_OBJECT
private slots:
    void theExtraRoomGoesToTheLists();
    void theMenuBarsProgressFitsTheDefaultSize();
    void theDefaultColumnsFitTheDefaultSizeAndAllFitALargerOne();
    void placeSizeAndColumnsComeBackOnTheNextStart();
    void anOlderSettingsFileTakesTheNewColumnsBesideStatus();
    void aPlaceOffEveryScreenFallsBackToTheDefault();
    void hiddenColumnsStayHiddenAndLeaveTheExportsAlone();
};
