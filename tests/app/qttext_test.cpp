/*
 * Checks text conversion between the program's byte strings and QString in both directions. It
 * also checks that a window's size survives a store into Settings and a restore into another
 * widget, and that a restore from empty Settings leaves a widget's size alone.
 */
#include "app/qttext.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/fenstergeometrie.h"

namespace lumor {
namespace {

TEST(QtText, WindowsCodePageCrossesTheBoundary) {
    EXPECT_EQ(toQt("Gie\xDF"
                   "kanne \x80"),
              QString::fromUtf8("Gießkanne €"));
    // Characters that the code page can represent survive the trip back as single bytes, while the
    // check mark has no place in it and turns into a question mark.
    EXPECT_EQ(fromQt(QString::fromUtf8("Zerstörungsart ✓")), "Zerst\xF6rungsart ?");
}

TEST(WindowGeometry, StoredAndRestored) {
    Settings settings;
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    storeWindowGeometry(window, settings, kDurovuWindowNumber);
    EXPECT_EQ(settings.windows[kDurovuWindowNumber].width, 300);
    QWidget other;
    restoreWindowGeometry(other, settings, kDurovuWindowNumber);
    EXPECT_EQ(other.width(), 300);
    EXPECT_EQ(other.height(), 200);
    // Absent values keep the window's own geometry.
    QWidget untouched;
    untouched.resize(123, 45);
    restoreWindowGeometry(untouched, Settings{}, kProtocolWindowNumber);
    EXPECT_EQ(untouched.width(), 123);
}

}  // namespace
}  // namespace lumor
