// How the windows opened from the main window behave: where one opens that has no stored place,
// and the keys that close it.
#pragma once

#include <QWidget>

namespace lumor {

// The place for a window of the given frame size beside the main window: at its right, else at
// its left, else below it, whichever lies wholly on the screen's free area. Where none does, the
// window overlaps the main window at its right edge, low on the screen but never above
// menuBottom, the lowest screen line of the main window's menu bar.
QPoint placeBeside(const QRect& mainFrame, int menuBottom, QSize windowFrame, const QRect& free);

// On the window's first showing, unless it was given a place before (its stored geometry, an
// arrangement), it opens beside the anchor, the main window or the window it belongs to; one
// that finds another window of the application on that place moves down a little, so that
// neither hides the other.
void openBeside(QWidget& window, const QWidget& anchor);

// Escape closes the window (and Ctrl+W with closeWithCtrlW), wherever its focus lies.
void closeWithKeys(QWidget& window, bool closeWithCtrlW = false);

}  // namespace lumor
