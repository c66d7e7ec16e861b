#pragma once

class QSettings;
class QWidget;

namespace shareseek {

// Where the window stood, how large it was and whether it was maximised, kept in the settings
// file. A place that no screen shows any more (a screen since unplugged) is forgotten: the
// window opens at its default place instead. No size is below the window's minimum.
void restoreWindowPlace(QWidget& window, const QSettings& settings);
void keepWindowPlace(const QWidget& window, QSettings& settings);

} // namespace shareseek
