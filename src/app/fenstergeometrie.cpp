/*
 * Copies a window's position and size between the widget and the settings slot of its window
 * number, ignoring numbers outside 1..kHighestWindow both ways.
 */
#include "app/fenstergeometrie.h"

namespace lumor {

void restoreWindowGeometry(QWidget& window, const Settings& settings, int number) {
    if (number < 1 || number > Settings::kHighestWindow) return;
    const WindowGeometry& g = settings.windows[static_cast<std::size_t>(number)];
    if (g.left && g.top) window.move(*g.left, *g.top);
    // A size is applied only when both values are present and positive, so a zero or missing one
    // keeps the window's own size.
    if (g.width && g.height && *g.width > 0 && *g.height > 0) window.resize(*g.width, *g.height);
}

void storeWindowGeometry(const QWidget& window, Settings& settings, int number) {
    if (number < 1 || number > Settings::kHighestWindow) return;
    WindowGeometry& g = settings.windows[static_cast<std::size_t>(number)];
    g.left = window.x();
    g.top = window.y();
    // The save prompt stores only its position; its stored width and height stay as they were.
    if (number != kSavePromptWindowNumber) {
        g.width = window.width();
        g.height = window.height();
    }
}

}  // namespace lumor
