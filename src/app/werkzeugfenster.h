// How the windows opened from the main window behave: where one opens that has no stored place,
// and the keys that close it.
#pragma once

#include <QWidget>

namespace lumor {

// The place and frame size for a window beside the main window: at its right, else at its left,
// else below it, the first side where the window fits the screen's free area whole; where none
// does, the first side with room for its least size, the window narrowed to that room. Where
// not even that fits, the window overlaps the main window at its right edge, low on the screen
// but never above menuBottom, the lowest screen line of the main window's menu bar.
QRect placeBeside(const QRect& mainFrame, int menuBottom, QSize frame, QSize least,
                  const QRect& free);

// On the window's first showing, unless it was given a place before (its stored geometry, an
// arrangement), it opens beside the anchor, the main window or the window it belongs to; one
// that finds another window of the application on that place moves down a little, so that
// neither hides the other.
void openBeside(QWidget& window, const QWidget& anchor);

// Escape closes the window (and Ctrl+W with closeWithCtrlW), wherever its focus lies.
void closeWithKeys(QWidget& window, bool closeWithCtrlW = false);

// A world window that shows less than 20 pixels of itself on the screen comes back into view on
// activation: top at half the screen's height, left at 50, a third of the screen high and a
// quarter wide (never below its least size). True when it moved.
bool bringBackIntoView(QWidget& window);

}  // namespace lumor
