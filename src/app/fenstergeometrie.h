// Window positions and sizes kept in the settings under "form" + window number.
#pragma once

#include <QWidget>

#include "sitzung/einstellungen.h"

namespace lumor {

// Window numbers of the settings file.
enum WindowNumber : int {
    kMainWindowNumber = 1,
    kHelpWindowNumber = 2,
    kDurovuWindowNumber = 5,
    kRobotWindowNumber = 15,
    kHomunculusWindowNumber = 17,
    kProtocolWindowNumber = 6,
    kSingleStepWindowNumber = 7,
    kTurtleWindowNumber = 13,
    kSavePromptWindowNumber = 14,
    kContinuePromptWindowNumber = 26,
    kPaperSettingsWindowNumber = 29,
    kNxtWindowNumber = 32,
    kNxtTextInputWindowNumber = 33,
    kNxtToneWindowNumber = 34,  // 34 to 43: the direct-command windows in menu order
    kNxtSettingsWindowNumber = 44,
};

// Applies the stored geometry (what is absent keeps the window's own), and stores it back.
void restoreWindowGeometry(QWidget& window, const Settings& settings, int number);
void storeWindowGeometry(const QWidget& window, Settings& settings, int number);

}  // namespace lumor
