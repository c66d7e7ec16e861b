#pragma once

#include <QObject>

// Declared apart from its definitions so that moc reads only Qt here.
class ChannelSourcesTest : public QObject {
    Q_OBJECT
private slots:
    void aChannelWhoseFirstNameFailsIsReadThroughTheSecond();
    void channelsHealthIsKeptShownAndDeadOnesSkippedOrDropped();
    void aTickedSearchServiceGivesRowsBesideTheSites();
};
