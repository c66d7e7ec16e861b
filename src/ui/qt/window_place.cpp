/*
 * Saves and restores the window's normal geometry and its maximised flag under the window/ keys of
 * the given settings.
 */
#include "ui/qt/window_place.h"

#include "ui/qt/look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace shareseek {

namespace {

const QString placeKey = QStringLiteral("window/place");
const QString maximisedKey = QStringLiteral("window/maximized");

// Whether a screen shows enough of the window's top edge to take hold of it.
bool reachable(const QRect& place) {
    // Only the top 24 pixels count. Some screen must show at least 80 pixels of their width, or
    // all of a narrower window's width, and at least 8 of their height; a window 60 wide, for
    // instance, needs all 60.
    const QRect top(place.x(), place.y(), place.width(), 24);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = top & screen->availableGeometry();
        if (seen.width() >= std::min(80, place.width()) && seen.height() >= 8)
            return true;
    }
    return false;
}

} // namespace

void restoreWindowPlace(QWidget& window, const QSettings& settings) {
    const QRect saved = settings.value(placeKey).toRect();
    // With no saved place, an invalid QRect, the window is left where it is.
    if (saved.isValid()) {
        const QRect place(saved.topLeft(), saved.size().expandedTo(window.minimumSize()));
        if (reachable(place)) {
            window.setGeometry(place);
        } else {
            // Keeps the saved size but centres the window on a screen.
            window.resize(place.size());
            centreOnScreen(window);
        }
    }
    // Maximised only after the geometry is set, so that un-maximising returns the window to that
    // place.
    if (settings.value(maximisedKey, false).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void keepWindowPlace(const QWidget& window, QSettings& settings) {
    // Of a maximised window, the place it goes back to.
    const QRect place = window.isMaximized() ? window.normalGeometry() : window.geometry();
    settings.setValue(placeKey, place);
    settings.setValue(maximisedKey, window.isMaximized());
}

} // namespace shareseek
