/*
 * Helpers that give the application and its windows a common look. One sets the style and default
 * font; the others set caption, icon and title-bar buttons for fixed or resizable windows, and
 * centre a window on the primary screen.
 */
#include "ui/qt/look.h"

#include "ui/qt/artwork.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

namespace shareseek {

void applyProgramLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // Tried in order, so the second family stands in when the first is not installed.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    app.setFont(font);
}

void dressFixedWindow(QWidget& window, Qt::WindowType kind, const QString& caption) {
    window.setWindowTitle(caption);
    window.setWindowIcon(artwork::windowIcon());
    // The fixed-size hint keeps the frame from being dragged to a new size. The size itself is set
    // by the caller.
    window.setWindowFlags(kind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
}

void dressGrowingWindow(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
    window.setWindowIcon(artwork::windowIcon());
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget& window) {
    // With no primary screen the window stays where it is. Subtracting the window's own centre
    // puts its centre on the screen's centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - window.rect().center());
}

} // namespace shareseek
